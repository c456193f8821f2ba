#pragma once
// Text through SDL2_ttf with the DejaVu fonts: lines of one style rendered to
// coverage masks and cached. Works headless (no window needed). Without the
// fonts every glyph draws as a small box, and one warning is logged.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextMask {
    int width = 0, height = 0;
    int ascent = 0;
    std::vector<uint8_t> alpha;  // width * height coverage
};

class Fonts {
public:
    // Pixel size is clamped to 4..256. The mask is owned by the cache.
    static const TextMask& Render(const std::string& utf8, int pixelSize, bool bold = false, bool italic = false);
    static int MeasureWidth(const std::string& utf8, int pixelSize, bool bold = false, bool italic = false);
    static int LineHeight(int pixelSize);
    static bool Available();
    // Closes the fonts and the library (before exit).
    static void Shutdown();

    // While one is held, the mask cache keeps every mask it has handed out
    // (a recorded frame still points at them), even past its size limit.
    struct CacheHold {
        CacheHold();
        ~CacheHold();
        CacheHold(const CacheHold&) = delete;
        CacheHold& operator=(const CacheHold&) = delete;
    };
};

}  // namespace engine
