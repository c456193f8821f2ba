/*
 * Drives the audio manager through scene loads, pauses, settings changes and its own destruction,
 * then reads the outcome from engine buses, global parameters and the call recorder. The main
 * fixture loads two small sound libraries and builds the manager inside a "Boot" scene, so that
 * later scene loads run against a manager that has already started. Volumes reach the buses by two
 * routes: a source callback in the main fixture, and a game data record in the save test. The last
 * test uses the game's own content and the default manager instead. The manager is reached mainly
 * through static calls, so tests work with whichever instance is current.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "game/Audio/AmbienceParameterModifier.h"
#include "game/Audio/AudioEmitter.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioVolumeSettings.h"
#include "game/Audio/VolumeSlider.h"
#include "support/TestWorld.h"

using namespace engine;
using game::AudioManager;

namespace {

// The two libraries share no event here; the name clash on "Pop" is made in SetUp. Camp and Cave
// ambiences belong to neither library, since the manager gets them through its scene list and not
// by name.
const char* kSounds = R"([
  {"type": "AudioEventSO", "name": "GameStatus", "eventReference": "event:/GameStatus"},
  {"type": "AudioEventSO", "name": "CampAmbience", "eventReference": "event:/Ambience/Camp"},
  {"type": "AudioEventSO", "name": "CaveAmbience", "eventReference": "event:/Ambience/Cave"},
  {"type": "AudioEventSO", "name": "Pop", "eventReference": "event:/SFX/ItemPop"},
  {"type": "AudioEventSO", "name": "PopLoud", "eventReference": "event:/SFX/ItemPopLoud"},
  {"type": "AudioEventSO", "name": "Torch", "eventReference": "event:/SFX/TorchLoop"},
  {"type": "AudioLibrarySO", "name": "MainLibrary", "audioEvents": ["GameStatus", "Pop", "Torch"]},
  {"type": "AudioLibrarySO", "name": "LateLibrary", "audioEvents": ["PopLoud"]}
])";

class AudioManagerTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        ContentErrors errors;
        ASSERT_TRUE(AssetRegistry::Get().LoadText(kSounds, "audio/test.json", errors)) << errors.ToString();
        auto& reg = AssetRegistry::Get();
        // The later library names "Pop" too: the earlier one must win.
        reg.Find<game::AudioLibrarySO>("LateLibrary")->audioEvents.front()->name = "Pop";
        // The callback reads the fixture's field at the time of the call. A test can therefore
        // assign new volumes and then trigger an apply, without installing another source.
        game::AudioVolumeSettings::Source() = [this]() -> std::optional<game::AudioVolumes> { return volumes; };
        // The manager is created by the scene's own build step, the same way
        // DuplicateManagerRemovesItselfAndLeavesTheFirstAlone later adds a second one. The other
        // scenes are empty, so whatever they change in the audio comes from the manager reacting
        // to the load.
        world().RegisterScene("Boot", [this] { MakeManager(); });
        world().RegisterScene("Camp", [] {});
        world().RegisterScene("Cave", [] {});
        world().RegisterScene("Title", [] {});
        world().LoadSceneNow("Boot");
        // Gives the new manager a frame to start, so the test bodies find volumes applied and the
        // status event running.
        Step();
    }
    AudioManager* MakeManager() {
        auto& reg = AssetRegistry::Get();
        auto* m = GameObject::Create("Audio")->AddComponent<AudioManager>();
        // Order matters: a name lookup must settle on MainLibrary before LateLibrary, or "Pop"
        // would give the ItemPopLoud path.
        m->audioLibraries = {reg.Find<game::AudioLibrarySO>("MainLibrary"), reg.Find<game::AudioLibrarySO>("LateLibrary")};
        m->sceneAmbience = {{"Camp", reg.Find<game::AudioEventSO>("CampAmbience")},
                            {"Cave", reg.Find<game::AudioEventSO>("CaveAmbience")}};
        return m;
    }
    float BusVolume(const char* path) { return AudioEngine::GetBus(path).getVolume(); }
    AudioRecorder& rec() { return AudioEngine::Recorder(); }
    // Master, music and effects, in that order. A bus gets twice its setting, so 0.5, 0.25 and 1.0
    // become 1.0, 0.5 and 2.0.
    game::AudioVolumes volumes{0.5f, 0.25f, 1.0f};
};

TEST_F(AudioManagerTest, StartAppliesVolumesAndEverySettingsApplyAppliesThemAgain) {
    EXPECT_FLOAT_EQ(BusVolume("bus:/"), 1.0f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/Music"), 0.5f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/SFX"), 2.0f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/Ambience"), 2.0f);  // ambience follows the effects setting

    // A save load changes the settings; the next apply must reach the buses.
    volumes = {0.0f, 1.0f, 0.5f};
    // Counted just before the apply, because the start has already set this bus. The later check
    // for one more call shows that a single apply writes the music bus once.
    size_t musicSets = rec().Count("busVolume", "bus:/Music");
    game::AudioVolumeSettings::OnApplied().Invoke();
    EXPECT_FLOAT_EQ(BusVolume("bus:/"), 0.0f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/Music"), 2.0f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/SFX"), 1.0f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/Ambience"), 1.0f);
    EXPECT_EQ(rec().Count("busVolume", "bus:/Music"), musicSets + 1);

    // A slider moves only its own bus.
    auto* slider = GameObject::Create("Slider")->AddComponent<game::VolumeSlider>();
    slider->volumeType = AudioManager::VolumeType::Ambience;
    // The slider's value is doubled like the settings, so 0.1 gives 0.2 on the ambience bus. The
    // effects bus must stay at 1.0 even though a settings apply moves the two together.
    slider->OnSliderChanged(0.1f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/Ambience"), 0.2f);
    EXPECT_FLOAT_EQ(BusVolume("bus:/SFX"), 1.0f);
}

// A pause is a set of holders and not a counter of calls. Popup A pauses twice but counts once, so
// its single release leaves only popup B holding the pause.
TEST_F(AudioManagerTest, PauseLastsUntilTheLastHolderLetsGo) {
    auto* popupA = GameObject::Create("PopupA");
    auto* popupB = GameObject::Create("PopupB");
    AudioManager::SetPause(true, popupA);
    AudioManager::SetPause(true, popupA);  // idempotent
    AudioManager::SetPause(true, popupB);
    EXPECT_EQ(AudioManager::PauseHolderCount(), 2u);
    // Only the Active bus below the effects bus is paused. Its parent and the music keep running,
    // so sounds routed elsewhere stay audible during a pause.
    EXPECT_TRUE(AudioEngine::GetBus("bus:/SFX/Active").getPaused());
    EXPECT_FALSE(AudioEngine::GetBus("bus:/SFX").getPaused());
    EXPECT_FALSE(AudioEngine::GetBus("bus:/Music").getPaused());
    // The pause is also published as a global parameter: 1 while anyone holds it and 0 after the
    // last release.
    EXPECT_FLOAT_EQ(AudioEngine::GetGlobalParameter("GameState"), 1.0f);

    AudioManager::SetPause(false, popupA);
    AudioManager::SetPause(false, popupA);  // a second let-go changes nothing
    EXPECT_TRUE(AudioManager::IsPaused());
    AudioManager::SetPause(false, popupB);
    EXPECT_FALSE(AudioEngine::GetBus("bus:/SFX/Active").getPaused());
    EXPECT_FLOAT_EQ(AudioEngine::GetGlobalParameter("GameState"), 0.0f);
}

TEST_F(AudioManagerTest, DestroyedHolderLetsGoAndPlainResumeReleasesEveryone) {
    auto* popup = GameObject::Create("Popup");
    AudioManager::SetPause(true, popup);
    Destroy(popup);
    // Nobody calls SetPause(false) for the destroyed popup. The manager has to notice the dead
    // holder by itself, which is given two frames here.
    Step(2);
    EXPECT_FALSE(AudioEngine::GetBus("bus:/SFX/Active").getPaused());

    AudioManager::SetPause(true, GameObject::Create("Other"));
    // A pause without a holder is added beside the one held by "Other". The resume without a
    // holder then clears both, where a resume naming a holder would remove just that one.
    AudioManager::SetPause(true);
    AudioManager::SetPause(false);  // the return to camp resumes everything
    EXPECT_EQ(AudioManager::PauseHolderCount(), 0u);
    EXPECT_FALSE(AudioEngine::GetBus("bus:/SFX/Active").getPaused());
}

TEST_F(AudioManagerTest, EachSceneGetsItsAmbienceAndTheOldOneIsStoppedAndReleased) {
    world().LoadSceneNow("Camp");
    // This handle is kept across the next load on purpose. It still refers to the camp instance,
    // so its validity shows whether that instance was released, while the static getter moves on
    // to the cave.
    EventInstance camp = AudioManager::AmbienceEventInstance();
    ASSERT_TRUE(camp.isValid());
    EXPECT_EQ(camp.path(), "event:/Ambience/Camp");
    EXPECT_EQ(camp.getPlaybackState(), PlaybackState::Playing);

    world().LoadSceneNow("Cave");
    EXPECT_FALSE(camp.isValid());  // released
    // The recorder keeps its calls after the instance is gone, so the stop mode can still be read
    // here.
    const AudioCall* stop = rec().Last("stop", "event:/Ambience/Camp");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text, "fadeout");
    EXPECT_EQ(AudioManager::AmbienceEventInstance().path(), "event:/Ambience/Cave");

    world().LoadSceneNow("Title");  // no ambience there
    EXPECT_FALSE(AudioManager::AmbienceEventInstance().isValid());
    // A released ambience goes on living while it fades out, so the live count is taken only after
    // the fade has passed.
    StepSeconds(AudioEngine::kFadeOutSeconds + 0.1f);
    // Only the status event is left: faded ambiences are gone.
    EXPECT_EQ(AudioEngine::LiveInstanceCount(), 1u);
    EXPECT_EQ(rec().Count("release", "event:/Ambience/Cave"), 1u);
}

TEST_F(AudioManagerTest, TrackedInstancesDropReleasedOnesAndDieWithTheManager) {
    EventInstance a = AudioManager::CreateInstance(AudioManager::GetEvent("Torch"));
    EventInstance b = AudioManager::CreateInstance(AudioManager::GetEvent("Torch"));
    a.start();
    b.start();
    b.stop(StopMode::Immediate);
    b.release();
    AudioManager::CreateInstance(AudioManager::GetEvent("Pop"));
    // Three instances were created, but b was released, which leaves a and the Pop instance.
    // Stopping and releasing are separate steps, and a stays first because the remaining order is
    // kept.
    ASSERT_EQ(AudioManager::Instance()->PlayingInstances().size(), 2u);
    EXPECT_EQ(AudioManager::Instance()->PlayingInstances().front(), a);

    auto* torch = GameObject::Create("Torch");
    auto* emitter = torch->AddComponent<game::AudioEmitter>();
    emitter->audioEvent = AssetRegistry::Get().Find<game::AudioEventSO>("Torch");
    emitter->Play();
    emitter->Play();  // the same emitter and instance again
    EXPECT_EQ(AudioManager::Instance()->PlayingEmitterCount(), 1u);
    // Two creates come from a and b and one from the emitter. The second Play reuses the emitter's
    // instance, so there is no fourth.
    EXPECT_EQ(rec().Count("create", "event:/SFX/TorchLoop"), 3u);
    // Taken before the manager is destroyed, so the state of the emitter's sound can be read
    // afterwards.
    EventInstance torchSound = emitter->emitter()->instance();

    Destroy(AudioManager::Instance()->gameObject());
    Step();
    // Destroying the manager treats its two kinds of sound differently: the tracked instance is
    // already invalid, while the emitter's sound is still fading out and therefore reports
    // Stopping.
    EXPECT_FALSE(a.isValid());
    EXPECT_EQ(rec().Last("stop", "event:/SFX/TorchLoop")->text, "fadeout");  // the emitter's stop
    EXPECT_EQ(torchSound.getPlaybackState(), PlaybackState::Stopping);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, DuplicateManagerRemovesItselfAndLeavesTheFirstAlone) {
    AudioManager* first = AudioManager::Instance();
    world().RegisterScene("Boot2", [this] { MakeManager(); });
    world().LoadSceneNow("Boot2");
    Step();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(world().FindObjectsOfType<AudioManager>().size(), 1u);
    // The recorder has been running since the first Boot, so one start in total means the second
    // manager did not start the status event again before removing itself.
    EXPECT_EQ(rec().Count("start", "event:/GameStatus"), 1u);
}

TEST_F(AudioManagerTest, EventsByNameAndOneShots) {
    EXPECT_EQ(AudioManager::GetEvent("Pop").path, "event:/SFX/ItemPop");
    // An unknown name gives a null reference and a warning instead of a failure, so callers can
    // carry on without a sound.
    EXPECT_TRUE(AudioManager::GetEvent("Nope").IsNull());
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "Audio event with name Nope not found in any audio library."));

    auto* pop = AssetRegistry::Get().Find<game::AudioEventSO>("Pop");
    pop->PlayOneShot({1, 0, 2});
    EXPECT_EQ(rec().Last("oneShot")->position, (Vector3{1, 0, 2}));
    // A null event is accepted and ignored. The cast is needed to choose the overload that takes
    // an event asset.
    AudioManager::PlayOneShot(static_cast<const game::AudioEventSO*>(nullptr));
    Destroy(AudioManager::Instance()->gameObject());
    Step();
    // Clears the earlier one-shot, so the final count covers only the two calls made after the
    // manager is gone.
    rec().Clear();
    pop->PlayOneShot();  // no manager: nothing
    pop->PlayOneShot({0, 0, 0});  // positioned: still plays
    EXPECT_EQ(rec().Count("oneShot"), 1u);
}

TEST_F(AudioManagerTest, AmbienceParameterModifierSetsGlobalOrAmbienceParameter) {
    world().LoadSceneNow("Camp");
    auto* go = GameObject::Create("Mod");
    auto* local = go->AddComponent<game::AmbienceParameterModifier>();
    local->parameterName = "wind";
    // Trigger applies the first value and TriggerReset the second, so wind goes from 1.0 at start
    // to 0.25 and then to 0.75.
    local->parameterValues = {0.25f, 0.75f};
    auto* global = go->AddComponent<game::AmbienceParameterModifier>();
    global->parameterName = "cave_depth";
    // With this flag the value goes to the engine's global parameters. Without it, the value is
    // set on the ambience instance, which is why Camp has to be loaded first.
    global->global = true;
    global->defaultValue = 3;
    Step();
    EXPECT_FLOAT_EQ(AudioManager::AmbienceEventInstance().getParameterByName("wind"), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::GetGlobalParameter("cave_depth"), 3.0f);
    local->Trigger();
    EXPECT_FLOAT_EQ(AudioManager::AmbienceEventInstance().getParameterByName("wind"), 0.25f);
    local->TriggerReset();
    EXPECT_FLOAT_EQ(AudioManager::AmbienceEventInstance().getParameterByName("wind"), 0.75f);
}

}  // namespace

#include "game/Saving/GameData.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"

namespace {

// Does not use the fixture above, because that one installs a volume callback and this test needs
// the volumes to come from the game data record.
class AudioManagerSaveTest : public testing_support::TestWorld {};

TEST_F(AudioManagerSaveTest, VolumesComeFromTheLiveRecordAndFollowALoadAtTheNextScene) {
    auto& reg = AssetRegistry::Get();
    auto* settings = reg.Create<game::GameSettings>("PlayerSettings");
    auto* data = reg.Create<game::GameData>("LiveRecord");
    data->playerSettings = settings;
    settings->masterVolume = 0.5f;
    settings->musicVolume = 0.0f;
    settings->sfxVolume = 1.0f;
    // The record is assigned right after the component is added and before the Step, so the
    // manager has it when it starts. The lambda refers to local variables, which works because the
    // scene is loaded within this test.
    world().RegisterScene("Boot", [&] { GameObject::Create("Audio")->AddComponent<AudioManager>()->gameData = data; });
    world().RegisterScene("Title", [] {});
    world().LoadSceneNow("Boot");
    Step();
    EXPECT_FLOAT_EQ(AudioEngine::GetBus("bus:/").getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::GetBus("bus:/Music").getVolume(), 0.0f);
    EXPECT_FLOAT_EQ(AudioEngine::GetBus("bus:/Ambience").getVolume(), 2.0f);
    // The save is loaded after start; the next scene brings its volumes in.
    settings->musicVolume = 0.75f;
    // Changing the record alone does not move a bus. The scene load makes the manager read it
    // again, and 0.75 becomes 1.5.
    world().LoadSceneNow("Title");
    EXPECT_FLOAT_EQ(AudioEngine::GetBus("bus:/Music").getVolume(), 1.5f);
    // And every settings apply does too.
    settings->sfxVolume = 0.25f;
    game::SettingsManager::OnSettingsChanged.Invoke();
    EXPECT_FLOAT_EQ(AudioEngine::GetBus("bus:/SFX").getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::GetBus("bus:/Ambience").getVolume(), 0.5f);
}

}  // namespace

namespace {

class AudioContentTest : public testing_support::TestWorld {};

// Guards the link between code and content: names used by the game must exist in the loaded
// libraries, and the default setup must know the camp's ambience. The final check on warnings also
// catches a failed lookup that no other line looks at.
TEST_F(AudioContentTest, DefaultManagerFindsTheGamesSoundsAndSceneAmbiences) {
    LoadGameContent();
    world().RegisterScene("Boot", [] { AudioManager::CreateDefault(GameObject::Create("Audio")); });
    world().RegisterScene("Camp", [] {});
    world().LoadSceneNow("Boot");
    Step();
    for (const char* name : {"StoneSlide", "Explosion", "ExplosionBig"})
        EXPECT_FALSE(AudioManager::GetEvent(name).IsNull()) << name;
    EXPECT_EQ(AudioEngine::Recorder().Count("start", "event:/GameStatus"), 1u);
    world().LoadSceneNow("Camp");
    EXPECT_EQ(AudioManager::AmbienceEventInstance().path(), "event:/Ambience/Camp");
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u) << log().Dump();
}

}  // namespace
