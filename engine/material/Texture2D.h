#pragma once
// A texture written at run time: RGBA8 pixels, row 0 at the bottom.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

class Texture2D {
public:
    // How renderers sample it between pixel centres.
    enum class FilterMode { Point, Bilinear };
    FilterMode filterMode = FilterMode::Bilinear;

    Texture2D() = default;
    Texture2D(int width, int height) { Resize(width, height); }

    int width() const { return w; }
    int height() const { return h; }
    void Resize(int width, int height) {
        w = width < 0 ? 0 : width;
        h = height < 0 ? 0 : height;
        pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 255});
    }
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Color32 GetPixel(int x, int y) const { return InBounds(x, y) ? pixels[Index(x, y)] : Color32{}; }
    void SetPixel(int x, int y, Color32 c) {
        if (InBounds(x, y)) pixels[Index(x, y)] = c;
    }
    std::vector<Color32>& Pixels() { return pixels; }
    const std::vector<Color32>& Pixels() const { return pixels; }
    // Bumped by Apply(), so renderers know to upload again.
    uint64_t version() const { return ver; }
    void Apply() { ++ver; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); }
    int w = 0, h = 0;
    std::vector<Color32> pixels;
    uint64_t ver = 0;
};

}  // namespace engine
