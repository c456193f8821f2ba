// The title's controls: Play through the opening, the shader warm-up, the
// high scores, a confirmed new game and quitting.
#include <gtest/gtest.h>

#include <functional>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Saving/GameData.h"
#include "game/Saving/StoryStates.h"
#include "game/UI/Highscores.h"
#include "game/UI/MainMenu.h"
#include "game/UI/Popup.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/StringVariable.h"

namespace {

// Tests call EnterTitle first, then move time with Step or StepSeconds and press buttons by object
// name. The menu pointer is null until EnterTitle has found the MainMenu of the freshly loaded
// scene.
class TitleTest : public flow_test::FlowFixture {
protected:
    game::MainMenu* menu = nullptr;

    game::GameData& Data() { return *engine::AssetRegistry::Get().Find<game::GameData>("GameData"); }
    // Null stands both for a missing object and for an object without a Button; Press turns either
    // into a failure that names the button.
    engine::Button* Button(const std::string& name) {
        engine::GameObject* go = world().Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // The ASSERT leaves only this function: a missing button is recorded as a failure, but the
    // calling test goes on.
    void Press(const std::string& name) {
        engine::Button* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        b->Press();
    }
    // The title with the persistent managers of an earlier scene, as after boot.
    void EnterTitle(bool seenIntro, bool shadersWarm) {
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
        // The flags are set between the two loads: the managers exist by now, and the title finds
        // the values from its first frame.
        Data().storyStates.hasSeenIntro->SetValue(seenIntro);
        Data().storyStates.hasFinishedIntro->SetValue(seenIntro);
        Data().hasLoadedShaders->SetValue(shadersWarm);
        Data().savedGameVersion->SetValue(engine::Application::version());
        world().LoadSceneNow(game::TitleSceneName);
        menu = world().FindObjectOfType<game::MainMenu>();
        ASSERT_NE(menu, nullptr);
        // Cleared after the title itself has loaded, so loaded[0] is the first scene that the
        // test's own presses lead to.
        loaded.clear();
        Step();
    }
};

TEST_F(TitleTest, PlayActsByWhereTheOpeningIs) {
    struct Case {
        const char* name;
        float at;           // seconds into the opening of the first press
        int presses;
        bool shadersWarm;
        // Picks the destination: with the intro seen Play leads to the camp, without it to the
        // intro void.
        bool seenIntro;
        const char* leadsTo;  // nullptr: nothing happens
        bool warmUpShown;
    };
    // The opening: splash 1 from 0.25 s, splash 2's hold ends at 3.75 s, the
    // title comes in from 4 s and the subtitle ends the opening at 5.5 s.
    const Case cases[] = {
        {"during the first splash", 0.5f, 3, true, true, nullptr, false},
        {"during the second splash's hold", 3.0f, 1, true, true, nullptr, false},
        {"after the hold: the first press only skips", 4.2f, 1, true, true, nullptr, false},
        {"after the hold, pressed again", 4.2f, 2, true, true, game::CampSceneName, false},
        {"after the opening, twice", 6.0f, 2, true, false, game::IntroVoidSceneName, false},
        {"shaders not warmed up yet", 6.0f, 1, false, true, game::CampSceneName, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterTitle(c.seenIntro, c.shadersWarm);
        StepSeconds(c.at);
        // Held by handle because the loop below goes on reading it after Play may have replaced
        // the title scene; the handle then tests false.
        engine::Handle<engine::CanvasGroup> compiling(world().Find("Compiling")->GetComponent<engine::CanvasGroup>());
        // One frame passes after each press, so three presses from 0.5 s still fall within the
        // first splash.
        for (int i = 0; i < c.presses; ++i) {
            Press("Play");
            Step();
        }
        // The case is picked by the word "skips" in its name; renaming it would silently drop
        // these checks.
        if (std::string(c.name).find("skips") != std::string::npos) {
            EXPECT_TRUE(menu->CanSkip());
            // The title's fade would run from 4 s to 5 s. The skip comes at 4.2 s and this wait
            // ends near 4.6 s, so a full alpha here proves the speed-up.
            StepSeconds(1.0f / 3 + 0.05f);  // three times faster than the 1 s fade
            EXPECT_FLOAT_EQ(world().Find("Title")->GetComponent<engine::CanvasGroup>()->alpha, 1);
        }
        bool sawWarmUp = false;
        // Checked on every frame, since the warm-up panel may come and go within the six seconds.
        // The span also carries the earliest case, pressed at 0.5 s, past the opening's end at 5.5
        // s, so a press remembered from a splash would show up as a load.
        for (float t = 0; t < 6; t += kFrame) {
            sawWarmUp |= compiling && compiling->alpha > 0.99f;
            Step();
        }
        EXPECT_EQ(sawWarmUp, c.warmUpShown);
        if (c.leadsTo) {
            // Guards the index below; a failure here ends the whole test, including the cases
            // still to come.
            ASSERT_FALSE(loaded.empty());
            EXPECT_EQ(loaded[0], c.leadsTo);
            EXPECT_EQ(Loads(c.leadsTo), 1u) << "Play works once";
            // Tells most in the cold case, which began with the flag false: the warm-up has to
            // record itself before the camp is reached.
            EXPECT_TRUE(Data().hasLoadedShaders->Value());
        } else {
            EXPECT_EQ(Active(), game::TitleSceneName);
            EXPECT_TRUE(loaded.empty());
        }
    }
}

TEST_F(TitleTest, TheOtherButtonsShowScoresStartANewGameOrQuit) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        const char* leadsTo;  // nullptr: stays on the title
        bool quits;
    };
    const Case cases[] = {
        {"high scores, then replay", {"Highscores", "Replay"}, game::CampSceneName, false},
        {"high scores, then back", {"Highscores", "ScoresBack"}, nullptr, false},
        {"new game, declined", {"NewGame", "No"}, nullptr, false},
        {"new game, confirmed", {"NewGame", "Yes"}, game::IntroVoidSceneName, false},
        {"quit", {"Quit"}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The quit request outlives a scene load, so it is cleared before each case.
        engine::Application::Reset();
        EnterTitle(true, true);
        // Past the opening's end at 5.5 s, so the first press acts on the menu instead of
        // skipping.
        StepSeconds(6);
        for (const char* b : c.presses) {
            Press(b);
            StepSeconds(1.2f);  // past the popup's and the table's fades
        }
        StepSeconds(4);
        if (c.leadsTo) {
            ASSERT_FALSE(loaded.empty());
            EXPECT_EQ(loaded[0], c.leadsTo);
        } else {
            EXPECT_EQ(Active(), game::TitleSceneName);
        }
        EXPECT_EQ(engine::Application::IsQuitRequested(), c.quits);
        if (!c.leadsTo && !c.quits) {
            // Back on the menu, which answers again.
            EXPECT_TRUE(world().Find("Menu")->activeSelf());
            EXPECT_FALSE(world().Find("NewGameConfirm")->GetComponent<game::Popup>()->IsDisplaying());
        }
    }
    // The quit case runs last and leaves its request set; clearing it keeps it from later tests.
    engine::Application::Reset();
}

TEST_F(TitleTest, AScoreOnTheManagerAsksForANameWhenTheTableOpens) {
    EnterTitle(true, true);
    StepSeconds(6);
    // Set before the table opens, because opening is the moment at which the table asks for a
    // name.
    Manager().score = 42;
    Press("Highscores");
    Step();
    auto* table = world().FindObjectOfType<game::Highscores>();
    ASSERT_TRUE(table->WaitingForName());
    // Lets the table fade in first, since its buttons take no presses while it is hidden.
    StepSeconds(1.1f);
    Press("AcceptName");
    Step();
    EXPECT_FALSE(table->WaitingForName());
    // No name is typed, so accepting stores "Player".
    EXPECT_EQ(table->highscores[0].name, "Player");
    EXPECT_EQ(table->highscores[0].score, 42);
}

TEST_F(TitleTest, TheStarsWaitAgainBeforeEachTwinkleAndTheCommunityPanelOpensWithTheTitle) {
    EnterTitle(true, true);
    auto group = [this](const char* name) { return world().Find(name)->GetComponent<engine::CanvasGroup>(); };
    engine::CanvasGroup* twinkle = group("Twinkle");
    engine::CanvasGroup* community = group("Community");
    const float T = menu->TotalSplashDuration();
    // One full cycle: the wait T, the fade in, the hold and the fade out.
    const float cycle = T + menu->starsFadeInTime + menu->starsFadeDelay + menu->starsFadeOutTime;
    EXPECT_FALSE(community->interactable);
    // Lands 0.1 s into the hold at full brightness, so starsFadeDelay has to be longer than that
    // margin.
    StepSeconds(T + menu->starsFadeInTime + 0.1f);
    EXPECT_NEAR(twinkle->alpha, menu->starsMaxAlpha, 1e-3f);
    EXPECT_TRUE(community->interactable) << "it came in with the title";
    // Brings the clock to cycle + T/2 + 0.1 s, about the middle of the second wait.
    StepSeconds(cycle - T - menu->starsFadeInTime + T / 2);
    EXPECT_NEAR(twinkle->alpha, menu->starsMinAlpha, 1e-3f) << "the second cycle waits T first";
    // Now at cycle + T + starsFadeInTime + 0.1 s, the same point of the second cycle as the first
    // check.
    StepSeconds(T / 2 + menu->starsFadeInTime);
    EXPECT_NEAR(twinkle->alpha, menu->starsMaxAlpha, 1e-3f);
}

TEST_F(TitleTest, HiddenHighScoresCatchNoPresses) {
    EnterTitle(true, true);
    StepSeconds(6);
    // With the table open this button leads to the camp, so a press that got through would appear
    // in loaded.
    Press("Replay");  // invisible while the table is hidden
    StepSeconds(3);
    EXPECT_EQ(Active(), game::TitleSceneName);
    EXPECT_TRUE(loaded.empty());
}

}  // namespace
