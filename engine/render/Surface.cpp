/*
 * Draws rectangles, triangles, bitmaps and coverage masks on the CPU into one row-major array of
 * pixels. A drawing call without a clip argument ends up in its In variant with the top of the
 * clip stack, and that variant cuts the clip to the surface before it forms row pointers. Sources
 * are sampled by distance from the full target rectangle, so clipping hides pixels without moving
 * the picture. Translucent drawing goes through BlendOver, while clears overwrite alpha as well.
 */
#include <cmath>
#include "engine/render/Surface.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "engine/core/ExactDivider.h"
#include "engine/core/Log.h"

namespace engine {

// Rectangles that do not meet give crossed edges, not zeros: 0..4 with 6..9 gives x0 = 6 and x1 =
// 4, which Empty() reports as empty.
IntRect IntRect::Intersect(const IntRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// The top and bottom bands take the full width and the sides only the rows between them: for a 10
// by 10 square and t = 2 the rows split as 0..2, 2..8 and 8..10. The max and min calls handle
// thick outlines: at height 3 and t = 2 the bottom band starts at 2 and the sides come out empty.
std::array<IntRect, 4> IntRect::OutlineBands(int t) const {
    return {IntRect{x0, y0, x1, std::min(y1, y0 + t)}, IntRect{x0, std::max(y0 + t, y1 - t), x1, y1},
            IntRect{x0, y0 + t, std::min(x1, x0 + t), y1 - t}, IntRect{std::max(x0 + t, x1 - t), y0 + t, x1, y1 - t}};
}

// Discards the old picture and starts from opaque black. The clip stack goes too, since its
// rectangles were cut to the old size. Negative sizes become 0.
void Surface::Resize(int width, int height) {
    w = std::max(0, width);
    h = std::max(0, height);
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color32{0, 0, 0, 255});
    clips.clear();
}

Color32 Surface::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

void Surface::Clear(Color32 c) { std::fill(pixels.begin(), pixels.end(), c); }

// Cutting by the current clip means a nested mask can only shrink the drawable area, and Clip()
// needs to look at the last entry alone.
void Surface::PushClip(IntRect r) { clips.push_back(r.Intersect(Clip())); }

void Surface::PopClip() {
    if (!clips.empty()) clips.pop_back();
}

namespace {
// Multiplies two 0..255 values as fractions of 255, rounded to nearest: 255 leaves the other value
// unchanged, and 128 times 128 gives 64.
inline uint32_t Mul255(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// Straight-alpha "over" onto an opaque destination.
inline void BlendOver(Color32& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) {
        d = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
        return;
    }
    // The two weights add up to 255, so the result stays within a byte: 200 at alpha 128 over 100
    // gives (25600 + 12700 + 127) / 255 = 150.
    uint32_t ia = 255 - a;
    d.r = static_cast<uint8_t>((r * a + d.r * ia + 127) / 255);
    d.g = static_cast<uint8_t>((g * a + d.g * ia + 127) / 255);
    d.b = static_cast<uint8_t>((b * a + d.b * ia + 127) / 255);
    // An opaque destination stays at 255. On a clear destination alpha becomes a while the colours
    // above are already scaled by a, which is why DrawTurnedText divides them back afterwards.
    d.a = static_cast<uint8_t>(a + Mul255(d.a, ia));
}
}  // namespace

void Surface::FillRect(IntRect r, Color32 c) { FillRectIn(Clip(), r, c); }

void Surface::ClearIn(IntRect clip, Color32 c) {
    IntRect r = clip.Intersect(Bounds());
    for (int y = r.y0; y < r.y1; ++y) {
        Color32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        std::fill(row + r.x0, row + r.x1, c);
    }
}

void Surface::FillRectIn(IntRect clip, IntRect r, Color32 c) {
    r = r.Intersect(clip).Intersect(Bounds());
    if (r.Empty() || c.a == 0) return;
    for (int y = r.y0; y < r.y1; ++y) {
        Color32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        if (c.a == 255) {
            std::fill(row + r.x0, row + r.x1, c);
        } else {
            for (int x = r.x0; x < r.x1; ++x) BlendOver(row[x], c.r, c.g, c.b, c.a);
        }
    }
}

// Works out the winding from the signed area, turns the triangle so that every edge has its inside
// on the positive side, then tests the centre of each pixel in the clipped bounding box against
// the three edges.
void Surface::FillTriangleIn(IntRect clipRect, float ax, float ay, float bx, float by, float cx, float cy, Color32 c) {
    if (c.a == 0) return;
    float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (area == 0) return;
    if (area < 0) {
        std::swap(bx, cx);
        std::swap(by, cy);
    }
    const IntRect clip = clipRect.Intersect(Bounds());
    int x0 = std::max(clip.x0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
    int x1 = std::min(clip.x1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))) + 1);
    int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::max({ay, by, cy}))) + 1);
    // Edge test with a top-left rule: a pixel centre on a shared edge goes
    // to one triangle only.
    auto inside = [](float px, float py, float x0_, float y0_, float x1_, float y1_) {
        float e = (x1_ - x0_) * (py - y0_) - (y1_ - y0_) * (px - x0_);
        // Two triangles on either side of a shared edge walk it in opposite directions once their
        // windings agree. With e exactly 0, dx and dy then have opposite signs in the two tests,
        // so one accepts the centre and the other refuses it.
        if (e != 0) return e > 0;
        float dx = x1_ - x0_, dy = y1_ - y0_;
        return dy < 0 || (dy == 0 && dx > 0);
    };
    for (int y = y0; y < y1; ++y) {
        Color32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        float py = static_cast<float>(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            float px = static_cast<float>(x) + 0.5f;
            if (!inside(px, py, ax, ay, bx, by) || !inside(px, py, bx, by, cx, cy) || !inside(px, py, cx, cy, ax, ay)) continue;
            if (c.a == 255) row[x] = c;
            else BlendOver(row[x], c.r, c.g, c.b, c.a);
        }
    }
}

void Surface::DrawFrame(IntRect r, Color32 c, int t) {
    if (t <= 0) return;
    for (const IntRect& band : r.OutlineBands(t)) FillRect(band, c);
}

void Surface::Blit(const Bitmap& bmp, IntRect dst, Color32 tint, bool flipX, bool flipY) { BlitIn(Clip(), bmp, dst, tint, flipX, flipY); }

void Surface::BlitIn(IntRect clip, const Bitmap& bmp, IntRect dst, Color32 tint, bool flipX, bool flipY) {
    if (bmp.width <= 0 || bmp.height <= 0 || dst.Empty() || tint.a == 0) return;
    IntRect r = dst.Intersect(clip).Intersect(Bounds());
    if (r.Empty()) return;
    int dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
    bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    enum class Mode { Copy, Blend, Multiply, TintBlend };
    // The loop is picked once per blit. An opaque bitmap with tint (128, 128, 128, 255) is
    // multiplied, the same bitmap at tint alpha 128 is blended, and a full white tint skips the
    // multiply.
    Mode mode = plain ? (bmp.opaque ? Mode::Copy : Mode::Blend) : (bmp.opaque && tint.a == 255 ? Mode::Multiply : Mode::TintBlend);
    // Cached sprites are rasterised at the drawn size: no stepping needed.
    bool unscaled = bmp.width == dw && bmp.height == dh && !flipX;
    // 16.16 fixed-point steps through the source otherwise.
    int64_t stepX = (static_cast<int64_t>(bmp.width) << 16) / dw;
    int64_t stepY = (static_cast<int64_t>(bmp.height) << 16) / dh;
    // One table per thread, as several threads may blit at once; it keeps its memory between
    // calls.
    static thread_local std::vector<int> columns;
    if (!unscaled) {
        columns.resize(static_cast<size_t>(r.x1 - r.x0));
        // Starts half a step in, to sample at pixel centres. A source 4 wide drawn 8 wide has
        // stepX 32768 and starts at 16384, giving columns 0, 0, 1, 1, 2, 2, 3, 3.
        int64_t fx = static_cast<int64_t>(r.x0 - dst.x0) * stepX + (stepX >> 1);
        for (int x = r.x0; x < r.x1; ++x, fx += stepX) {
            int sx = std::min(static_cast<int>(fx >> 16), bmp.width - 1);
            columns[static_cast<size_t>(x - r.x0)] = flipX ? bmp.width - 1 - sx : sx;
        }
    }
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const int n = r.x1 - r.x0;
    for (int y = r.y0; y < r.y1; ++y) {
        int sy = unscaled ? y - dst.y0 : static_cast<int>(((static_cast<int64_t>(y - dst.y0) * stepY) + (stepY >> 1)) >> 16);
        if (sy >= bmp.height) sy = bmp.height - 1;
        // A vertical flip only changes which row is read, so it works with the unscaled path; a
        // horizontal flip needs the column table.
        if (flipY) sy = bmp.height - 1 - sy;
        const Color32* src = bmp.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(bmp.width);
        Color32* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) + r.x0;
        const Color32* in = src + (r.x0 - dst.x0);
        auto at = [&](int i) -> const Color32& { return unscaled ? in[i] : src[columns[static_cast<size_t>(i)]]; };
        switch (mode) {
            // Relies on the bitmap's opaque flag: pixels are written as they are, alpha included.
            case Mode::Copy:
                if (unscaled) std::copy(in, in + n, out);
                else for (int i = 0; i < n; ++i) out[i] = at(i);
                break;
            case Mode::Blend:
                for (int i = 0; i < n; ++i) {
                    const Color32& c = at(i);
                    BlendOver(out[i], c.r, c.g, c.b, c.a);
                }
                break;
            case Mode::Multiply:
                // Lit tiles: a straight multiply, nothing to blend.
                for (int i = 0; i < n; ++i) {
                    const Color32& c = at(i);
                    out[i] = {static_cast<uint8_t>(Mul255(c.r, tr)), static_cast<uint8_t>(Mul255(c.g, tg)),
                              static_cast<uint8_t>(Mul255(c.b, tb)), 255};
                }
                break;
            case Mode::TintBlend:
                for (int i = 0; i < n; ++i) {
                    const Color32& c = at(i);
                    BlendOver(out[i], Mul255(c.r, tr), Mul255(c.g, tg), Mul255(c.b, tb), Mul255(c.a, ta));
                }
                break;
        }
    }
}

void Surface::BlitLit(const Bitmap& bmp, IntRect dst, Color32 tint, IntRect region, const Color32 c[4]) {
    BlitLitIn(Clip(), bmp, dst, tint, region, c);
}

// Interpolates the light in two stages. For each row the left and right edge factors are found
// between the corners above and below, then a first factor and a constant step carry the light
// across the row. The alpha of the corner lights is not read.
void Surface::BlitLitIn(IntRect clip, const Bitmap& bmp, IntRect dst, Color32 tint, IntRect region, const Color32 c[4]) {
    if (bmp.width <= 0 || bmp.height <= 0 || dst.Empty() || region.Empty() || tint.a == 0) return;
    IntRect r = dst.Intersect(region).Intersect(clip).Intersect(Bounds());
    if (r.Empty()) return;
    int dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
    int rw = region.x1 - region.x0, rh = region.y1 - region.y0;
    bool unscaled = bmp.width == dw && bmp.height == dh;
    int64_t stepX = (static_cast<int64_t>(bmp.width) << 16) / dw;
    int64_t stepY = (static_cast<int64_t>(bmp.height) << 16) / dh;
    bool opaque = bmp.opaque && tint.a == 255;
    // Tint times light per channel, as a factor in 16.16 where 1.0 = 65536,
    // at the four corners.
    int64_t corner[4][3];
    for (int k = 0; k < 4; ++k) {
        const uint8_t lc[3] = {c[k].r, c[k].g, c[k].b}, tc[3] = {tint.r, tint.g, tint.b};
        // 65025 is 255 times 255 and 32512 rounds to nearest, so full light on a full tint is
        // exactly 65536.
        for (int ch = 0; ch < 3; ++ch) corner[k][ch] = (static_cast<int64_t>(lc[ch]) * tc[ch] * 65536 + 32512) / 65025;
    }
    // Every product below stays within 31 bits while the region is under
    // 16384 pixels a side (the factors are 0..65536), so the divisions can be
    // multiplies by exact reciprocals: the same quotients, far cheaper.
    const bool small = rw < 16384 && rh < 16384;
    const ExactDivider byHeight2(static_cast<uint32_t>(small ? 2 * rh : 1)), byWidth(static_cast<uint32_t>(small ? rw : 1)),
        byWidth2(static_cast<uint32_t>(small ? 2 * rw : 1));
    const int n = r.x1 - r.x0;
    for (int y = r.y0; y < r.y1; ++y) {
        int sy = unscaled ? y - dst.y0 : std::min(static_cast<int>(((static_cast<int64_t>(y - dst.y0) * stepY) + (stepY >> 1)) >> 16), bmp.height - 1);
        const Color32* src = bmp.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(bmp.width);
        Color32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        // Pixel centres sit at (2k + 1) / 2n of the region.
        int32_t f[3], step[3];
        if (small) {
            // Odd numerators put samples at pixel centres: in a region 4 rows high vy runs 1, 3,
            // 5, 7 out of 8. At the size limit vy reaches 32765, and 65536 times that is
            // 2147287040, just inside a signed 32-bit value.
            const int32_t vy = 2 * (y - region.y0) + 1, hx = 2 * (r.x0 - region.x0) + 1;
            for (int ch = 0; ch < 3; ++ch) {
                const int32_t c0 = static_cast<int32_t>(corner[0][ch]), c1 = static_cast<int32_t>(corner[1][ch]);
                const int32_t left = c0 + byHeight2.Divide((static_cast<int32_t>(corner[2][ch]) - c0) * vy);
                const int32_t right = c1 + byHeight2.Divide((static_cast<int32_t>(corner[3][ch]) - c1) * vy);
                step[ch] = byWidth.Divide(right - left);
                // hx counts from the region's left edge, so the first visible pixel gets its own
                // light even when the clip hides the pixels before it.
                f[ch] = left + byWidth2.Divide((right - left) * hx);
            }
        } else {
            int64_t vy = 2 * (y - region.y0) + 1, vd = 2 * static_cast<int64_t>(rh);
            for (int ch = 0; ch < 3; ++ch) {
                int64_t left = corner[0][ch] + (corner[2][ch] - corner[0][ch]) * vy / vd;
                int64_t right = corner[1][ch] + (corner[3][ch] - corner[1][ch]) * vy / vd;
                step[ch] = static_cast<int32_t>((right - left) / rw);
                f[ch] = static_cast<int32_t>(left + (right - left) * (2 * (r.x0 - region.x0) + 1) / (2 * static_cast<int64_t>(rw)));
            }
        }
        // Factors stay within 0..65536, so 32 bits hold every product below;
        // pixel i's factor is the first plus i steps.
        const uint32_t f0 = static_cast<uint32_t>(f[0]), f1 = static_cast<uint32_t>(f[1]), f2 = static_cast<uint32_t>(f[2]);
        // A step is negative when the light falls to the right. Unsigned arithmetic wraps, so the
        // sum still comes out right: 40000 with step -10 at k = 3 gives 39970.
        const uint32_t s0 = static_cast<uint32_t>(step[0]), s1 = static_cast<uint32_t>(step[1]), s2 = static_cast<uint32_t>(step[2]);
        Color32* out = row + r.x0;
        auto lit = [&](const Color32& px, int i, uint32_t& cr, uint32_t& cg, uint32_t& cb) {
            const uint32_t k = static_cast<uint32_t>(i);
            cr = std::min<uint32_t>(255, (px.r * (f0 + s0 * k) + 32768) >> 16);
            cg = std::min<uint32_t>(255, (px.g * (f1 + s1 * k) + 32768) >> 16);
            cb = std::min<uint32_t>(255, (px.b * (f2 + s2 * k) + 32768) >> 16);
        };
        if (opaque && unscaled) {
            // Lit ground: the common case, kept free of per-pixel branches.
            const Color32* in = src + (r.x0 - dst.x0);
            for (int i = 0; i < n; ++i) {
                uint32_t cr, cg, cb;
                lit(in[i], i, cr, cg, cb);
                out[i] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb), 255};
            }
            continue;
        }
        int64_t fx = static_cast<int64_t>(r.x0 - dst.x0) * stepX + (stepX >> 1);
        for (int i = 0; i < n; ++i, fx += stepX) {
            int sx = unscaled ? r.x0 + i - dst.x0 : std::min(static_cast<int>(fx >> 16), bmp.width - 1);
            const Color32& px = src[sx];
            uint32_t cr, cg, cb;
            lit(px, i, cr, cg, cb);
            if (opaque) out[i] = {static_cast<uint8_t>(cr), static_cast<uint8_t>(cg), static_cast<uint8_t>(cb), 255};
            else BlendOver(out[i], cr, cg, cb, Mul255(px.a, tint.a));
        }
    }
}

void Surface::BlitMask(const uint8_t* mask, int maskW, int maskH, int pitch, int x, int y, Color32 c) {
    BlitMaskIn(Clip(), mask, maskW, maskH, pitch, x, y, c);
}

void Surface::BlitMaskIn(IntRect clip, const uint8_t* mask, int maskW, int maskH, int pitch, int x, int y, Color32 c) {
    if (!mask || c.a == 0) return;
    IntRect r = IntRect{x, y, x + maskW, y + maskH}.Intersect(clip).Intersect(Bounds());
    for (int py = r.y0; py < r.y1; ++py) {
        // pitch is the distance in bytes between mask rows and may differ from maskW. Subtracting
        // y skips the mask rows that the clip cut off at the top.
        const uint8_t* m = mask + static_cast<size_t>(py - y) * static_cast<size_t>(pitch);
        Color32* row = pixels.data() + static_cast<size_t>(py) * static_cast<size_t>(w);
        for (int px = r.x0; px < r.x1; ++px) {
            uint32_t cov = m[px - x];
            if (cov) BlendOver(row[px], c.r, c.g, c.b, Mul255(cov, c.a));
        }
    }
}

bool Surface::WritePng(const std::string& path) const {
    if (w == 0 || h == 0) {
        Log::Error("Cannot write an empty frame to " + path);
        return false;
    }
    // stb takes raw bytes, w * 4 of them from row to row, so Color32 has to stay four packed bytes
    // in the order r, g, b, a. A return of 0 means the write failed.
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("Could not write the frame to " + path);
        return false;
    }
    return true;
}

}  // namespace engine
