/*
 * Draws on a small grey surface and reads pixels back to check scaled, mirrored, tinted and
 * clipped bitmaps, alpha blending, the clip stack and outlines. Rectangles are half-open: x1 and
 * y1 lie just outside. The outline test takes its expected colour from the surface's own fill, so
 * rounding cannot differ.
 */
#include <gtest/gtest.h>

#include "engine/render/Surface.h"

using namespace engine;

namespace {
constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGrey{100, 100, 100, 255}, kWhite{255, 255, 255, 255};

Bitmap RedBlue(bool opaque = true) {
    Bitmap b;
    b.width = 2;
    b.height = 1;
    b.pixels = {kRed, opaque ? kBlue : Color32{0, 0, 255, 0}};
    b.opaque = opaque;
    return b;
}
}  // namespace

TEST(SurfaceTest, BlitScalesFlipsClipsAndTints) {
    struct Case {
        const char* what;
        bool flipX;
        Color32 tint;
        IntRect clip;
        Color32 left, right, outside;
    };
    const IntRect all{0, 0, 8, 4};
    // The 2 x 1 bitmap is stretched over columns 1 to 4, so red covers 1 and 2 and blue 3 and 4.
    // In the third case the clip ends before column 3, which leaves the blue half undrawn; in the
    // fourth, 255 * 128 / 255 gives a red of 128.
    for (auto c : {Case{"stretched", false, kWhite, all, kRed, kBlue, kGrey},
                   Case{"mirrored", true, kWhite, all, kBlue, kRed, kGrey},
                   Case{"tinted", false, Color32{255, 255, 255, 255}, IntRect{0, 0, 3, 4}, kRed, kGrey, kGrey},
                   Case{"multiplied", false, Color32{128, 255, 255, 255}, all, Color32{128, 0, 0, 255}, kBlue, kGrey}}) {
        Surface s(8, 4);
        s.Clear(kGrey);
        s.PushClip(c.clip);
        s.Blit(RedBlue(), {1, 1, 5, 3}, c.tint, c.flipX);
        s.PopClip();
        EXPECT_EQ(s.GetPixel(1, 1), c.left) << c.what;
        EXPECT_EQ(s.GetPixel(4, 2), c.right) << c.what;
        EXPECT_EQ(s.GetPixel(5, 2), c.outside) << c.what;
        EXPECT_EQ(s.GetPixel(1, 0), kGrey) << c.what;
    }
}

TEST(SurfaceTest, TransparentPixelsAndHalfAlphaBlend) {
    Surface s(4, 1);
    s.Clear(kGrey);
    s.Blit(RedBlue(false), {0, 0, 2, 1}, {255, 255, 255, 128});
    Color32 blended = s.GetPixel(0, 0);
    // Alpha 128 / 255 is about 0.502: red is 255 * 0.502 + 100 * 0.498 = 178, and green is 100 *
    // 0.498 = 50.
    EXPECT_NEAR(blended.r, 178, 1);
    EXPECT_NEAR(blended.g, 50, 1);
    EXPECT_EQ(s.GetPixel(1, 0), kGrey) << "alpha 0 leaves the frame alone";
    // Nested clips narrow; popping restores.
    s.PushClip({0, 0, 3, 1});
    s.PushClip({2, 0, 4, 1});
    EXPECT_EQ(s.Clip().x0, 2);
    EXPECT_EQ(s.Clip().x1, 3);
    s.PopClip();
    s.PopClip();
    s.PopClip();  // extra pops are harmless
    EXPECT_EQ(s.Clip().x1, 4);
}

// Half-transparent outlines, thin and thicker than half the rectangle: every
// outline pixel is blended exactly once, the inside and outside are left alone.
TEST(SurfaceTest, AnOutlineBlendsEachPixelOnce) {
    const Color32 halfRed{255, 0, 0, 128};
    Surface once(1, 1);
    once.Clear(kGrey);
    once.FillRect({0, 0, 1, 1}, halfRed);
    const Color32 blended = once.GetPixel(0, 0);
    const IntRect r{1, 1, 7, 5};
    // The rectangle is 6 x 4. Thickness 3 is more than half its height, so the top and bottom
    // bands overlap, and drawing all four sides in full would blend pixels twice.
    for (int t : {1, 2, 3}) {
        Surface s(8, 6);
        s.Clear(kGrey);
        s.DrawFrame(r, halfRed, t);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool inRect = x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
                const bool onOutline = inRect && (x < r.x0 + t || x >= r.x1 - t || y < r.y0 + t || y >= r.y1 - t);
                EXPECT_EQ(s.GetPixel(x, y), onOutline ? blended : kGrey) << "thickness " << t << " at " << x << "," << y;
            }
    }
}
