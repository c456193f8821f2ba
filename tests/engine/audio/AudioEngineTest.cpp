/*
 * Checks the audio engine without a sound device, through the recorder that logs calls and the
 * count of live instances. Events must be registered before they can be played; handles are copies
 * that refer to one shared instance, which lives until it is both released and stopped. Volume,
 * pause and stop also reach instances through the bus that their event path places them on. Time
 * moves only by stepping the world, which ends fades and one-shots and updates emitters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEventEmitter.h"
#include "engine/audio/AudioSynth.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AudioEngineTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        AudioEngine::RegisterEvent("event:/SFX/Active/Hit");
        AudioEngine::RegisterEvent("event:/Music/CaveTheme");
        AudioEngine::RegisterEvent("event:/SFX/ItemPop");
    }
    AudioRecorder& rec() { return AudioEngine::Recorder(); }
};

TEST_F(AudioEngineTest, MissingOrEmptyEventGivesAnInertInstanceAndOneWarning) {
    for (const char* path : {"event:/SFX/Nope", ""}) {
        // Cleared for each path, so that both the unknown and the empty one must give their own
        // single warning for three uses.
        log().Clear();
        EventInstance a = AudioEngine::CreateInstance(EventReference(path));
        EventInstance b = AudioEngine::CreateInstance(EventReference(path));
        AudioEngine::PlayOneShot(EventReference(path));
        EXPECT_EQ(log().Count(LogLevel::Warning), 1u) << "path '" << path << "'\n" << log().Dump();
        // Cleared after creation, so anything recorded from here on would come from calls on the
        // inert handles.
        rec().Clear();
        for (EventInstance i : {a, b}) {
            EXPECT_FALSE(i.isValid());
            i.start();
            i.setParameterByName("x", 1);
            i.setTimelinePosition(100);
            i.stop(StopMode::Immediate);
            i.release();
            EXPECT_EQ(i.getPlaybackState(), PlaybackState::Stopped);
        }
        EXPECT_TRUE(rec().Calls().empty());
    }
}

TEST_F(AudioEngineTest, ReleasedInstanceIgnoresCallsAndIsFreedOnceStopped) {
    EventInstance music = AudioEngine::CreateInstance("event:/Music/CaveTheme");
    music.start();
    EventInstance copy = music;
    music.release();
    // Releasing through one handle makes its copies invalid too, since they refer to the same
    // instance.
    EXPECT_FALSE(copy.isValid());
    size_t before = rec().Calls().size();
    copy.setParameterByName("GameState", 1);
    copy.stop(StopMode::Immediate);
    EXPECT_EQ(rec().Calls().size(), before);
    // A released loop plays on (until its bus stops it), then goes.
    Step(10);
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 1u);
    // The bus can still stop the loop though no valid handle is left; stopping it is what finally
    // frees it.
    AudioEngine::GetBus("bus:/").stopAllEvents(StopMode::Immediate);
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 0u);

    EventInstance stopped = AudioEngine::CreateInstance("event:/SFX/ItemPop");
    stopped.release();  // never started: freed at once
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 0u);
}

TEST_F(AudioEngineTest, StopFadesOutOrStopsAtOnce) {
    EventInstance a = AudioEngine::CreateInstance("event:/Music/CaveTheme");
    EventInstance b = AudioEngine::CreateInstance("event:/Music/CaveTheme");
    a.start();
    b.start();
    a.stop(StopMode::AllowFadeout);
    b.stop(StopMode::Immediate);
    EXPECT_EQ(a.getPlaybackState(), PlaybackState::Stopping);
    EXPECT_EQ(b.getPlaybackState(), PlaybackState::Stopped);
    // Halfway through the fade the gain lies strictly between silence and full. Another full fade
    // time makes 1.5 in all, well past the end.
    StepSeconds(AudioEngine::kFadeOutSeconds / 2);
    EXPECT_GT(AudioEngine::EffectiveGain(a), 0.0f);
    EXPECT_LT(AudioEngine::EffectiveGain(a), 1.0f);
    StepSeconds(AudioEngine::kFadeOutSeconds);
    EXPECT_EQ(a.getPlaybackState(), PlaybackState::Stopped);
    // A stopped instance can start again.
    a.start();
    // Starting again plays from the beginning, not from where the fade left off.
    EXPECT_EQ(a.getPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(a.getTimelinePosition(), 0);
}

TEST_F(AudioEngineTest, OneShotEndsByItselfAndIsRecordedOnce) {
    AudioEngine::PlayOneShot("event:/SFX/ItemPop", {1, 2, 3});
    EXPECT_EQ(rec().Count("oneShot", "event:/SFX/ItemPop"), 1u);
    // A one-shot is recorded under its own name and not as a create, so counting creates finds
    // only instances made by hand or by emitters.
    EXPECT_EQ(rec().Count("create"), 0u);
    EXPECT_EQ(rec().Last("oneShot")->position, (Vector3{1, 2, 3}));
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 1u);
    // The extra 0.05 s carries the clock past the end of the event, not just up to it.
    StepSeconds(AudioEngine::GetEventDescription("event:/SFX/ItemPop")->length + 0.05f);
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 0u);
}

TEST_F(AudioEngineTest, EventsPlayOnTheDeepestBusOfTheirFolder) {
    // A bus exists once it has been asked for. Until bus:/SFX/Active is, the Hit event falls back
    // to its nearest existing parent, bus:/SFX, and events with no bus of their own go to the
    // master.
    AudioEngine::GetBus("bus:/SFX");
    struct Case { const char* event; const char* bus; };
    for (Case c : {Case{"event:/SFX/Active/Hit", "bus:/SFX"}, Case{"event:/Music/CaveTheme", "bus:/"}, Case{"event:/Pop", "bus:/"}})
        EXPECT_EQ(AudioEngine::BusPathOfEvent(c.event), c.bus) << c.event;
    AudioEngine::GetBus("bus:/SFX/Active");
    EXPECT_EQ(AudioEngine::BusPathOfEvent("event:/SFX/Active/Hit"), "bus:/SFX/Active");
    // A path needs the bus:/ prefix and may not end in a slash, except for the master bus itself.
    EXPECT_FALSE(AudioEngine::GetBus("SFX").isValid());
    EXPECT_FALSE(AudioEngine::GetBus("bus:/SFX/").isValid());
}

TEST_F(AudioEngineTest, BusVolumesMultiplyAndPauseReachesChildBusesOnly) {
    Bus master = AudioEngine::GetBus("bus:/"), sfx = AudioEngine::GetBus("bus:/SFX"),
        active = AudioEngine::GetBus("bus:/SFX/Active"), music = AudioEngine::GetBus("bus:/Music");
    EventInstance hit = AudioEngine::CreateInstance("event:/SFX/Active/Hit");
    EventInstance theme = AudioEngine::CreateInstance("event:/Music/CaveTheme");
    hit.start();
    theme.start();
    master.setVolume(0.5f);
    sfx.setVolume(2.0f);
    active.setVolume(0.25f);
    music.setVolume(0);
    // 0.5 * 2.0 * 0.25 = 0.25 along master, SFX and Active. The 2.0 is not cut to 1, which would
    // give 0.125. The theme gets 0.5 * 0 = 0.
    EXPECT_FLOAT_EQ(AudioEngine::EffectiveGain(hit), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::EffectiveGain(theme), 0.0f);
    sfx.setPaused(true);
    EXPECT_TRUE(AudioEngine::EffectivelyPaused(hit));
    EXPECT_FALSE(AudioEngine::EffectivelyPaused(theme));
    // A paused one-shot does not run out.
    StepSeconds(2);
    EXPECT_EQ(hit.getPlaybackState(), PlaybackState::Playing);
    sfx.setPaused(false);
    // The same two seconds that changed nothing under pause are now enough to finish the event.
    StepSeconds(2);
    EXPECT_EQ(hit.getPlaybackState(), PlaybackState::Stopped);
}

TEST_F(AudioEngineTest, EmitterReusesItsInstanceFollowsItsObjectAndCleansUp) {
    auto* go = GameObject::Create("Torch");
    auto* e = go->AddComponent<AudioEventEmitter>();
    AudioEngine::RegisterEvent("event:/SFX/TorchLoop");
    e->eventReference = "event:/SFX/TorchLoop";
    e->overrideAttenuation = true;
    e->overrideMinDistance = 5;
    e->overrideMaxDistance = 20;
    e->Play();
    EventInstance first = e->instance();
    e->Play();
    // A second Play starts the same instance again: one create, two starts. A new instance for
    // each Play would pile up live loops.
    EXPECT_EQ(e->instance(), first);
    EXPECT_EQ(rec().Count("create"), 1u);
    EXPECT_EQ(rec().Count("start"), 2u);
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 1u);

    go->transform()->SetPosition({12.5f, 0, 0});
    // The emitter passes its object's position on during a step, so the sound lags a move until
    // then.
    Step();
    EXPECT_EQ(first.get3DPosition(), (Vector3{12.5f, 0, 0}));
    // Attenuation: full within 5, linear to silence at 20.
    AudioEngine::SetListenerPosition({0, 0, 0});
    // (20 - 12.5) / (20 - 5) = 0.5, using the emitter's override distances.
    EXPECT_FLOAT_EQ(AudioEngine::EffectiveGain(first), 0.5f);

    Destroy(go);
    Step();
    // The emitter must stop its loop as well as release it, because a released loop plays on.
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 0u);
}

// The path alone decides the description and the voice here; none of these events is registered
// first. An event that does not loop needs a length above 0, or it would have no sound to play.
TEST_F(AudioEngineTest, SynthesisedEventsLoopOrEndByTheirNames) {
    struct Case { const char* path; bool loop; };
    for (Case c : {Case{"event:/Music/Camp", true}, Case{"event:/Ambience/Cave", true}, Case{"event:/GameStatus", true},
                   Case{"event:/SFX/Timer/Ticking", true}, Case{"event:/SFX/Explosion", false}, Case{"event:/UI/WoodButtonIn", false}}) {
        EventDescription d = DescribeEvent(c.path);
        EXPECT_EQ(d.loop, c.loop) << c.path;
        if (!c.loop) {
            EXPECT_GT(d.length, 0.0f) << c.path;
        }
        // Every voice renders finite samples.
        SynthVoice v(PatchForEvent(c.path), 8000);
        // A single NaN or infinity would spoil whatever is mixed with it, so the test stops at the
        // first one.
        for (int i = 0; i < 4000; ++i) ASSERT_TRUE(std::isfinite(v.Next(1.0f))) << c.path;
    }
}

TEST_F(AudioEngineTest, NoAudioDeviceFallsBackToTheRecorder) {
    // SDL reads this variable when audio starts, so an unknown driver name makes opening fail even
    // on a machine with sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioEngine::UseSdlDevice());
    // Unset before the checks, so that later tests in the process do not inherit the bad driver.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Sound is off: no audio device"));
    EXPECT_FALSE(AudioEngine::HasMixer());
    AudioEngine::PlayOneShot("event:/SFX/ItemPop");
    EXPECT_EQ(rec().Count("oneShot"), 1u);
}

}  // namespace
