/*
 * Checks that the seven scenes have build indices 0 to 6 in the listed order, and that loading the
 * boot scene leads on to the title without an error in the log.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace {

class BootTest : public flow_test::FlowFixture {};

TEST_F(BootTest, ScenesAreBuiltInTheirOrderAndBootGoesOnToTheTitle) {
    const char* order[] = {game::BootSceneName,  game::TitleSceneName, game::IntroVoidSceneName, game::IntroOfficeSceneName,
                           game::CampSceneName,  game::CaveSceneName,  game::EndingSceneName};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(world().BuildIndexOf(order[i]), i) << order[i];
    world().LoadSceneNow(game::BootSceneName);
    ASSERT_TRUE(StepUntilScene(game::TitleSceneName, 5));
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

}  // namespace
