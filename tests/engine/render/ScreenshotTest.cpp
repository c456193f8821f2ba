#include <gtest/gtest.h>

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
#include "support/TestWorld.h"

using namespace engine;

namespace {

std::string OutputDir() {
    const char* env = std::getenv("QUELMIRE_TEST_OUTPUT");
    std::string dir = std::string(env ? env : "test-output") + "/screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

// Channels within a small tolerance (rounding in blends).
::testing::AssertionResult Near(Color32 got, Color32 want, int tol = 3) {
    auto d = [](uint8_t a, uint8_t b) { return std::abs(static_cast<int>(a) - static_cast<int>(b)); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ")";
}

}  // namespace

// A 4 x 4 cave seen straight down at 20 pixels per unit on a 400 x 400 frame:
// world (0, 0) is pixel (200, 200), +x is right and +z is up the screen.
class ScreenshotTest : public testing_support::TestWorld {
protected:
    Tile ground;
    Surface frame{400, 400};
    SoftwareRenderer renderer;

    void SetUp() override {
        auto* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        auto* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 90;
        cam->backgroundColor = Color::black();
        camGo->transform()->SetPosition({0, 10, 0});
        camGo->transform()->SetRotation(Quaternion::LookRotation(Vector3::down(), Vector3::forward()));

        ground.name = "CaveGround";
        ground.sprite = "White";
        ground.color = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
        auto* map = GameObject::Create("Ground")->AddComponent<Tilemap>();
        map->lit = true;
        map->transform()->SetPosition({0.5f, 0, 0.5f});
        std::vector<Vector2Int> cells;
        std::vector<const Tile*> tiles;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                cells.push_back({x - 2, y - 2});
                tiles.push_back(&ground);
            }
        map->SetTiles(cells, tiles);

        // Grid cell (1, 1) is world (0, 0): lit; cell (2, 2) is world (1, 1): dark;
        // cell (0, 2) is world (-1, 1): a wall.
        auto lightMap = std::make_shared<Texture2D>(4, 4);
        lightMap->filterMode = Texture2D::FilterMode::Point;  // crisp cells for exact checks
        for (auto& p : lightMap->Pixels()) p = {40, 40, 40, 255};
        lightMap->SetPixel(1, 1, {255, 255, 255, 255});
        lightMap->SetPixel(2, 2, {20, 20, 20, 255});
        lightMap->SetPixel(0, 2, {0, 0, 0, 0});
        ShaderGlobals::SetTexture("_LightMap", lightMap);
        ShaderGlobals::SetVector("_RoomSize", {4, 4, 0, 0});

        auto* coin = GameObject::Create("Coin")->AddComponent<SpriteRenderer>();
        coin->sprite = "Coin";
        coin->size = {2, 2};
        coin->sortingOrder = 1;
        coin->transform()->SetPosition({-3, 0, 2});

        auto* odd = GameObject::Create("Odd")->AddComponent<SpriteRenderer>();
        odd->sprite = "NoSuchSprite";
        odd->size = {2, 2};
        odd->sortingOrder = 1;
        odd->transform()->SetPosition({5, 0, -5});

        auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        sparks->playOnAwake = false;
        sparks->startSpeed = 0;
        sparks->shapeRadius = 0;
        sparks->startSize = 1;
        sparks->startLifetime = 100;
        sparks->startColor = Color{0, 1, 0, 1};
        sparks->sortingOrder = 2;
        sparks->transform()->SetPosition({6, 0, 6});
        sparks->Emit(1);

        // A panel of widgets on top: a half-transparent group, rich text, a
        // mask clipping a larger child and a fill bar.
        Screen::SetSize(400, 400);
        auto* canvasGo = GameObject::Create("HUD");
        canvasGo->AddComponent<Canvas>();
        auto element = [&](const char* n, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
            GameObject* go = GameObject::Create(n, parent ? parent : canvasGo->transform());
            auto* rt = RectTransform::Ensure(go);
            rt->sizeDelta = size;
            rt->SetAnchoredPosition(centre);
            return go;
        };
        auto* panel = element("Panel", {7, 0}, {6, 10});
        panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
        panel->AddComponent<Image>()->color = Color::blue();
        auto* title = element("Title", {-90, -150}, {200, 50})->AddComponent<Text>();
        title->text = "<b>Quel</b><color=#ff4040>mire</color> <sprite name=\"Coin\">";
        title->fontSize = 32;
        auto* maskGo = element("Mask", {150, -150}, {40, 40});
        maskGo->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
        maskGo->AddComponent<Mask>();
        element("Inside", {0, 0}, {200, 200}, maskGo->transform())->AddComponent<Image>()->color = Color::green();
        auto* bar = element("Bar", {-150, 150}, {100, 10})->AddComponent<Image>();
        bar->type = Image::Type::Filled;
        bar->fillMethod = Image::FillMethod::Horizontal;
        bar->fillAmount = 0.25f;
        Step();
        renderer.RenderFrame(frame);
    }
};

TEST_F(ScreenshotTest, WorldLightAndOverlaysLandOnTheirPixels) {
    std::string path = OutputDir() + "/world.png";
    ASSERT_TRUE(frame.WritePng(path));
    EXPECT_TRUE(std::filesystem::exists(path));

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
    ShaderGlobals::SetTexture("_LightMap", white);
    ShaderGlobals::SetVector("_RoomSize", {1, 1, 0, 0});
    renderer.RenderFrame(frame);
    EXPECT_TRUE(Near(frame.GetPixel(220, 180), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(SoftwareRenderer::LightAt(1000, -1000), {255, 255, 255, 255}));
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
    EXPECT_NEAR(inside.r, 77, 6);
    EXPECT_NEAR(outside.r, 71, 6);
    EXPECT_LE(std::abs(inside.r - outside.r), 8) << "no step at the cell edge";
    EXPECT_NEAR(frame.GetPixel(200, 200).r, 128, 6) << "full light at the cell centre";
}

TEST_F(ScreenshotTest, OutlinedRenderersGetAFrameInTheOutlineColour) {
    auto* coin = World::Get().Find("Coin")->GetComponent<SpriteRenderer>();
    Color32 before = frame.GetPixel(118, 160);  // just left of the coin
    RenderPipeline::Outline().entries = {Color::red()};
    coin->renderingLayerMask |= RenderPipeline::Outline().LayerBit();
    renderer.RenderFrame(frame);
    EXPECT_TRUE(Near(frame.GetPixel(119, 160), {255, 0, 0, 255}));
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
    for (size_t i = 0; i < key.pixels.size(); ++i) changed += key.pixels[i].r < plain.pixels[i].r - 100;
    EXPECT_GT(changed, 20);
}
