#pragma once
// The persistent audio layer: buses with the player's volumes, the status
// event, the active scene's ambience, tracked instances and emitters, instance
// and global parameters, and the pause of the active sound effects.
//
// Pause is held: every caller that pauses names itself as a holder, and the
// sound effects resume when the last holder lets go (a holder that is
// destroyed lets go by itself).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEventEmitter.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioLibrarySO.h"

namespace game {

class GameData;

class AudioManager : public engine::Behaviour {
public:
    enum class VolumeType { Master = 0, Music = 1, Ambience = 2, SFX = 3 };

    static AudioManager* Instance();
    static engine::EventInstance AmbienceEventInstance();

    // Configured.
    std::vector<AudioLibrarySO*> audioLibraries;
    // Scene name to its ambience.
    std::map<std::string, AudioEventSO*> sceneAmbience;
    // The live save record, read for the volumes (unless AudioVolumeSettings
    // has a source).
    GameData* gameData = nullptr;

    // Every live instance made by CreateInstance and emitter made by
    // InitialiseEventEmitter; released and removed ones are dropped.
    const std::vector<engine::EventInstance>& PlayingInstances() const { return playingInstances; }
    size_t PlayingEmitterCount() const;

    static engine::EventReference GetEvent(const std::string& name);
    static void PlayOneShot(const engine::EventReference& sound, engine::Vector3 worldPos);
    static void PlayOneShot(const engine::EventReference& sound);
    static void PlayOneShot(const AudioEventSO* soundEvent);
    static engine::EventInstance CreateInstance(const engine::EventReference& eventReference);
    static void AttachInstanceToSceneObject(engine::EventInstance instance, engine::GameObject* sceneObject);
    // Adds an emitter (not playing) to the object, with minimum and maximum
    // distances from `attenuationRadius`.
    static engine::AudioEventEmitter* InitialiseEventEmitter(const engine::EventReference& eventReference,
                                                             engine::GameObject* emitterObject,
                                                             engine::Vector2 attenuationRadius);
    // Fades the ambience out and releases it.
    void StopAmbience();
    static void SetInstanceParameter(engine::EventInstance eventInstance, const std::string& parameterName, float value);
    static void SetGlobalParameter(const std::string& parameterName, float value);

    // Pauses "bus:/SFX/Active" while any holder holds; "GameState" is 1
    // while paused, else 0. Idempotent per holder.
    static void SetPause(bool state, const engine::Object* holder);
    // Without a holder: true pauses for the anonymous holder; false lets
    // every holder go (the ending load and the return to camp resume all).
    static void SetPause(bool state);
    static bool IsPaused();
    static size_t PauseHolderCount();

    // The bus of `type` gets 2 x value (settings run 0..1, buses 0..2).
    static void AdjustBusVolume(VolumeType type, float value);
    // Applies the player's volumes: Master, SFX and Ambience (both from the
    // effects setting) and Music. Runs at start, on every settings apply and
    // on every scene change (a save loaded meanwhile reaches the buses).
    static void ApplySavedVolumes();

    static constexpr const char* MasterBusPath = "bus:/";
    static constexpr const char* MusicBusPath = "bus:/Music";
    static constexpr const char* AmbienceBusPath = "bus:/Ambience";
    static constexpr const char* SfxBusPath = "bus:/SFX";
    static constexpr const char* ActiveSfxBusPath = "bus:/SFX/Active";

    // The manager as the game's content configures it, on `host` (persistent
    // scenes call this): the "MainAudioLibrary" library, and for every sound
    // of it named "<Scene>Ambience" the ambience of that scene.
    static AudioManager* CreateDefault(engine::GameObject* host);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlayAmbience(const engine::Scene& scene);
    void CleanUp();
    bool isDuplicate = false;
    bool listsCreated = false;
    std::vector<engine::EventInstance> playingInstances;
    std::vector<engine::Handle<engine::AudioEventEmitter>> playingEmitters;
    engine::EventInstance ambienceEventInstance;
    engine::EventInstance statusInstance;
    engine::Bus masterBus, musicBus, ambienceBus, sfxBus, activeSfxBus;
    std::map<VolumeType, engine::Bus> volumeBuses;
};

}  // namespace game

template <>
struct engine::EnumNames<game::AudioManager::VolumeType> {
    static constexpr std::pair<game::AudioManager::VolumeType, const char*> values[] = {
        {game::AudioManager::VolumeType::Master, "Master"},
        {game::AudioManager::VolumeType::Music, "Music"},
        {game::AudioManager::VolumeType::Ambience, "Ambience"},
        {game::AudioManager::VolumeType::SFX, "SFX"}};
};
