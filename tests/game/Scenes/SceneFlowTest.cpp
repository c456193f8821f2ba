// Scene flow: run ends, camp entry, the persistent managers and frame pacing.
#include <gtest/gtest.h>

#include <functional>

#include "FlowFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/Saving/GameData.h"
#include "game/Events/GameEvent.h"
#include "game/Tiles/TileVoidEntrance.h"
#include "game/UI/Transition.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "game/UI/Highscores.h"
#include "game/UI/StartScreen.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"

using game::GameManager;

namespace {

// Drives the real scenes through a run's end, the camp's intro and a restart, and checks what the
// game manager leaves behind. A typical test loads a scene at once with LoadSceneNow, steps a few
// frames, acts through the manager and then steps until the expected scene is active. The base
// fixture's load log tells how often a scene arrived, so tests that count loads clear it just
// before they act. Ingame, OnGameOver and the time scale are static and outlive a single scene
// load, which is why the order of setup and action matters.
class SceneFlowTest : public flow_test::FlowFixture {
protected:
    // A failed ASSERT in a helper returns from the helper alone: the failure is recorded, but the
    // calling test carries on.
    void EnterCave() {
        world().LoadSceneNow(game::CaveSceneName);
        Step(3);
        ASSERT_TRUE(GameManager::Ingame);
    }
    game::GameData& Data() { return *engine::AssetRegistry::Get().Find<game::GameData>("GameData"); }
};

// One way to end a run: `end` makes two calls in the same frame, and `arrivesIn` is the
// destination of whichever came first.
struct RunEndCase {
    const char* name;
    std::function<void(GameManager&)> end;
    const char* arrivesIn;
};

TEST_F(SceneFlowTest, ARunEndsOnceWhateverEndsItAndTimeStaysFrozenUntilTheSceneHasLoaded) {
    // The first call decides the destination: EndGame followed by TriggerEnding goes to the camp,
    // the reverse order to the ending scene.
    const RunEndCase cases[] = {
        {"countdown twice", [](GameManager& g) { g.EndGame(); g.EndGame(); }, game::CampSceneName},
        {"game over, then the void entrance", [](GameManager& g) { g.EndGame(); g.TriggerEnding(); }, game::CampSceneName},
        {"frozen death, then a plain one", [](GameManager& g) { g.EndGameIce(); g.EndGame(); }, game::CampSceneName},
        {"void entrance, then game over", [](GameManager& g) { g.TriggerEnding(); g.EndGame(); }, game::EndingSceneName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the cave is loaded again to get a running game before the
        // next ending.
        EnterCave();
        int overs = 0;
        auto sub = GameManager::OnGameOver.Subscribe([&] { ++overs; });
        // Cleared after the cave has loaded, so the counts below cover just the loads caused by
        // ending the run.
        loaded.clear();
        c.end(Manager());
        EXPECT_EQ(overs, 1);
        EXPECT_FALSE(GameManager::Ingame);
        // The freeze is in place as soon as the call returns. StepUntilScene counts frames of
        // kFrame rather than scaled time, so its limit still runs out while the scale is 0.
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        ASSERT_TRUE(StepUntilScene(c.arrivesIn, 20));
        if (std::string(c.arrivesIn) == game::CampSceneName) {
            // The closing steps come one frame after the load.
            EXPECT_EQ(engine::Time::timeScale, 0.0f);
            Step(2);
        }
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        // Thirty more frames give a second load, left over from the second call, time to show up
        // in the log.
        Step(30);
        EXPECT_EQ(Loads(c.arrivesIn), 1u) << "one load per run end";
        // The sum catches a load of the other destination too: camp 1 and ending 0, or the
        // reverse, passes, while 1 and 1 fails.
        EXPECT_EQ(Loads(game::CampSceneName) + Loads(game::EndingSceneName), 1u);
    }
}

TEST_F(SceneFlowTest, EnteringTheCampPlaysTheIntroOnlyOnANewGame) {
    for (bool seen : {true, false}) {
        SCOPED_TRACE(seen ? "intro seen" : "new game");
        // The camp is loaded first to get a manager, which survives into the title. Leaving for
        // the title makes the later arrival a real scene change; otherwise the camp would already
        // be active and StepUntilScene would return at once.
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
        world().LoadScene(game::TitleSceneName);
        Step(2);
        // The flag is set right before the call that reads it, so nothing in the two loads above
        // can change it.
        Data().storyStates.hasSeenIntro->SetValue(seen);
        loaded.clear();
        Manager().TryEnterCamp();
        ASSERT_TRUE(StepUntilScene(game::CampSceneName, 20) && Loads(game::CampSceneName) == 1u);
        if (seen) EXPECT_EQ(Loads(game::IntroVoidSceneName), 0u);
        else EXPECT_EQ(loaded, (std::vector<std::string>{game::IntroVoidSceneName, game::IntroOfficeSceneName, game::CampSceneName}));
        // True in both rounds: it was set beforehand in the first, and playing the intro sets it
        // in the second.
        EXPECT_TRUE(Data().storyStates.hasSeenIntro->Value());
        Step(60);
        EXPECT_LT(Manager().TransitionEffect()->BlackAlpha(), 0.01f) << "the camp is uncovered";
    }
}

TEST_F(SceneFlowTest, ALaterManagerCopyRemovesItselfAndTheFirstKeepsItsOverlay) {
    world().LoadSceneNow(game::CampSceneName);
    Step();
    GameManager* first = GameManager::Instance();
    game::Transition* overlay = first->TransitionEffect();
    world().LoadScene(game::CaveSceneName);
    Step(3);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->TransitionEffect(), overlay);
    // Inactive objects are included, so a second manager that was merely switched off would still
    // be counted and fail the test.
    EXPECT_EQ(world().FindObjectsOfType<GameManager>(true).size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<game::Transition>(true).size(), 1u);
}

TEST_F(SceneFlowTest, FrameTargetFollowsTheScreenUpToTheModesCap) {
    struct Case { double hz; bool performance; int target; };
    // The target is the refresh rate rounded to a whole number and limited to 90, or to 60 in
    // performance mode. So 59.94 gives 60, 50 stays 50 in both modes, and an unknown rate of 0
    // falls back to the cap itself.
    const Case cases[] = {{120, false, 90}, {120, true, 60}, {50, false, 50}, {50, true, 50},
                          {59.94, false, 60}, {0, false, 90}, {0, true, 60}};
    for (auto c : cases)
        EXPECT_EQ(GameManager::TargetFrameRate(c.hz, c.performance), c.target) << c.hz << " Hz, performance " << c.performance;
    world().LoadSceneNow(game::CampSceneName);
    // The live path after the static calculation: 144 Hz is above the normal cap, so one frame
    // later the application's target has to be 90.
    engine::Application::SetRefreshRate(144);
    Step();
    EXPECT_EQ(engine::Application::targetFrameRate, 90);
    EXPECT_EQ(engine::Application::vSyncCount, 0);
}

TEST_F(SceneFlowTest, ForcedHiddenCursorIgnoresWishesUntilTheForceIsLifted) {
    world().LoadSceneNow(game::CampSceneName);
    Step();
    Manager().ForceDisableCursor(true);
    Manager().ToggleCursor(true);
    EXPECT_FALSE(engine::Screen::cursorVisible);
    // Lifting the force shows the cursor without another ToggleCursor call, so the wish made while
    // it was forced off still counts.
    Manager().ForceDisableCursor(false);
    EXPECT_TRUE(engine::Screen::cursorVisible);
    Manager().ToggleCursor(false);
    EXPECT_FALSE(engine::Screen::cursorVisible);
}

TEST_F(SceneFlowTest, AnUnknownSceneReferenceStopsTheGameAtStart) {
    world().LoadSceneNow(game::CampSceneName);
    // Changed between the load and the first frame, because the scene names are checked when the
    // manager starts.
    Manager().endingScene = "NoSuchScene";
    Step();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "NoSuchScene"));
}

TEST_F(SceneFlowTest, ACampLoadThatCannotStartRunsNoArrivalStep) {
    EnterCave();
    Manager().EndGame();
    // Set after EndGame, which shows that the camp's name is read when its load begins and not
    // when the run ends. The run is over by then, but the cave stays active and time stays frozen.
    Manager().mainScene = "Missing";
    Step(static_cast<int>(5 / kFrame));
    EXPECT_EQ(Active(), game::CaveSceneName);
    EXPECT_EQ(engine::Time::timeScale, 0.0f) << "no closing steps without a camp";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Missing"));
}

TEST_F(SceneFlowTest, ReturningWithoutGameOverClearsTheRun) {
    EnterCave();
    int overs = 0;
    auto sub = GameManager::OnGameOver.Subscribe([&] { ++overs; });
    // This way back clears Ingame at once, just as a game over does, but raises no OnGameOver.
    Manager().ReturnToMain({});
    EXPECT_FALSE(GameManager::Ingame);
    ASSERT_TRUE(StepUntilScene(game::CampSceneName));
    EXPECT_EQ(overs, 0);
}

TEST_F(SceneFlowTest, TheVoidEntranceEndsTheRunWhenEnteredNotWhenOpened) {
    EnterCave();
    engine::AssetRegistry::Get().Find<game::GameEvent>("OnVoidEntranceOpened")->Raise();
    Step(5);
    EXPECT_TRUE(GameManager::Ingame) << "opening it only opens it";
    // The hook is a static callable, checked before it is called. Calling it directly stands for
    // entering the entrance, so the test needs no entrance tile.
    ASSERT_TRUE(game::TileVoidEntrance::triggerEnding);
    game::TileVoidEntrance::triggerEnding();
    EXPECT_FALSE(GameManager::Ingame);
    EXPECT_TRUE(StepUntilScene(game::EndingSceneName, 10));
}

// A run's score is the floor it reached. The title comes only at the next
// start, so the score waits in the preferences for the title's table, which
// offers it once.
TEST_F(SceneFlowTest, ARunsScoreIsTheFloorItReachedAndWaitsForTheNextTitle) {
    EnterCave();
    engine::AssetRegistry::Get().Find<game::IntVariable>("FloorNumber")->SetValue(6);
    Manager().EndGame();
    // A later floor number and a second ending must not touch the score taken at the first one, so
    // it stays 6 rather than 9.
    engine::AssetRegistry::Get().Find<game::IntVariable>("FloorNumber")->SetValue(9);
    Manager().EndGameIce();  // the run is already over
    EXPECT_EQ(Manager().score, 6);
    // Preferences are written in the background. The writes have to finish before the restart
    // below can read them.
    engine::Prefs::WaitForBackgroundWrites();
    ASSERT_TRUE(StepUntilScene(game::CampSceneName, 20));
    Step(3);

    // The next start: a new manager reads what was kept.
    engine::Destroy(Manager().gameObject());
    // The step lets the destroyed manager go before the boot scene brings a new one, which would
    // otherwise count as a later copy and remove itself.
    Step();
    engine::Prefs::Reset();
    world().LoadSceneNow(game::BootSceneName);
    ASSERT_TRUE(StepUntilScene(game::TitleSceneName, 10));
    EXPECT_EQ(Manager().score, 6);
    auto* start = world().FindObjectOfType<game::StartScreen>();
    ASSERT_NE(start, nullptr);
    // Showing the table moves the score over: the table holds 6 and waits for a name, while the
    // manager's score and the stored key are cleared.
    start->ShowHighscores();
    EXPECT_TRUE(start->highscores->WaitingForName());
    EXPECT_EQ(start->highscores->tempScore, 6.0f);
    EXPECT_EQ(Manager().score, 0) << "offered once";
    EXPECT_FALSE(engine::Prefs::HasKey(GameManager::RunScoreKey));
}

TEST_F(SceneFlowTest, AKeptRunScoreThatIsNoWholeNumberIsDropped) {
    struct Case { const char* kept; int score; bool warned; };
    // A number followed by text is refused as a whole, not read as 7, and a negative number is
    // refused as well. A null entry means no key at all, which gives 0 without a warning.
    const Case cases[] = {{"12", 12, false}, {"lots", 0, true}, {"-3", 0, true}, {"7 floors", 0, true}, {nullptr, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept ? c.kept : "none");
        if (c.kept) engine::Prefs::SetString(GameManager::RunScoreKey, c.kept);
        else engine::Prefs::DeleteKey(GameManager::RunScoreKey);
        log().Clear();
        auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Read with no step in between, so the kept score has to be loaded while the component is
        // being added.
        EXPECT_EQ(gm->score, c.score);
        EXPECT_EQ(log().Contains(engine::LogLevel::Warning, "is not a whole number of floors"), c.warned);
        // The key stays for the valid 12, still waiting for the title, and is deleted for the
        // refused texts.
        EXPECT_EQ(engine::Prefs::HasKey(GameManager::RunScoreKey), c.score > 0);
        // Without this the next round's manager would be a later copy beside a living first one.
        engine::Destroy(gm->gameObject());
        Step();
    }
}

}  // namespace
