// The game-over iris on screen: black all round, the player's spot still clear.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FlowFixture.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/UI/Transition.h"
#include "game/UI/UIFactory.h"
#include "support/Screenshots.h"

namespace {

class GameOverIrisTest : public flow_test::FlowFixture {};

bool IsBlack(engine::Color32 c) { return c.r < 8 && c.g < 8 && c.b < 8; }

TEST_F(GameOverIrisTest, ClosesOnTheCentreAndBlacksOutTheRest) {
    world().LoadSceneNow(game::CaveSceneName);
    Step(3);
    // A white world under the overlay, so "clear" is told from "covered".
    engine::Canvas* under = game::UIFactory::ScreenCanvas("UnderTest", -100);
    game::UIFactory::FullImage("White", under->transform(), {1, 1, 1, 1});
    Step();
    game::GameManager::Instance()->EndGame();
    // Past the start delay and the closing (0.25 s + 1 s), inside the 2 s hold.
    StepSeconds(1.6f);
    ASSERT_EQ(Active(), game::CaveSceneName);

    engine::SoftwareRenderer renderer;
    engine::Surface frame{480, 270};
    renderer.RenderFrame(frame);
    EXPECT_TRUE(frame.WritePng(testing_support::ScreenshotPath("game-over-iris.png")));

    const int corners[][2] = {{2, 2}, {477, 2}, {2, 267}, {477, 267}, {60, 135}, {420, 135}, {240, 10}, {240, 260}};
    for (auto& p : corners) EXPECT_TRUE(IsBlack(frame.GetPixel(p[0], p[1]))) << "outside the iris at " << p[0] << "," << p[1];
    engine::Color32 centre = frame.GetPixel(240, 135);
    EXPECT_GT(centre.r, 200) << "the centre stays clear";
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(game::GameManager::Instance()->TransitionEffect()->BlackAlpha(), 0.01f) << "the black fade has not begun";
}

}  // namespace
