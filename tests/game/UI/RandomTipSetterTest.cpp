// Tips on the loading screen: the cycle of one tip at a time, and the run's
// loading screen that shows them while the cave loads.
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Scenes/GameScenes.h"
#include "game/UI/CanvasFader.h"
#include "game/UI/RandomTipSetter.h"
#include "game/UI/Transition.h"
#include "support/TempDataDir.h"
#include "support/TestWorld.h"

namespace {

class RandomTipSetterTest : public testing_support::TestWorld {
protected:
    game::RandomTipSetter* tips = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Text* text = nullptr;

    RandomTipSetterTest() { LoadGameContent(); }
    void Build(int tipCount) {
        engine::DeferAwakeScope configureFirst;
        auto* go = engine::GameObject::Create("Tips");
        group = go->AddComponent<engine::CanvasGroup>();
        auto* fader = go->AddComponent<game::CanvasFader>();
        text = engine::GameObject::Create("Tip", go->transform())->AddComponent<engine::Text>();
        tips = go->AddComponent<game::RandomTipSetter>();
        tips->canvasFader = fader;
        tips->textObj = text;
        for (int i = 1; i <= tipCount; ++i) tips->tips.push_back({"tips", "tip-" + std::to_string(i)});
    }
    std::string Tip(int i) const { return tips->tips[static_cast<size_t>(i)].Get(); }
};

TEST_F(RandomTipSetterTest, ShowsTheNextTipThenCyclesOnAfterItsTimeAndTheFades) {
    Build(3);
    random().PushInt(2);
    Step();
    EXPECT_EQ(group->alpha, 0.0f) << "idle until asked";
    tips->ForceDisplayTip();
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(text->text, Tip(0)) << "from the drawn 2, wrapped to the first";
    StepSeconds(6.9f);
    EXPECT_EQ(text->text, Tip(0));
    StepSeconds(0.1f + 0.5f + kFrame);  // its time, then the fade-out
    EXPECT_EQ(text->text, Tip(1));
    StepSeconds(0.5f + kFrame);
    EXPECT_EQ(group->alpha, 1.0f) << "faded back in";
    // Switched off, it stops: no fade-out ends in a new tip.
    tips->SetEnabled(false);
    StepSeconds(10);
    EXPECT_EQ(text->text, Tip(1));
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(RandomTipSetterTest, WithoutTipsNothingIsDrawnOrShown) {
    Build(0);
    random().PushInt(5);
    Step();
    tips->ForceDisplayTip();
    StepSeconds(10);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(tips->currentIndex, 0);
}

// The run's loading screen: a tip over the closed wipe while the cave loads,
// gone once the first floor is set up and not back while it is played.
TEST_F(RandomTipSetterTest, TheRunsLoadingScreenShowsATipUntilTheFirstFloorIsReady) {
    testing_support::TempDataDir data;
    game::RegisterGameScenes();
    world().asyncLoadFrames = 3;
    world().LoadSceneNow(game::CampSceneName);
    Step(2);
    auto* setter = world().FindObjectOfType<game::RandomTipSetter>(true);
    ASSERT_NE(setter, nullptr);
    auto* tipGroup = setter->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(tipGroup->alpha, 0.0f);
    game::GameManager::Instance()->StartGame();
    bool shownWhileLoading = false;
    for (int i = 0; i < 600 && world().GetActiveScene().name != game::CaveSceneName; ++i) {
        Step();
        shownWhileLoading = shownWhileLoading || (tipGroup->alpha == 1.0f && !setter->textObj->text.empty());
    }
    ASSERT_EQ(world().GetActiveScene().name, game::CaveSceneName);
    EXPECT_TRUE(shownWhileLoading);
    auto* level = world().FindObjectOfType<game::LevelManager>();
    for (int i = 0; i < 600 && !level->IsPlaying(); ++i) Step();
    ASSERT_TRUE(level->IsPlaying());
    EXPECT_EQ(tipGroup->alpha, 0.0f);
    StepSeconds(10);
    EXPECT_EQ(tipGroup->alpha, 0.0f);
}

}  // namespace
