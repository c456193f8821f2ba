#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Tiles/TileDestroyable.h"
#include "PlayerFixture.h"
#include "support/Screenshots.h"

namespace player_test {
namespace {

using PlayerFloorEndToEndTest = PlayerFixture;

std::string ScreenshotPath() {
    return testing_support::ScreenshotPath("player-floor.png");
}

TileDestroyable* TileNamed(const char* kind) {
    for (auto* t : World::Get().FindObjectsOfType<TileDestroyable>())
        if (t->tileData && t->tileData->name == kind && !t->IsBroken()) return t;
    return nullptr;
}

// Scripted keys walk the player to the target, swing at it, mine the rock
// above until it breaks and walk on into the spike beyond; the frame of the
// hit shows the player, centred, flashing white.
TEST_F(PlayerFloorEndToEndTest, WalkSwingMineAndTakeAHit) {
    ScriptedInput in;
    Vector3 start = player->transform()->position();
    auto* target = TileNamed("Tile TestTarget");
    ASSERT_NE(target, nullptr);
    float targetHp = target->hitPoints;

    in.Press("<Keyboard>/d");
    StepSeconds(1);
    in.Release("<Keyboard>/d");
    EXPECT_GT(player->transform()->position().x, start.x + 2.5f);
    in.Press("<Keyboard>/j");
    StepSeconds(0.6f);
    in.Release("<Keyboard>/j");
    EXPECT_LT(target->hitPoints, targetHp);

    // Up to the rock (the target's row is clear above).
    TileDestroyable* rock = nullptr;
    for (auto* t : World::Get().FindObjectsOfType<TileDestroyable>())
        if (t->tileData && t->tileData->name == "Tile TestRock" &&
            LevelManager::PositionToTile(t->transform()->position()) == LevelManager::LevelGrid.Get(8, 7))
            rock = t;
    ASSERT_NE(rock, nullptr);
    in.Press("<Keyboard>/w");
    StepSeconds(0.5f);
    in.Release("<Keyboard>/w");
    in.Press("<Keyboard>/k");
    StepSeconds(3);
    in.Release("<Keyboard>/k");
    EXPECT_TRUE(rock->IsBroken());
    EXPECT_EQ(Hearts(), 3);

    in.Press("<Keyboard>/w");
    bool hit = false;
    for (int i = 0; i < 120 && !hit; ++i) {
        Step();
        hit = Hearts() < 3;
    }
    in.Release("<Keyboard>/w");
    ASSERT_TRUE(hit);
    Step();  // the flash starts drawing on the next frame
    Vector3 at = player->transform()->position();
    EXPECT_GT((at - start).magnitude(), 3);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Surface frame(640, 360);
    cam->pixelWidth = 640;
    cam->pixelHeight = 360;
    SoftwareRenderer renderer;
    renderer.RenderFrame(frame, cam);
    ASSERT_TRUE(frame.WritePng(ScreenshotPath()));

    Vector3 screen = cam->WorldToScreenPoint(at);
    int sx = static_cast<int>(screen.x), sy = 359 - static_cast<int>(screen.y);
    // Centred: the camera has followed the player across the floor.
    EXPECT_NEAR(sx, 320, 40);
    EXPECT_NEAR(sy, 180, 40);
    // Flashing: the blue body blended halfway to white.
    Color32 body = frame.GetPixel(sx, sy);
    EXPECT_GT(body.r, 120);
    EXPECT_GT(body.g, 160);
    EXPECT_GT(body.b, 230);
    // The floor well away from the player stays dark.
    Color32 floor = frame.GetPixel(sx - 90, sy);
    EXPECT_LT(floor.r, 60);
}

}  // namespace
}  // namespace player_test
