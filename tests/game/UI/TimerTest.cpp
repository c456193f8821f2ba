/*
 * Drives the floor countdown frame by frame and checks its label, tick lengths, pause reasons,
 * low-time sound and added time, then the validation of its settings. Make builds a configured
 * countdown under a shared canvas and runs its first frame; Seconds then advances the world, and
 * the tests read the countdown's fields, the labels and the audio parameter. The ticking sound and
 * the level variant are static and outlive a single countdown, so tests that build several in a
 * row destroy the old one or reset the variant between cases. Frame counts matter throughout,
 * because the frame spent in Make already belongs to the first tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Managers/FloorLoopSettings.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/LevelManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/UI/Timer.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

using namespace engine;
using game::Timer;

namespace {

class TimerTest : public testing_support::TestWorld {
protected:
    AssetRegistry& assets = AssetRegistry::Get();
    game::IntVariable* deaths = assets.Create<game::IntVariable>("Deaths");
    game::BoolVariable* hurt = assets.Create<game::BoolVariable>("Hurt");
    game::AudioEventSO* tickSound = assets.Create<game::AudioEventSO>("Ticking");
    GameObject* root = nullptr;
    Text* label = nullptr;
    Text* addLabel = nullptr;
    CanvasGroup* group = nullptr;
    int gameOvers = 0;
    // Declared after gameOvers, so it is destroyed before the counter that its handler writes
    // through the captured this.
    Subscription gameOver;

    TimerTest() {
        tickSound->eventReference = "event:/SFX/Timer/Ticking";
        // The path has to match the eventReference above, which is how the countdown's sound asset
        // names the event it plays.
        AudioEngine::RegisterEvent("event:/SFX/Timer/Ticking");
        root = GameObject::Create("HUD");
        root->AddComponent<Canvas>();
        gameOver = game::GameManager::OnGameOver.Subscribe([this] { ++gameOvers; });
    }

    Text* Label(const char* name) {
        GameObject* go = GameObject::Create(name, root->transform());
        RectTransform::Ensure(go);
        return go->AddComponent<Text>();
    }

    // A countdown with the content, changed by `setup` before it starts.
    Timer* Make(const std::function<void(Timer&)>& setup = {}) {
        // Awake is held back until EndDeferAwake, so the countdown first wakes with its labels,
        // variables and times in place. Adding the component outside this pair would let it wake
        // with null fields.
        world().BeginDeferAwake();
        GameObject* go = GameObject::Create("Timer", root->transform());
        RectTransform::Ensure(go);
        group = go->AddComponent<CanvasGroup>();
        auto* t = go->AddComponent<Timer>();
        label = Label("Time");
        addLabel = Label("Added");
        t->timerText = label;
        t->timerCanvas = group;
        t->timerAddText = addLabel;
        t->deathCount = deaths;
        t->hasPlayerTakenDamage = hurt;
        t->tickingSound = tickSound;
        t->maxTime = 180;
        t->newFloorTime = 30;
        t->lowTimeThreshold = 10;
        t->extendedPeriod = 10;
        // Tick length in seconds at the start and at the end of the stretch: 1 with extendedPeriod
        // seconds left, 1.5 at zero.
        t->extendedMultiplier = {1, 1.5f};
        t->textColors = {{1, 0, 0, 1}, {1, 1, 1, 1}};
        // Runs after the defaults and before Awake, so a test can override one value and still
        // have it seen at startup.
        if (setup) setup(*t);
        world().EndDeferAwake();
        Step();  // Start
        return t;
    }
    // Turns seconds into whole frames at 64 per second, so 0.5 becomes 32 steps. Rounding keeps a
    // product just under a whole number from losing a frame.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s * 64))); }
    float Pressure() { return AudioEngine::GetGlobalParameter("time_pressure"); }
    // The event is a static of Timer, so this answers for whichever countdown holds the sound now.
    // Validity is tested first, and the playback state is asked only of a valid instance.
    bool SoundPlaying() {
        return Timer::tickingEvent.isValid() &&
               Timer::tickingEvent.getPlaybackState() == PlaybackState::Playing;
    }
};

TEST_F(TimerTest, CountsWholeSecondsAndEndsOneTickAfterZero) {
    // A negative extendedPeriod switches the stretching off, so every tick lasts one second and
    // whole seconds can be counted.
    auto* t = Make([](Timer& t) { t.maxTime = 10; t.lowTimeThreshold = 3; t.extendedPeriod = -1; });
    EXPECT_EQ(label->text, "00:10");
    Seconds(1);
    EXPECT_EQ(label->text, "00:09");
    Seconds(9);
    EXPECT_EQ(label->text, "00:00");
    EXPECT_EQ(deaths->Value(), 0);
    EXPECT_EQ(gameOvers, 0);
    // Zero is still a running second. The run ends on the tick that takes time to -1, while the
    // label stays at 00:00 instead of showing a negative number.
    Seconds(1);
    EXPECT_EQ(label->text, "00:00");
    EXPECT_EQ(t->time, -1);
    EXPECT_EQ(deaths->Value(), 1);
    Seconds(3);
    EXPECT_EQ(deaths->Value(), 1) << "the run ends once";
}

TEST_F(TimerTest, LabelReadsMinutesAndSecondsAndReddensAsTimeRunsOut) {
    struct Case { int maxTime, time; const char* text; float green; };
    // The colour blends from red to white by time / maxTime, so green and blue follow the share of
    // time left: 75 of 180 gives about 0.417. A maxTime of 0 must give plain red, not a division
    // by zero.
    for (Case c : {Case{180, 75, "01:15", 75.0f / 180}, Case{180, 180, "03:00", 1}, Case{180, 5, "00:05", 5.0f / 180},
                   Case{0, 0, "00:00", 0}}) {
        // With newFloorTime at 0, AddTime leaves the time set below unchanged and serves only to
        // refresh the label.
        auto* t = Make([&](Timer& t) { t.maxTime = c.maxTime; t.newFloorTime = 0; });
        t->time = c.time;
        t->AddTime();  // redraws
        SCOPED_TRACE(c.text);
        EXPECT_EQ(label->text, c.text);
        EXPECT_FLOAT_EQ(label->color.r, 1);
        EXPECT_NEAR(label->color.g, c.green, 1e-5f);
        Destroy(t->gameObject());
        Step();
    }
}

TEST_F(TimerTest, TicksLengthenOverTheLastStretchAndNeverDivideByZero) {
    struct Case { float period; int time; float length; };
    // Inside the stretch the length is 1 + 0.5 * (1 - time / period): 5 of 10 seconds left gives
    // 1.25. At or above the period it stays 1, and a period of zero or less also gives 1.
    for (Case c : {Case{10, 11, 1}, Case{10, 10, 1}, Case{10, 5, 1.25f}, Case{10, 0, 1.5f}, Case{0, 0, 1},
                   Case{0, 3, 1}, Case{-1, 0, 1}}) {
        auto* t = Make([&](Timer& t) { t.extendedPeriod = c.period; });
        t->time = c.time;
        EXPECT_FLOAT_EQ(t->TickLength(), c.length) << "period " << c.period << " time " << c.time;
        Destroy(t->gameObject());
        Step();
    }
}

TEST_F(TimerTest, TheLastTicksTakeTheirStretchedLength) {
    auto* t = Make([](Timer& t) { t.maxTime = 5; });
    // 5 -> 4 takes 1.25 s (halfway through a 10 s stretch), 4 -> 3 1.3 s.
    int frames = 1;  // the start's frame
    while (t->time == 5) { Step(); ++frames; }
    // 1.25 s at 64 frames per second is exactly 80 frames, counting the one already run in Make.
    EXPECT_EQ(frames, 80);
    frames = 0;
    while (t->time == 4) { Step(); ++frames; }
    // With 4 left the tick lasts 1 + 0.5 * 0.6 = 1.3 s, or 83.2 frames, so it falls on the 84th.
    EXPECT_EQ(frames, 84) << "the first frame at or past 1.3 s";
}

TEST_F(TimerTest, APauseDuringTheWaitHoldsTheTickUntilItEnds) {
    auto* t = Make([](Timer& t) { t.maxTime = 100; });
    // Half of the one-second tick has passed when the pause begins. The two paused seconds run
    // well past its due time, yet the time stays at 100 until the release.
    Seconds(0.5f);
    t->TogglePause(true);
    Seconds(2);
    EXPECT_EQ(t->time, 100);
    t->TogglePause(false);
    Step();
    EXPECT_EQ(t->time, 99) << "the held tick happens at once";
    // One frame short of a second: the next tick is timed from the held one, not from when it was
    // first due.
    Seconds(1 - TestWorld::kFrame);
    EXPECT_EQ(t->time, 99);
    Step();
    EXPECT_EQ(t->time, 98);
}

TEST_F(TimerTest, EachPauseReasonIsClearedOnlyByItsOwnRelease) {
    using Op = std::function<void(Timer&)>;
    Op complete = [](Timer& t) { t.CompleteLevel(); };
    Op start = [](Timer& t) { t.StartLevel(); };
    Op freeze = [](Timer& t) { t.OnGameFreeze(); };
    Op unfreeze = [](Timer& t) { t.OnGameUnfreeze(); };
    Op hold = [](Timer& t) { t.TogglePause(true); };
    Op release = [](Timer& t) { t.TogglePause(false); };
    Op special = [](Timer&) { game::LevelManager::LevelVariant = game::LevelManager::LevelVariants::Special; };
    Op plain = [](Timer&) { game::LevelManager::LevelVariant = game::LevelManager::LevelVariants::Default; };
    struct Case { const char* name; std::vector<Op> ops; bool paused; };
    // Floor, freeze and pause menu each hold the countdown on their own, and it runs only when
    // none of them does. The operations are applied in order with no frame between them.
    std::vector<Case> cases = {
        {"floor complete, next floor", {complete, start}, false},
        {"frozen across a floor start", {freeze, start}, true},
        {"frozen across a floor start, then thawed", {freeze, start, unfreeze}, false},
        {"unfreeze does not end the floor's pause", {complete, freeze, unfreeze}, true},
        {"unfreeze does not resume a special floor", {special, start, freeze, unfreeze}, true},
        {"the pause menu outlasts a thaw", {hold, freeze, unfreeze}, true},
        {"the pause menu outlasts a floor start", {hold, start}, true},
        {"the pause menu released", {hold, start, release}, false},
        {"special floor, then a plain one", {special, start, plain, complete, start}, false},
    };
    for (auto& c : cases) {
        // The variant is static and some cases leave it at Special, which would pause the floor
        // started in the next case.
        game::LevelManager::LevelVariant = game::LevelManager::LevelVariants::Default;
        auto* t = Make();
        for (auto& op : c.ops) op(*t);
        EXPECT_EQ(t->Paused(), c.paused) << c.name;
        Seconds(2);
        // Two running seconds take 180 to 178; a paused countdown must not lose even one.
        EXPECT_EQ(t->time, c.paused ? 180 : 178) << c.name;
        Destroy(t->gameObject());
        Step();
    }
}

TEST_F(TimerTest, SpecialFloorPausesHidesAndSilencesTheCountdown) {
    // Starting at 9, already under the threshold of 10, makes the sound begin with the first tick.
    auto* t = Make([](Timer& t) { t.maxTime = 9; t.extendedPeriod = -1; });
    Seconds(1);
    EXPECT_TRUE(t->ticking);
    EXPECT_TRUE(SoundPlaying());
    game::LevelManager::LevelVariant = game::LevelManager::LevelVariants::Special;
    t->StartLevel();
    EXPECT_FALSE(t->ticking);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // A thaw must not lift the special floor's own pause, so the time still reads 8 three seconds
    // later.
    t->OnGameUnfreeze();
    Seconds(3);
    EXPECT_EQ(t->time, 8);
    game::LevelManager::LevelVariant = game::LevelManager::LevelVariants::Default;
    t->StartLevel();
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(TimerTest, TickingStartsAtTheThresholdAndPressureRisesToZero) {
    auto* t = Make([](Timer& t) { t.maxTime = 11; t.extendedPeriod = -1; });
    Seconds(1);
    EXPECT_EQ(t->time, 10);
    EXPECT_TRUE(t->ticking);
    EXPECT_TRUE(SoundPlaying());
    // Pressure is (threshold - time) / threshold: 0 at 10 seconds left and 0.9 at 1.
    EXPECT_FLOAT_EQ(Pressure(), 0);
    Seconds(9);
    EXPECT_EQ(t->time, 1);
    EXPECT_FLOAT_EQ(Pressure(), 0.9f);
    // Time added lifts it above the threshold: the next tick stops the sound
    // and the pressure keeps its last value.
    t->AddTime();
    EXPECT_TRUE(t->ticking);
    Seconds(1);
    // One second left plus the 30 for a new floor makes 31, and the tick just run takes it to 30.
    EXPECT_EQ(t->time, 30);
    EXPECT_FALSE(t->ticking);
    EXPECT_FLOAT_EQ(Pressure(), 0.9f);
}

TEST_F(TimerTest, AZeroThresholdGivesFullPressureNotNaN) {
    // With threshold and period both 0, the pressure and tick length formulas would each divide by
    // zero on the tick that reaches 0.
    auto* t = Make([](Timer& t) { t.maxTime = 1; t.lowTimeThreshold = 0; t.extendedPeriod = 0; });
    Seconds(1);
    EXPECT_EQ(t->time, 0);
    EXPECT_TRUE(t->ticking);
    EXPECT_FLOAT_EQ(Pressure(), 1);
    EXPECT_TRUE(std::isfinite(label->color.g));
}

TEST_F(TimerTest, AddTimeSumsFloorPotionAndSweep) {
    auto* potion = assets.Create<game::PotionSO>("TimePotion");
    auto* skill = assets.Create<game::SkillSO>("Skill tacticalSweep");
    skill->skillId = "tacticalSweep";
    auto* db = assets.Create<game::SkillsDatabase>("Skills");
    // No field hands the database to the countdown, so the skill's state is reached through the
    // instance set here. The key in skillStates must equal skillId.
    db->MakeInstance();
    struct Case { const char* name; bool potion, potionFails, skill, hurt; int added; };
    // A floor gives 30, the potion's 10.7 counts as 10 and the sweep adds 2 unless the player was
    // hurt: 42 together. A potion whose lookup fails gives 5 instead, hence 35 and 37.
    for (Case c : {Case{"floor only", false, false, false, false, 30},
                   Case{"potion and sweep", true, false, true, false, 42},
                   Case{"sweep lost by damage", true, false, true, true, 40},
                   Case{"failing potion", true, true, false, false, 35},
                   Case{"failing potion and sweep", true, true, true, false, 37}}) {
        potion->tier = 1;
        potion->TimeRemaining = 100;
        // An empty table leaves tier 1 without a value, which makes the lookup fail and logs the
        // error checked below.
        potion->potionTierValues = c.potionFails ? std::vector<float>{} : std::vector<float>{0, 10.7f};
        db->skillStates = {{"tacticalSweep", c.skill}};
        hurt->value = c.hurt;
        auto* t = Make([&](Timer& t) {
            t.timePotion = c.potion ? potion : nullptr;
            t.tacticalSweepSkill = skill;
        });
        t->AddTime();
        // The sum goes past maxTime: added time is not capped at the starting 180.
        EXPECT_EQ(t->time, 180 + c.added) << c.name;
        EXPECT_EQ(addLabel->text, "+" + std::to_string(c.added)) << c.name;
        EXPECT_EQ(log().Contains(LogLevel::Error, "[Timer] PotionSO failed to provide value: "), c.potionFails)
            << c.name;
        // Without this the last case could pass on the error logged by the one before it.
        log().Clear();
        Destroy(t->gameObject());
        Step();
    }
}

TEST_F(TimerTest, TheTickingSoundBelongsToTheCountingCountdown) {
    auto* off = Make([](Timer& t) { t.disable = true; });
    EXPECT_FALSE(Timer::tickingEvent.isValid()) << "a disabled countdown makes no sound";
    EXPECT_FALSE(label->gameObject()->activeSelf());
    Destroy(off->gameObject());
    Make();
    // A copy of the handle, kept because the static is replaced when the next countdown starts and
    // the old sound could no longer be asked about.
    EventInstance first = Timer::tickingEvent;
    EXPECT_TRUE(first.isValid());
    // The first countdown is still alive here, so it is the new one's start that releases the
    // sound, not the old one's destruction.
    Make();
    EXPECT_FALSE(first.isValid()) << "a second countdown releases the first's sound";
    EXPECT_TRUE(Timer::tickingEvent.isValid());
}

TEST(FloorLoopSettingsTest, CountdownTimesMustBePositive) {
    struct Case { const char* field; std::function<void(game::FloorLoopSettings&)> set; };
    std::vector<Case> cases = {
        {"maxTime", [](auto& s) { s.maxTime = 0; }},
        {"lowTimeThreshold", [](auto& s) { s.lowTimeThreshold = 0; }},
        {"extendedPeriod", [](auto& s) { s.extendedPeriod = 0; }},
        {"extendedMultiplier", [](auto& s) { s.extendedMultiplier = {0, 1.5f}; }},
    };
    for (auto& c : cases) {
        game::FloorLoopSettings settings;
        ContentErrors fine;
        // Proves that the default settings pass, so an error after the change can come only from
        // the one field set to zero.
        settings.Validate(fine);
        EXPECT_TRUE(fine.Empty());
        c.set(settings);
        ContentErrors errors;
        settings.Validate(errors);
        EXPECT_FALSE(errors.Empty()) << c.field;
    }
}

}  // namespace
