/*
 * Decides when the game is saved and when the written file goes to the cloud. Scene loads,
 * pausing, losing focus and quitting trigger a save; a writer then finishes it while Update polls.
 * pushAfterWrite joins the two steps: saving sets it, and PushWritten clears it once the writer is
 * idle.
 */
#include "game/Managers/DataManager.h"
#include "engine/scene/PersistentSingleton.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Saving/CloudSaveManager.h"
#include "game/Saving/GameData.h"

namespace game {

QUELMIRE_STATIC_RESET(DataManager) { DataManager::ResetStatics(); }

void DataManager::ResetStatics() {
    instance.Reset();
    OnSaveData.Clear();
}

void DataManager::Awake() {
    // An instance that fails the claim leaves cloudSave unset.
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
    cloudSave = gameObject()->GetComponent<CloudSaveManager>();
}

void DataManager::OnEnable() {
    if (!enableLoading) return;
    enabledSubscriptions += engine::World::Get().sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { TriggerSave(); });
}

// TriggerSave does nothing until this is set, so a scene load before Start cannot save.
void DataManager::Start() { init = true; }

void DataManager::Update() {
    if (!gameData) return;
    gameData->PollWriter();
    // The push reads the file, so it goes once the writer is done with it.
    if (gameData->WriterIdle()) PushWritten();
}

void DataManager::PushWritten() {
    if (!pushAfterWrite) return;
    // Cleared even when no push follows, so one request is handled once.
    pushAfterWrite = false;
    if (cloudSave && pushToCloud) cloudSave->PushToCloud(*gameData);
}

void DataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    TriggerSave();
    FinishSaving();
}

void DataManager::OnApplicationFocus(bool focused) {
    if (focused) return;
    TriggerSave();
    FinishSaving();
}

void DataManager::OnApplicationQuit() {
    TriggerSave();
    FinishSaving();
}

void DataManager::TriggerSave() {
    if (!enableSaving || !init || suppressSave || !gameData) return;
    // Subscribers run before SaveGame, so what they put into the data is part of this save.
    if (OnSaveData.HasSubscribers()) OnSaveData.Invoke();
    gameData->SaveGame();
    // Also after a refused save: the push checks and sends the file as it is.
    pushAfterWrite = true;
}

// Waits a limited time. On a timeout pushAfterWrite stays set, and a later Update does the push.
void DataManager::FinishSaving() {
    if (!gameData) return;
    if (!gameData->WaitForWriter(FinishSaveWait))
        engine::Log::Warning("The save was not finished in time; it goes on in the background");
    if (gameData->WriterIdle()) PushWritten();
}

void DataManager::LoadLocal() {
    if (gameData) gameData->LoadGame();
}

bool DataManager::LoadForDirectStart() {
    auto* data = engine::AssetRegistry::Get().Find<GameData>("GameData");
    if (!data) return false;
    // Checked before LoadGame so that loading cannot affect the answer. True is returned only when
    // the asset exists and had no save file.
    bool hadFile = engine::Files::Exists(data->GetFullSavePath());
    data->LoadGame();
    return !hadFile;
}

void DataManager::OverwriteSaveData(GameData& newData) {
    if (!gameData) return;
    gameData->CopyData(newData);
    // Skips OnSaveData, so subscribers are not called between the copy and the write.
    gameData->SaveFile(*gameData);
    pushAfterWrite = true;
}

bool DataManager::IsCloudSyncScene() const {
    return engine::World::Get().GetActiveScene().name == cloudSaveScene;
}

}  // namespace game
