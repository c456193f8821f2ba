/*
 * Runs the persistent sound layer: one claimed instance owns the ambience, the status event and
 * the lists of live instances and emitters, while static functions forward to the audio engine.
 * CreateDefault fills in the configuration before Awake claims the singleton slot and fetches the
 * buses. OnEnable then ties scene and settings changes to volumes and ambience, and Start applies
 * the volumes. Pause holders live in file-level state, not in the manager, so pausing works
 * without one. A duplicate marks itself in Awake and skips the rest of the setup.
 */
#include "game/Audio/AudioManager.h"
#include "engine/scene/PersistentSingleton.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/DeferAwakeScope.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioVolumeSettings.h"
#include "game/Saving/GameData.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"

namespace game {

namespace {

// Shared by the static functions, which must work with or without a manager; the static reset at
// the end of the file empties it.
struct Statics {
    engine::Handle<AudioManager> instance;
    // Pause holders; a destroyed holder's handle reads null and no longer holds.
    std::vector<engine::Handle<engine::Object>> holders;
    // Stands for all callers that pause without naming a holder; being a flag, repeated pauses do
    // not stack.
    bool anonymousHolder = false;
};
Statics& St() {
    // Built on first use, so it is ready whatever order other statics are initialised in.
    static Statics s;
    return s;
}

void PruneHolders() {
    auto& h = St().holders;
    h.erase(std::remove_if(h.begin(), h.end(), [](auto& x) { return !x; }), h.end());
}

void ApplyPause() {
    PruneHolders();
    bool paused = AudioManager::PauseHolderCount() > 0;
    // Bus and parameter take their state from the same value, so the two agree after this call.
    engine::AudioEngine::GetBus(AudioManager::ActiveSfxBusPath).setPaused(paused);
    engine::AudioEngine::SetGlobalParameter("GameState", paused ? 1.0f : 0.0f);
}

// Holders that die without letting go release the pause at the next frame.
class PauseHolderWatch : public engine::WorldSystem {
public:
    void PreUpdate() override {
        auto& h = St().holders;
        size_t before = h.size();
        PruneHolders();
        if (h.size() != before) ApplyPause();
    }
};

}  // namespace

AudioManager* AudioManager::CreateDefault(engine::GameObject* host) {
    if (!host) return nullptr;
    // Configured before Awake, as a scene builder would.
    engine::DeferAwakeScope deferAwake;
    // The scope above holds Awake back until this function ends. Awake looks up GameStatus by
    // name, so the libraries added below must be in place by then.
    auto* m = host->AddComponent<AudioManager>();
    auto& reg = engine::AssetRegistry::Get();
    if (auto* lib = reg.Find<AudioLibrarySO>("MainAudioLibrary")) {
        m->audioLibraries.push_back(lib);
        const std::string suffix = "Ambience";
        // CaveAmbience has 12 characters and the suffix 8, which leaves Cave as the key. A sound
        // named just Ambience fails the length test, as it would leave no scene name. If two
        // sounds share a name, the later one replaces the earlier.
        for (AudioEventSO* e : lib->audioEvents)
            if (e && e->name.size() > suffix.size() && e->name.ends_with(suffix))
                m->sceneAmbience[e->name.substr(0, e->name.size() - suffix.size())] = e;
    } else {
        engine::Log::Warning("Audio library MainAudioLibrary is missing; sounds by name will not be found");
    }
    auto all = reg.All<GameData>();
    // The first record found is used. With none, gameData stays null and the saved volumes can
    // come only from a set source.
    if (!all.empty()) m->gameData = all.front();
    return m;
}

AudioManager* AudioManager::Instance() { return St().instance.Get(); }

engine::EventInstance AudioManager::AmbienceEventInstance() {
    auto* m = Instance();
    return m ? m->ambienceEventInstance : engine::EventInstance();
}

size_t AudioManager::PlayingEmitterCount() const {
    // Counts emitters that still exist, not sounds being heard: one that is stopped but not
    // removed is included.
    return static_cast<size_t>(std::count_if(playingEmitters.begin(), playingEmitters.end(), [](auto& e) { return static_cast<bool>(e); }));
}

void AudioManager::Awake() {
    // The claim comes before the lookups below because GetEvent goes through Instance(). A manager
    // that loses it keeps the mark that OnEnable and Start test; otherwise it would subscribe as
    // well and start a second ambience on a scene change.
    if (!engine::ClaimPersistentSingleton(this, St().instance)) {
        isDuplicate = true;
        return;
    }
    playingInstances.clear();
    playingEmitters.clear();
    // Set only on the manager that won the claim. CreateInstance and InitialiseEventEmitter track
    // nothing until it is true.
    listsCreated = true;
    masterBus = engine::AudioEngine::GetBus(MasterBusPath);
    musicBus = engine::AudioEngine::GetBus(MusicBusPath);
    ambienceBus = engine::AudioEngine::GetBus(AmbienceBusPath);
    sfxBus = engine::AudioEngine::GetBus(SfxBusPath);
    volumeBuses = {{VolumeType::Master, masterBus}, {VolumeType::Music, musicBus}, {VolumeType::Ambience, ambienceBus},
                   {VolumeType::SFX, sfxBus}};
    activeSfxBus = engine::AudioEngine::GetBus(ActiveSfxBusPath);
    // The status event runs for the whole process, untracked.
    statusInstance = engine::AudioEngine::CreateInstance(GetEvent("GameStatus"));
    statusInstance.start();
}

void AudioManager::OnEnable() {
    if (isDuplicate) return;
    enabledSubscriptions += engine::World::Get().activeSceneChanged.Subscribe(
        [this](engine::Scene, engine::Scene next) {
            // Goes before the ambience so that the new sound starts at the saved level.
            ApplySavedVolumes();
            PlayAmbience(next);
        });
    enabledSubscriptions += AudioVolumeSettings::OnApplied().Subscribe([] { ApplySavedVolumes(); });
    // Every settings apply (scene loads, changes, after a save load) reaches the buses.
    enabledSubscriptions += SettingsManager::OnSettingsChanged.Subscribe([] { ApplySavedVolumes(); });
}

void AudioManager::Start() {
    if (isDuplicate) return;
    ApplySavedVolumes();
}

void AudioManager::OnDestroy() {
    CleanUp();
    // Only the owner empties the slot; a duplicate being destroyed must leave the real manager
    // registered.
    if (St().instance.Get() == this) St().instance.Reset();
}

void AudioManager::ApplySavedVolumes() {
    std::optional<AudioVolumes> v;
    if (auto& source = AudioVolumeSettings::Source()) {
        v = source();
    } else if (auto* m = Instance(); m && m->gameData && m->gameData->playerSettings) {
        const GameSettings& s = *m->gameData->playerSettings;
        v = AudioVolumes{s.masterVolume, s.musicVolume, s.sfxVolume};
    }
    // With neither a source nor saved settings the buses keep their present volumes instead of
    // being set to zero.
    if (!v) return;
    AdjustBusVolume(VolumeType::Master, v->masterVolume);
    AdjustBusVolume(VolumeType::SFX, v->sfxVolume);
    AdjustBusVolume(VolumeType::Ambience, v->sfxVolume);
    AdjustBusVolume(VolumeType::Music, v->musicVolume);
}

void AudioManager::AdjustBusVolume(VolumeType type, float value) {
    const char* path = type == VolumeType::Master ? MasterBusPath
                       : type == VolumeType::Music ? MusicBusPath
                       : type == VolumeType::Ambience ? AmbienceBusPath
                                                      : SfxBusPath;
    // A setting of 0.5 gives a bus volume of 1.0, and 1.0 gives 2.0. The bus is fetched by path,
    // not from the manager's members, so this works without an instance.
    engine::AudioEngine::GetBus(path).setVolume(2.0f * value);
}

engine::EventReference AudioManager::GetEvent(const std::string& name) {
    if (auto* m = Instance()) {
        engine::EventReference ref;
        // Libraries are searched in order, so the first that holds the name wins.
        for (const AudioLibrarySO* lib : m->audioLibraries)
            if (lib && lib->GetAudioEventByName(ref, name)) return ref;
    }
    // An unknown name, or a call with no manager, ends in a warning and an empty reference, not a
    // failure.
    engine::Log::Warning("Audio event with name " + name + " not found in any audio library.");
    return {};
}

void AudioManager::PlayOneShot(const engine::EventReference& sound, engine::Vector3 worldPos) {
    engine::AudioEngine::PlayOneShot(sound, worldPos);
}
void AudioManager::PlayOneShot(const engine::EventReference& sound) { engine::AudioEngine::PlayOneShot(sound, {}); }
void AudioManager::PlayOneShot(const AudioEventSO* soundEvent) {
    if (soundEvent) engine::AudioEngine::PlayOneShot(soundEvent->eventReference, {});
}

engine::EventInstance AudioManager::CreateInstance(const engine::EventReference& eventReference) {
    engine::EventInstance i = engine::AudioEngine::CreateInstance(eventReference);
    if (auto* m = Instance(); m && m->listsCreated) {
        auto& list = m->playingInstances;
        // Released and invalid entries go, so the list stays as long as what is alive.
        list.erase(std::remove_if(list.begin(), list.end(), [](const engine::EventInstance& e) { return !e.isValid(); }), list.end());
        // The caller gets the instance either way; tracking it is what lets CleanUp stop and
        // release it. One made without a manager is left for the caller to end.
        if (i.isValid()) list.push_back(i);
    }
    return i;
}

void AudioManager::AttachInstanceToSceneObject(engine::EventInstance instance, engine::GameObject* sceneObject) {
    engine::AudioEngine::AttachInstanceToGameObject(instance, sceneObject);
}

engine::AudioEventEmitter* AudioManager::InitialiseEventEmitter(const engine::EventReference& eventReference,
                                                                engine::GameObject* emitterObject,
                                                                engine::Vector2 attenuationRadius) {
    if (!emitterObject) return nullptr;
    // A further call adds a further component, so a caller that wants just one keeps a handle to
    // it, as AudioEmitter does.
    auto* e = emitterObject->AddComponent<engine::AudioEventEmitter>();
    e->eventReference = eventReference;
    e->overrideAttenuation = true;
    e->overrideMinDistance = attenuationRadius.x;
    e->overrideMaxDistance = attenuationRadius.y;
    if (auto* m = Instance(); m && m->listsCreated) {
        auto& list = m->playingEmitters;
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& h) { return !h; }), list.end());
        list.emplace_back(e);
    }
    return e;
}

void AudioManager::StopAmbience() {
    if (!ambienceEventInstance.isValid()) return;
    ambienceEventInstance.stop(engine::StopMode::AllowFadeout);
    ambienceEventInstance.release();  // fades out, then goes
    // Forgets the released instance, so a second call returns early and AmbienceEventInstance no
    // longer hands it out.
    ambienceEventInstance = {};
}

void AudioManager::PlayAmbience(const engine::Scene& scene) {
    // The old ambience ends even if the new scene has none. If both scenes use the same sound, it
    // starts afresh.
    StopAmbience();
    auto it = sceneAmbience.find(scene.name);
    if (it == sceneAmbience.end() || !it->second) return;
    ambienceEventInstance = engine::AudioEngine::CreateInstance(it->second->eventReference);
    ambienceEventInstance.start();
}

void AudioManager::SetInstanceParameter(engine::EventInstance eventInstance, const std::string& parameterName, float value) {
    eventInstance.setParameterByName(parameterName, value);
}

void AudioManager::SetGlobalParameter(const std::string& parameterName, float value) {
    engine::AudioEngine::SetGlobalParameter(parameterName, value);
}

void AudioManager::SetPause(bool state, const engine::Object* holder) {
    // A null holder takes the unnamed form, so passing false with null lets go of all holders, not
    // one.
    if (!holder) return SetPause(state);
    auto& h = St().holders;
    auto it = std::find_if(h.begin(), h.end(), [&](auto& x) { return x.Get() == holder; });
    // A holder is entered once however often it pauses, so one release is enough. If two objects
    // pause and one lets go, one entry remains and the effects stay paused until the other does
    // too. The cast is needed because the handle type takes a non-const object.
    if (state && it == h.end()) h.emplace_back(const_cast<engine::Object*>(holder));
    if (!state && it != h.end()) h.erase(it);
    if (state) engine::World::Get().System<PauseHolderWatch>();
    ApplyPause();
}

void AudioManager::SetPause(bool state) {
    if (state) {
        St().anonymousHolder = true;
    } else {
        St().anonymousHolder = false;
        St().holders.clear();
    }
    ApplyPause();
}

bool AudioManager::IsPaused() { return PauseHolderCount() > 0; }

size_t AudioManager::PauseHolderCount() {
    PruneHolders();
    // Unnamed callers add 1 at most: two holders plus two unnamed pauses give 3.
    return St().holders.size() + (St().anonymousHolder ? 1 : 0);
}

void AudioManager::CleanUp() {
    if (!listsCreated) return;  // a duplicate has nothing to clean
    for (auto& i : playingInstances) {
        // The owner may have released its instance already, so the list can hold entries that are
        // no longer valid.
        if (!i.isValid()) continue;
        // Cut off at once, unlike the ambience, which is allowed to fade.
        i.stop(engine::StopMode::Immediate);
        i.release();
    }
    // Emitters are components of their scene objects, so they are stopped here but not removed.
    for (auto& e : playingEmitters)
        if (e) e->Stop();
    playingInstances.clear();
    playingEmitters.clear();
}

QUELMIRE_STATIC_RESET(AudioManager) {
    // Leaves no manager and no recorded pause holders behind in the process-wide state.
    St().instance.Reset();
    St().holders.clear();
    St().anonymousHolder = false;
}

}  // namespace game
