#pragma once
// Decides when the game is saved: on every completed scene load, when the
// app goes to the background or loses focus, when it quits, and on request.
// Each save is announced first (OnSaveData); the record's writer thread puts
// it on disk, and once it has, the file is pushed to the cloud. Going to the
// background, losing focus and quitting wait for the writer first.
#include <chrono>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

namespace game {

class CloudSaveManager;
class GameData;

class DataManager : public engine::Behaviour {
public:
    static DataManager* Instance() { return instance.Get(); }
    static inline engine::Event<> OnSaveData;

    // Configured.
    GameData* gameData = nullptr;
    std::string cloudSaveScene;  // the boot scene's name
    bool enableLoading = true;
    bool enableSaving = true;
    // Set by the boot sync while it runs.
    bool suppressSave = false;
    // Cleared by the boot sync when a new game was made without looking at
    // the cloud: pushing it could overwrite a cloud save we never compared.
    bool pushToCloud = true;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    void TriggerSave();
    void LoadLocal();
    void OverwriteSaveData(GameData& newData);
    bool IsInitialised() const { return init; }
    // How long the platform lets a quit or a trip to the background wait for
    // the save to reach the disk.
    static constexpr std::chrono::milliseconds FinishSaveWait{2000};

    // For a first scene other than the boot scene, which would have loaded
    // the save: loads the local save into the live record "GameData". True
    // when there was no save file, so the new game must not be pushed.
    static bool LoadForDirectStart();

    static void ResetStatics();

private:
    bool IsCloudSyncScene() const;
    // Waits (bounded) for the writer, then pushes what it wrote.
    void FinishSaving();
    // The push after a save, once the writer is done with the file.
    void PushWritten();
    static inline engine::Handle<DataManager> instance;
    CloudSaveManager* cloudSave = nullptr;
    bool init = false;
    bool pushAfterWrite = false;
};

}  // namespace game
