// Cutscenes as data: timelines checked at load, played on game time, and the
// void, office and ending scenes played through and skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Achievements/AchievementDatabase.h"
#include "game/Cutscenes/CutsceneEnding.h"
#include "game/Cutscenes/CutscenePlayer.h"
#include "game/Cutscenes/CutsceneStartOffice.h"
#include "game/Cutscenes/CutsceneStartVoid.h"
#include "game/Cutscenes/CutsceneTimeline.h"
#include "game/Managers/GameManager.h"
#include "game/Saving/GameData.h"
#include "game/Scenes/GameScenes.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"
#include "game/Variables/BoolVariable.h"
#include "FlowFixture.h"

using game::CutsceneTimeline;

namespace {

using Op = CutsceneTimeline::Operation;
using Key = CutsceneTimeline::AlphaKey;

// Tests cutscene timelines from the bottom up: the alpha interpolation as a pure function, the
// validation that gathers content errors, and the player that turns elapsed game time into
// operation callbacks and image alpha. The later tests enter the void, office and ending scenes
// themselves, advance frames, and read back the recorded audio calls, the scenes loaded and the
// story flags. Those flags sit in a shared asset and the intro music in a static handle, so both
// outlive a scene. The scene fixture therefore resets the intro flag, the load list and the
// recorder before a test enters its scene.
class CutsceneTimelineTest : public testing_support::TestWorld {};

TEST_F(CutsceneTimelineTest, AlphaFollowsItsKeysAndHoldsBeyondThem) {
    // A key is a time and an alpha, blended linearly to the next one. Time 1.5 lies halfway from
    // (1, 0) to (2, 1) and gives 0.5; time 3 lies halfway from (2, 1) to (4, 0.5) and gives 0.75.
    std::vector<Key> keys{{1, 0}, {2, 1}, {4, 0.5f}};
    struct Case {
        float time, alpha;
    } cases[] = {{0, 0}, {1, 0}, {1.5f, 0.5f}, {2, 1}, {3, 0.75f}, {4, 0.5f}, {9, 0.5f}};
    // The fallback of -1 is no possible blend of these keys, so a result taken from it by mistake
    // would show at once.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CutsceneTimeline::AlphaAt(keys, c.time, -1), c.alpha) << c.time;
    EXPECT_FLOAT_EQ(CutsceneTimeline::AlphaAt({}, 3, 0.25f), 0.25f) << "no keys: the image keeps its alpha";
}

TEST_F(CutsceneTimelineTest, AnOperationTheCutsceneDoesNotKnowIsAContentError) {
    struct Case {
        const char* name;
        std::string cutscene;
        std::vector<Op> ops;
        std::vector<Key> black;
        const char* error;  // in the message; null: none
    } cases[] = {
        {"fine", "StartOffice", {{0.5f, "StartAmbience"}, {1, "Finish"}}, {{0, 1}, {1, 0}}, nullptr},
        {"unknown operation", "StartOffice", {{1, "NextScene"}}, {}, "does not know"},
        {"typo", "Ending", {{1, "finish"}}, {}, "does not know"},
        {"unknown cutscene", "Credits", {{1, "Finish"}}, {}, "unknown cutscene"},
        {"out of order", "Ending", {{2, "Finish"}, {1, "TriggerDust"}}, {}, "out of time order"},
        {"after the end", "Ending", {{3, "Finish"}}, {}, "after its end"},
        {"keys out of order", "Ending", {}, {{1, 0}, {0.5f, 1}}, "alpha keys out of time order"},
    };
    for (const Case& c : cases) {
        auto* t = engine::AssetRegistry::Get().Create<CutsceneTimeline>(std::string("Timeline ") + c.name);
        t->cutscene = c.cutscene;
        // With a length of two seconds, only the Finish at 3 lies past the end. The out-of-order
        // case has its Finish at exactly 2, so it must be reported for its order and not for its
        // time.
        t->duration = 2;
        t->operations = c.ops;
        t->black = c.black;
        engine::ContentErrors errors;
        t->Validate(errors);
        if (!c.error) {
            EXPECT_TRUE(errors.Empty()) << c.name;
            continue;
        }
        // Stops the test here, because the next line reads the front of the list, which an empty
        // list does not have.
        ASSERT_FALSE(errors.Empty()) << c.name;
        // Only the first error is compared, so the expected fault has to be the first one that
        // Validate reports.
        EXPECT_NE(errors.All().front().message.find(c.error), std::string::npos) << c.name << ": " << errors.All().front().message;
    }
}

TEST_F(CutsceneTimelineTest, ThePlayerRunsEachOperationOnceOnGameTimeAndSetsTheImages) {
    auto* t = engine::AssetRegistry::Get().Create<CutsceneTimeline>("Timeline");
    t->cutscene = "Ending";
    t->duration = 2;
    // The times cover the edges: an operation at 0 is due in the first frame, two at 0.5 must both
    // run in their listed order, and Finish at 2 is left for the pause and the stop to hold back.
    t->operations = {{0, "TriggerDust"}, {0.5f, "StopAmbience"}, {0.5f, "TriggerAchievement"}, {2, "Finish"}};
    t->black = {{0, 1}, {1, 0}};
    auto* go = engine::GameObject::Create("Cutscene");
    auto* black = go->AddComponent<engine::Image>();
    auto* player = go->AddComponent<game::CutscenePlayer>();
    player->timeline = t;
    player->black = black;
    std::vector<std::string> ran;
    player->onOperation = [&](const std::string& op) { ran.push_back(op); };
    Step();
    EXPECT_EQ(ran, std::vector<std::string>{"TriggerDust"});
    StepSeconds(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"TriggerDust", "StopAmbience", "TriggerAchievement"}));
    // Black fades from 1 to 0 over one second, so half a second leaves about 0.5. The tolerance
    // takes up the frame that was already stepped.
    EXPECT_NEAR(black->color.a, 0.5f, 0.05f);
    engine::Time::timeScale = 0;
    StepSeconds(3);
    EXPECT_EQ(ran.size(), 3u) << "game time stands still";
    // Time has to run again before Stop is tested, or the frozen clock alone would keep the count
    // at three.
    engine::Time::timeScale = 1;
    // Three more seconds would carry the timeline past its Finish at 2, so a count that stays at
    // three shows that Stop held it.
    player->Stop();
    StepSeconds(3);
    EXPECT_EQ(ran.size(), 3u) << "a stopped timeline runs nothing more";
}

// The real scenes, entered after the camp so the persistent managers exist.
class CutsceneSceneTest : public flow_test::FlowFixture {
protected:
    // The camp is left for the title again, so that a later load of the camp can only come from
    // the cutscene under test.
    void SetUp() override {
        world().LoadSceneNow(game::CampSceneName);
        Step(2);
        world().LoadSceneNow(game::TitleSceneName);
        Step(2);
        // Cleared after both loads above; otherwise the camp would already count as loaded once
        // and the tests that expect exactly one load would see two.
        loaded.clear();
        Data().storyStates.hasSeenIntro->SetValue(false);
        rec().Clear();
    }
    // The lookup is dereferenced directly, so the GameData asset has to be registered before this
    // is called.
    game::GameData& Data() { return *engine::AssetRegistry::Get().Find<game::GameData>("GameData"); }
    engine::AudioRecorder& rec() { return engine::AudioEngine::Recorder(); }
    // Loads the scene at once and gives it one frame to start before looking for the component.
    // Callers assert the result before they use it.
    template <class T>
    T* Enter(const char* scene) {
        world().LoadSceneNow(scene);
        Step();
        return world().FindObjectOfType<T>();
    }
    // True when the latest start of the path has no later stop. The two calls are compared by
    // address, which relies on the recorder keeping its calls in one block in the order they were
    // made. A path that was never started is not playing.
    bool Playing(const char* path) {
        const engine::AudioCall* start = rec().Last("start", path);
        const engine::AudioCall* stop = rec().Last("stop", path);
        return start && (!stop || &*stop < &*start);
    }
};

TEST_F(CutsceneSceneTest, TheIntroPlaysThroughWithItsMusicCarriedIntoTheOffice) {
    auto* voidScene = Enter<game::CutsceneStartVoid>(game::IntroVoidSceneName);
    ASSERT_NE(voidScene, nullptr);
    EXPECT_EQ(rec().Count("start", "event:/Music/Intro"), 1u);
    ASSERT_TRUE(StepUntilScene(game::IntroOfficeSceneName, 12));
    EXPECT_EQ(rec().Count("start", "event:/SFX/IntroExplosion"), 1u);
    // The handle is a static of the void scene's class, so the office can take over the same
    // playing music instead of starting it again.
    EXPECT_EQ(rec().Count("stop", "event:/Music/Intro"), 0u) << "the music plays on into the office";
    EXPECT_GE(rec().Count("release", "event:/SFX/IntroExplosion"), 1u) << "the explosion is let go with the void";
    ASSERT_TRUE(StepUntilScene(game::CampSceneName, 12));
    EXPECT_EQ(rec().Count("stop", "event:/Music/Intro"), 1u);
    EXPECT_TRUE(Data().storyStates.hasSeenIntro->Value());
    EXPECT_EQ(Loads(game::CampSceneName), 1u);
}

TEST_F(CutsceneSceneTest, SkippingTheVoidGoesStraightToTheCampInSilenceOnce) {
    auto* voidScene = Enter<game::CutsceneStartVoid>(game::IntroVoidSceneName);
    ASSERT_NE(voidScene, nullptr);
    StepSeconds(2);
    voidScene->Skip();
    // The repeats come before a frame has passed, so the first skip must take hold at once. The
    // load counts below would show a second trip to the camp or a detour through the office.
    voidScene->Skip();
    voidScene->NextScene();
    ASSERT_TRUE(StepUntilScene(game::CampSceneName, 6));
    EXPECT_EQ(Loads(game::IntroOfficeSceneName), 0u) << "skipping the void skips the office too";
    EXPECT_EQ(Loads(game::CampSceneName), 1u) << "the second skip does nothing";
    EXPECT_TRUE(Data().storyStates.hasSeenIntro->Value());
    // The explosion is cut off at once, while the music and the void's ambience are faded out.
    const engine::AudioCall* boom = rec().Last("stop", "event:/SFX/IntroExplosion");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->text, "immediate");
    EXPECT_EQ(rec().Last("stop", "event:/Music/Intro")->text, "fadeout");
    EXPECT_EQ(rec().Last("stop", "event:/Ambience/Void")->text, "fadeout");
    // The static handle outlives the scene, so it has to be given up here and not left pointing at
    // the stopped music.
    EXPECT_FALSE(game::CutsceneStartVoid::music.isValid());
}

TEST_F(CutsceneSceneTest, AShakeSettingOfZeroKeepsTheVoidStillAndANearSpiritStays) {
    auto* v = Enter<game::CutsceneStartVoid>(game::IntroVoidSceneName);
    ASSERT_NE(v, nullptr);
    game::GameSettings still;
    still.screenShake = 0;
    game::GameSettings* live = game::SettingsManager::Instance() ? game::SettingsManager::Instance()->GetSettings() : nullptr;
    // Both the manager's settings and the scene's own are set to zero, so the root stays still
    // whichever of the two is read.
    if (live) live->screenShake = 0;
    v->playerSettings = &still;
    engine::Vector3 rest = v->rootTransform->localPosition;
    v->OnCrackStart();
    StepSeconds(1);
    // The setting scales the movement only: the scene still counts as shaking while the root stays
    // where it was.
    EXPECT_TRUE(v->Shaking());
    EXPECT_EQ(v->rootTransform->localPosition, rest);
    if (live) live->screenShake = 1;
    // The setting changes in the middle of the shake and OnCrackStart is not called again, so the
    // value has to be read while the shake runs.
    still.screenShake = 1;
    StepSeconds(0.5f);
    EXPECT_NE(v->rootTransform->localPosition, rest) << "with shake on it moves";

    // One spirit sits on the point: it stays; another is drawn in.
    // (Both hang under the shaking root, so compare them in its space.)
    v->spirits[0]->SetPosition(v->suckPoint->position() + engine::Vector3{0.05f, 0, 0});
    engine::Vector3 near = v->spirits[0]->localPosition;
    engine::Vector3 far = v->spirits[1]->position();
    v->OnStartSuck();
    StepSeconds(1);
    EXPECT_EQ(v->spirits[0]->localPosition, near);
    // Only getting closer is asked for, since one second need not bring the spirit all the way to
    // the point.
    EXPECT_LT(engine::Vector3::Distance(v->spirits[1]->position(), v->suckPoint->position()),
              engine::Vector3::Distance(far, v->suckPoint->position()));
}

TEST_F(CutsceneSceneTest, TheEndingWatchedOrSkippedMarksItAndGrantsItsAchievementOnce) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        // The flag and the loads are reset for both passes, so the skipped pass cannot succeed on
        // what the watched one left behind.
        Data().storyStates.hasWatchedEnding->SetValue(false);
        loaded.clear();
        auto* ending = Enter<game::CutsceneEnding>(game::EndingSceneName);
        ASSERT_NE(ending, nullptr);
        EXPECT_TRUE(Playing("event:/Music/Ending"));
        if (skip) {
            StepSeconds(1);
            ending->Skip();
            // A Finish right after Skip is a second request to leave; the camp must still be
            // loaded just once.
            ending->Finish();
        }
        ASSERT_TRUE(StepUntilScene(game::CampSceneName, 14));
        EXPECT_EQ(Loads(game::CampSceneName), 1u);
        EXPECT_TRUE(Data().storyStates.hasWatchedEnding->Value());
        EXPECT_TRUE(Data().achievementDatabase->achievementStates["watchEnding"].unlocked);
        // The recorder keeps the calls of the earlier pass, which does no harm because Playing
        // looks only at the latest start and the latest stop.
        EXPECT_FALSE(Playing("event:/Music/Ending"));
        world().LoadSceneNow(game::TitleSceneName);
        Step(2);
    }
}

}  // namespace
