#include <gtest/gtest.h>

#include "game/Scenes/GameScenes.h"
#include "support/TestWorld.h"

namespace {

class BootTest : public testing_support::TestWorld {};

TEST_F(BootTest, BootSceneIsFirstInBuildOrderAndLoads) {
    game::RegisterGameScenes();
    EXPECT_EQ(world().BuildIndexOf(game::BootSceneName), 0);
    world().LoadSceneNow(game::BootSceneName);
    Step(3);
    EXPECT_EQ(world().GetActiveScene().name, game::BootSceneName);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
