#pragma once
// A software drawing surface: RGBA8 pixels, row 0 at the top, with a clip
// rectangle stack (masks) and straight-alpha blending. The window backend
// shows it; headless it is written to PNG.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct IntRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    IntRect Intersect(const IntRect& o) const;
    // An outline `thickness` wide inside this rectangle as four bands (top,
    // bottom, left, right) that never overlap, so a see-through outline
    // blends each pixel once.
    std::array<IntRect, 4> OutlineBands(int thickness) const;
};

// A small RGBA image (a rasterised sprite or a line of text).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    bool opaque = false;  // every alpha is 255: blits may copy
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height) { Resize(width, height); }
    void Resize(int width, int height);
    int width() const { return w; }
    int height() const { return h; }
    Color32* Data() { return pixels.data(); }
    const Color32* Data() const { return pixels.data(); }
    Color32 GetPixel(int x, int y) const;

    void Clear(Color32 c);
    // Masks: drawing stays inside the innermost clip.
    void PushClip(IntRect r);
    void PopClip();
    IntRect Clip() const { return clips.empty() ? IntRect{0, 0, w, h} : clips.back(); }

    void FillRect(IntRect r, Color32 c);
    // A filled triangle (pixels from the top left), blended by the colour's
    // alpha. Triangles that share an edge cover each pixel once.
    void FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Color32 c) {
        FillTriangleIn(Clip(), ax, ay, bx, by, cx, cy, c);
    }
    // Rectangle outline `thickness` pixels wide, inside the rectangle.
    void DrawFrame(IntRect r, Color32 c, int thickness);
    // Draws `bmp` stretched to `dst`, each pixel multiplied by `tint`
    // (0..255 per channel, alpha included).
    void Blit(const Bitmap& bmp, IntRect dst, Color32 tint, bool flipX = false, bool flipY = false);
    // Like Blit (unflipped), drawing only `region` of `dst`, with a light that
    // varies across the region: each pixel is also multiplied by the bilinear
    // blend of the region's corner lights (top left, top right, bottom left,
    // bottom right; 255 = unchanged).
    void BlitLit(const Bitmap& bmp, IntRect dst, Color32 tint, IntRect region, const Color32 corners[4]);
    // An 8-bit coverage mask (text) in one colour at (x, y).
    void BlitMask(const uint8_t* mask, int maskW, int maskH, int pitch, int x, int y, Color32 c);

    // The same drawing inside an explicit clip, leaving the clip stack alone:
    // several threads may draw at once into clips on disjoint rows. Each row
    // comes out the same whatever rows the clip keeps.
    void FillRectIn(IntRect clip, IntRect r, Color32 c);
    void FillTriangleIn(IntRect clip, float ax, float ay, float bx, float by, float cx, float cy, Color32 c);
    void BlitIn(IntRect clip, const Bitmap& bmp, IntRect dst, Color32 tint, bool flipX = false, bool flipY = false);
    void BlitLitIn(IntRect clip, const Bitmap& bmp, IntRect dst, Color32 tint, IntRect region, const Color32 corners[4]);
    void BlitMaskIn(IntRect clip, const uint8_t* mask, int maskW, int maskH, int pitch, int x, int y, Color32 c);
    // Sets every pixel of `clip` (alpha included), like Clear.
    void ClearIn(IntRect clip, Color32 c);
    IntRect Bounds() const { return {0, 0, w, h}; }

    bool WritePng(const std::string& path) const;

private:
    int w = 0, h = 0;
    std::vector<Color32> pixels;
    std::vector<IntRect> clips;
};

inline Color32 ToColor32(Color c) {
    auto ch = [](float v) {
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(v * 255.0f + 0.5f);
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace engine
