// The whole run HUD in a software frame over a lit floor: the countdown's
// digits, a full and a dissolving heart and the banner at rest, checked at
// known pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/render/Tilemap.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/CoinAnimation.h"
#include "game/UI/HealthUI.h"
#include "game/UI/HealthUIManager.h"
#include "game/UI/Timer.h"
#include "HudFixture.h"
#include "support/Screenshots.h"

namespace hud_test {
namespace {

using engine::Color32;

constexpr int W = 1280, H = 720;

std::string ScreenshotPath() {
    return testing_support::ScreenshotPath("hud.png");
}

class HudScreenshotTest : public HudFixture {
protected:
    engine::Tile ground;
    engine::Camera* camera = nullptr;

    // A 24 x 14 floor, lit evenly, seen straight down filling the frame.
    void LitFloor() {
        ground.sprite = engine::Sprite{"White"};
        ground.color = {0.55f, 0.45f, 0.35f, 1};
        auto* map = engine::GameObject::Create("Ground")->AddComponent<engine::Tilemap>();
        map->lit = true;
        map->transform()->SetPosition({0.5f, 0, 0.5f});
        std::vector<engine::Vector2Int> cells;
        std::vector<const engine::Tile*> tiles;
        for (int y = -8; y < 8; ++y)
            for (int x = -13; x < 13; ++x) {
                cells.push_back({x, y});
                tiles.push_back(&ground);
            }
        map->SetTiles(cells, tiles);
        auto light = std::make_shared<engine::Texture2D>(32, 32);
        for (auto& p : light->Pixels()) p = {230, 230, 230, 255};
        engine::ShaderGlobals::SetTexture("_LightMap", light);
        engine::ShaderGlobals::SetVector("_RoomSize", {32, 32, 0, 0});
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 6;
        camera->pixelWidth = W;
        camera->pixelHeight = H;
        camGo->transform()->SetPosition({0, 10, 0});
        camGo->transform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3::down(), engine::Vector3::forward()));
        engine::Screen::SetSize(W, H);
    }
    // Frame pixel of a point of the 1920 x 1080 reference canvas (from its centre, y up).
    static Color32 At(const engine::Surface& f, engine::Vector2 canvas) {
        const float s = static_cast<float>(H) / 1080.0f;
        return f.GetPixel(static_cast<int>(W / 2 + canvas.x * s), static_cast<int>(H / 2 - canvas.y * s));
    }
    // Pixels brighter than `min` on every channel in a canvas rectangle.
    static int Bright(const engine::Surface& f, engine::Vector2 centre, engine::Vector2 size, int min) {
        const float s = static_cast<float>(H) / 1080.0f;
        int n = 0;
        for (int y = static_cast<int>(H / 2 - (centre.y + size.y / 2) * s); y < static_cast<int>(H / 2 - (centre.y - size.y / 2) * s); ++y)
            for (int x = static_cast<int>(W / 2 + (centre.x - size.x / 2) * s); x < static_cast<int>(W / 2 + (centre.x + size.x / 2) * s); ++x) {
                Color32 c = f.GetPixel(x, y);
                n += c.r >= min && c.g >= min && c.b >= min;
            }
        return n;
    }
};

TEST_F(HudScreenshotTest, TheFullHudOverALitFloor) {
    LitFloor();
    content.coins->value = 1234;
    BuildHud();
    content.levelEnd->Raise();  // the countdown holds at 03:00
    content.exitOpened->Raise();
    StepSeconds(4);  // the banner pops up and settles at rest
    content.playerHealth->SetValue(6);
    StepSeconds(0.1f);  // the third heart is dissolving
    game::CoinAnimation::OnCollectCoin.Invoke(game::CoinCollectData({640, 360, 0}, {1200, 680, 0}, 300));
    Step(20);
    engine::Surface frame(W, H);
    engine::SoftwareRenderer renderer;
    renderer.RenderFrame(frame, camera);
    ASSERT_TRUE(frame.WritePng(ScreenshotPath()));

    const Color32 floor = At(frame, {-300, -200});
    EXPECT_GT(floor.r, floor.b) << "the lit floor shows between the widgets";
    // The countdown's digits: white strokes in its label, none in the gap beside it.
    EXPECT_GT(Bright(frame, {0, 470}, {300, 90}, 235), 150);
    EXPECT_EQ(Bright(frame, {-300, 470}, {120, 80}, 235), 0);
    // Heart 0 is full red; heart 2 is dissolving: paler than full, redder than the floor.
    auto& hearts = hud.hearts->healthObjects;
    ASSERT_EQ(hearts.size(), 3u);
    auto heartCentre = [&](game::HealthUI* h) {
        engine::Vector2 p = engine::RectTransform::Of(h->gameObject())->LocalToScreen({0, 0});
        return frame.GetPixel(static_cast<int>(p.x), H - 1 - static_cast<int>(p.y));
    };
    const Color32 full = heartCentre(hearts[0]), fading = heartCentre(hearts[2]);
    EXPECT_GT(full.r, 200);
    EXPECT_LT(full.g, 80);
    EXPECT_GT(fading.g, full.g + 40) << "a dissolving heart lets the floor through";
    EXPECT_GT(fading.r - fading.g, floor.r - floor.g);
    // The banner at rest under the countdown: its dark panel and its text.
    const Color32 panel = At(frame, {-420, 350});
    EXPECT_LT(panel.r + panel.g + panel.b, floor.r + floor.g + floor.b - 150);
    EXPECT_GT(Bright(frame, {0, 330}, {700, 70}, 220), 100);
}

}  // namespace
}  // namespace hud_test
