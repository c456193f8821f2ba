/*
 * Draws small scenes with the software renderer and reads pixels back, so that lighting, sprites,
 * particles, widgets, outlines and floor seams are checked by colour. The shared fixture builds
 * the world, steps it once and renders a frame. A test reads that frame, or changes the world or
 * the shared shader and pipeline settings and must then render again before reading. Sprite lookup
 * is tested on bitmaps alone, and the floor tests run once per parameter with a frame of their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSet.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "RenderTestScenes.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Channels within a small tolerance (rounding in blends).
::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 3) {
    auto d = [](uint8_t a, uint8_t b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

}  // namespace

class ScreenshotTest : public testing_support::TestWorld {
protected:
    // A member and not a local of SetUp: tests render more frames after SetUp has returned, and a
    // tilemap keeps the address of its tile.
    Tile ground;
    Surface frame{400, 400};
    SoftwareRenderer renderer;

    void SetUp() override {
        render_scenes::BuildWorld(ground);
        Step();
        renderer.RenderFrame(frame);
    }
};

TEST_F(ScreenshotTest, WorldLightAndOverlaysLandOnTheirPixels) {
    std::string path = render_scenes::ScreenshotDir() + "/world.png";
    ASSERT_TRUE(frame.WritePng(path));
    EXPECT_TRUE(std::filesystem::exists(path));

    // Pixel (196, 200) is world (-0.2, 0), inside the lit cell but left of the panel that is
    // checked at (206, 200) further down.
    EXPECT_TRUE(Near(frame.GetPixel(196, 200), {128, 128, 128, 255})) << "lit cell";
    EXPECT_TRUE(Near(frame.GetPixel(220, 180), {10, 10, 10, 255})) << "dark cell";
    EXPECT_TRUE(Near(frame.GetPixel(180, 180), {35, 35, 35, 255})) << "wall cell keeps a dim ambient";
    EXPECT_TRUE(Near(frame.GetPixel(100, 100), {0, 0, 0, 255})) << "outside the map: background";

    Color32 coin = frame.GetPixel(140, 160);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 140);
    EXPECT_LT(coin.b, 90) << "coin sprite is gold";
    // Its outline is dark.
    Color32 rim = frame.GetPixel(140, 143);
    EXPECT_LT(rim.r, 120);

    EXPECT_TRUE(Near(frame.GetPixel(320, 80), {0, 255, 0, 255})) << "particle at world (6, 6)";

    // The unknown sprite is a magenta and black checker, warned about once.
    bool magenta = false;
    // Searches 30 x 30 pixels around world (5, -5), because a single chosen pixel could fall on a
    // black square of the checker.
    for (int y = 285; y < 315; ++y)
        for (int x = 285; x < 315; ++x) {
            Color32 p = frame.GetPixel(x, y);
            magenta = magenta || (p.r > 200 && p.g < 40 && p.b > 200);
        }
    EXPECT_TRUE(magenta);
    renderer.RenderFrame(frame);
    EXPECT_EQ(log().Count(LogLevel::Warning), 1u) << log().Dump();
    EXPECT_TRUE(log().Contains("NoSuchSprite"));

    // Alpha-blended panel over the lit cell (128 grey under half blue).
    EXPECT_TRUE(Near(frame.GetPixel(206, 200), {64, 64, 191, 255})) << "panel blend";

    // Rich text: white bold strokes, then red ones, then the inline coin.
    int white = 0, red = 0, gold = 0, lit = 0;
    // The box holds 200 x 50 = 10000 pixels. The three colour tests cannot overlap: white needs
    // blue above 200, red needs green below 110, and gold needs green above 140 with blue below
    // 90.
    for (int y = 325; y < 375; ++y)
        for (int x = 10; x < 210; ++x) {
            Color32 p = frame.GetPixel(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
            red += p.r > 200 && p.g < 110 && p.b < 110;
            gold += p.r > 200 && p.g > 140 && p.b < 90;
            lit += p.r > 30 || p.g > 30 || p.b > 30;
        }
    EXPECT_GT(white, 150) << "bold glyph strokes";
    EXPECT_GT(red, 150) << "coloured run";
    EXPECT_GT(gold, 50) << "inline sprite";
    EXPECT_LT(lit, 200 * 50 / 2) << "text is strokes, not a filled box";

    // The mask clips its larger child to the mask's own rectangle.
    EXPECT_TRUE(Near(frame.GetPixel(350, 350), {0, 255, 0, 255})) << "inside the mask";
    EXPECT_TRUE(Near(frame.GetPixel(375, 350), {0, 0, 0, 255})) << "clipped away";
    // A quarter-full bar fills its left quarter.
    EXPECT_TRUE(Near(frame.GetPixel(10, 50), {255, 255, 255, 255})) << "filled part";
    EXPECT_TRUE(Near(frame.GetPixel(40, 50), {0, 0, 0, 255})) << "empty part";
}

TEST_F(ScreenshotTest, LightMapPlaceholderAndMissingMapLeaveColoursAlone) {
    ShaderGlobals::SetTexture("_LightMap", std::make_shared<Texture2D>(1, 1));
    auto white = std::make_shared<Texture2D>(1, 1);
    white->SetPixel(0, 0, {255, 255, 255, 255});
    // Under a white light map the tiles show their own colour: the cell that read 10 in the first
    // frame has to read 128.
    ShaderGlobals::SetTexture("_LightMap", white);
    ShaderGlobals::SetVector("_RoomSize", {1, 1, 0, 0});
    renderer.RenderFrame(frame);
    EXPECT_TRUE(Near(frame.GetPixel(220, 180), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(SoftwareRenderer::LightAt(1000, -1000), {255, 255, 255, 255}));
    // With the globals cleared there is no light map to sample, and the answer must still be
    // white, not black.
    ShaderGlobals::Reset();
    EXPECT_TRUE(Near(SoftwareRenderer::LightAt(0, 0), {255, 255, 255, 255}));
}

TEST_F(ScreenshotTest, BilinearLightBlendsAcrossCellEdges) {
    // The lit cell's left edge: pixel 190 is its first column, 189 the dim neighbour's last.
    Color32 inside = frame.GetPixel(190, 200), outside = frame.GetPixel(189, 200);
    EXPECT_GT(inside.r - outside.r, 60) << "point sampling: a hard edge";
    ShaderGlobals::GetTexture("_LightMap")->filterMode = Texture2D::FilterMode::Bilinear;
    renderer.RenderFrame(frame);
    inside = frame.GetPixel(190, 200);
    outside = frame.GetPixel(189, 200);
    // The cell edge is halfway between two cell centres. The middle of pixel 190 is 0.475 of a
    // cell from the lit centre and takes 52.5% of its light, while pixel 189 takes 47.5%. A pixel
    // is a twentieth of a cell, so the two differ by a twentieth of the contrast, about 6, where
    // point sampling gave over 60.
    EXPECT_NEAR(inside.r, 77, 6);
    EXPECT_NEAR(outside.r, 71, 6);
    EXPECT_LE(std::abs(inside.r - outside.r), 8) << "no step at the cell edge";
    EXPECT_NEAR(frame.GetPixel(200, 200).r, 128, 6) << "full light at the cell centre";
}

TEST_F(ScreenshotTest, BilinearLightTurnsWithTheView) {
    // The floor alone, so the turned frames are the upright one turned.
    for (const char* n : {"Coin", "Odd", "Sparks", "HUD"}) World::Get().Find(n)->SetActive(false);
    ShaderGlobals::GetTexture("_LightMap")->filterMode = Texture2D::FilterMode::Bilinear;
    renderer.RenderFrame(frame);
    const Surface upright = frame;
    struct Turn {
        const char* what;
        Vector3 screenUp;
        int (*x)(int, int), (*y)(int, int);  // where upright pixel (x, y) lands
    };
    // With world right at the top of the screen, upright pixel (240, 200), right of the centre,
    // lands at (200, 159), above it. 399 is the last pixel index of the frame.
    for (auto t : {Turn{"half turn", Vector3::back(), [](int x, int) { return 399 - x; }, [](int, int y) { return 399 - y; }},
                   Turn{"quarter turn", Vector3::right(), [](int, int y) { return y; }, [](int x, int) { return 399 - x; }},
                   Turn{"three quarters", Vector3::left(), [](int, int y) { return 399 - y; }, [](int x, int) { return x; }}}) {
        auto* cam = World::Get().Find("Main Camera");
        // Sets the whole rotation, so the turns don't add up from one case to the next.
        cam->transform()->SetRotation(Quaternion::LookRotation(Vector3::down(), t.screenUp));
        renderer.RenderFrame(frame);
        int off = 0;
        for (int y = 160; y < 240; ++y)
            for (int x = 160; x < 240; ++x) off += !Near(frame.GetPixel(t.x(x, y), t.y(x, y)), upright.GetPixel(x, y), 2);
        EXPECT_EQ(off, 0) << t.what;
    }
}

TEST_F(ScreenshotTest, OutlinedRenderersGetAFrameInTheOutlineColour) {
    auto* coin = World::Get().Find("Coin")->GetComponent<SpriteRenderer>();
    Color32 before = frame.GetPixel(118, 160);  // just left of the coin
    RenderPipeline::Outline().entries = {Color::red()};
    coin->renderingLayerMask |= RenderPipeline::Outline().LayerBit();
    renderer.RenderFrame(frame);
    EXPECT_TRUE(Near(frame.GetPixel(119, 160), {255, 0, 0, 255}));
    // Only the outline bit is cleared and the colour entry stays set, so the pixel going back to
    // its old colour shows that the bit decides.
    coin->renderingLayerMask &= ~RenderPipeline::Outline().LayerBit();
    renderer.RenderFrame(frame);
    EXPECT_TRUE(Near(frame.GetPixel(119, 160), before));
    // Features by type name keep their switch and settings.
    auto* ao = RenderPipeline::FindFeature("ScreenSpaceAmbientOcclusion");
    ASSERT_NE(ao, nullptr);
    ao->isActive = false;
    ao->SetSetting("m_Settings", "Radius", 0.5f);
    EXPECT_FLOAT_EQ(RenderPipeline::FindFeature("ScreenSpaceAmbientOcclusion")->GetSetting("m_Settings", "Radius"), 0.5f);
    EXPECT_EQ(RenderPipeline::FindFeature("NoSuchFeature"), nullptr);
    EXPECT_EQ(ao->GetSetting("m_Settings", "Missing"), 0);
}

TEST(SpriteSetTest, NamesSpecsAndFramesResolve) {
    struct Case { const char* name; bool known; };
    // Walk3 is unknown until Walk is defined further down, so these rows must run before Define. A
    // shape spec needs a known shape and six-digit colours: blob fails on the first and #ff00 on
    // the second.
    for (auto c : {Case{"Coin", true}, Case{"Slime_3", true}, Case{"Walk3", false}, Case{"Player/WalkDown", true},
                   Case{"circle:#ff0000", true}, Case{"star:#ffd700:#000000", true}, Case{"blob:#ff0000", false},
                   Case{"circle:#ff00", false}, Case{"", false}})
        EXPECT_EQ(SpriteSet::Knows(c.name), c.known) << c.name;
    SpriteStyle s;
    ASSERT_TRUE(SpriteSet::Lookup("circle:#ff0000", s));
    Bitmap b = SpriteSet::Rasterize(s, 20, 20);
    Color32 mid = b.pixels[10 * 20 + 10];
    EXPECT_GT(mid.r, 200);
    EXPECT_EQ(mid.g, 0);
    EXPECT_EQ(mid.a, 255);
    EXPECT_EQ(b.pixels[0].a, 0) << "corner outside the circle";
    SpriteSet::Define("Walk", s);
    EXPECT_TRUE(SpriteSet::Knows("Walk3"));

    // A labelled key glyph carries its letter in the middle.
    ASSERT_TRUE(SpriteSet::Lookup("KeyCap", s));
    Bitmap plain = SpriteSet::Rasterize(s, 40, 40);
    s.label = "W";
    Bitmap key = SpriteSet::Rasterize(s, 40, 40);
    int changed = 0;
    // Both bitmaps have the same style and size apart from the label, so a pixel whose red falls
    // by more than 100 belongs to the letter.
    for (size_t i = 0; i < key.pixels.size(); ++i) changed += key.pixels[i].r < plain.pixels[i].r - 100;
    EXPECT_GT(changed, 20);
}

// A uniformly lit floor at a scale or camera position off the pixel grid: no
// row or column of the floor may come out darker than the others.
struct FloorCase {
    const char* file;
    float pixelsPerCell;
    Vector2 cameraAt;
};

class FloorSeamTest : public testing_support::TestWorld, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(FloorSeamTest, NoRowOrColumnIsDarkerThanTheOthers) {
    const FloorCase& c = GetParam();
    constexpr int kW = 400, kH = 300;
    Tile ground;
    render_scenes::BuildFloor(ground, kW, kH, c.pixelsPerCell, c.cameraAt);
    Step();
    Surface frame(kW, kH);
    SoftwareRenderer().RenderFrame(frame);
    ASSERT_TRUE(frame.WritePng(render_scenes::ScreenshotDir() + "/" + c.file));

    // Mean brightness of each row and column of the central half.
    const int x0 = kW / 4, x1 = kW * 3 / 4, y0 = kH / 4, y1 = kH * 3 / 4;
    // Indexed by absolute pixel, so a failure names the real row or column. Entries outside the
    // central half stay 0 and must be kept out of checkLines.
    std::vector<double> rows(kH, 0), cols(kW, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color32 p = frame.GetPixel(x, y);
            double v = (p.r + p.g + p.b) / 3.0;
            rows[static_cast<size_t>(y)] += v / (x1 - x0);
            cols[static_cast<size_t>(x)] += v / (y1 - y0);
        }
    // Seams fade in over a few pixels, so compare each line with the typical one.
    auto checkLines = [](std::vector<double> mean, int from, int to, const char* what) {
        // nth_element reorders its input, so it works on a copy and mean keeps its pixel order.
        std::vector<double> sorted(mean.begin() + from, mean.begin() + to);
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        // This is the median, which a few dark lines don't pull down as they would an average.
        // With a typical brightness of 200, a line below 198.5 fails.
        double typical = sorted[sorted.size() / 2];
        for (int i = from; i < to; ++i)
            EXPECT_GE(mean[static_cast<size_t>(i)], typical - 1.5) << what << " " << i << " is a dark seam";
    };
    checkLines(rows, y0, y1, "row");
    checkLines(cols, x0, x1, "column");
    // The seam check is relative and would pass on an evenly dark floor, so one pixel is also held
    // to the absolute light level.
    EXPECT_TRUE(Near(frame.GetPixel(kW / 2, kH / 2), {render_scenes::kFloorLight, render_scenes::kFloorLight, render_scenes::kFloorLight, 255}, 1));
}

// The test name drops "floor-" and ".png", since gtest names allow only letters, digits and
// underscores. It takes 10 characters for fractional and 8 for subpixel, so a file name of another
// length needs a change here.
INSTANTIATE_TEST_SUITE_P(Scales, FloorSeamTest,
                         ::testing::Values(FloorCase{"floor-fractional.png", 12.3f, {0, 0}},
                                           FloorCase{"floor-subpixel.png", 10, {0.537f, 0.0713f}}),
                         [](const auto& info) { return std::string(info.param.file).substr(6, info.param.file[6] == 'f' ? 10 : 8); });
