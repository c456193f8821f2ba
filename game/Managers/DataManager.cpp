#include "game/Managers/DataManager.h"
#include "engine/scene/PersistentSingleton.h"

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
    if (!engine::ClaimPersistentSingleton(this, instance)) return;
    cloudSave = gameObject()->GetComponent<CloudSaveManager>();
}

void DataManager::OnEnable() {
    if (!enableLoading) return;
    enabledSubscriptions += engine::World::Get().sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { TriggerSave(); });
}

void DataManager::Start() { init = true; }

void DataManager::OnApplicationPause(bool paused) {
    if (paused) TriggerSave();
}

void DataManager::OnApplicationFocus(bool focused) {
    if (!focused) TriggerSave();
}

void DataManager::OnApplicationQuit() { TriggerSave(); }

void DataManager::TriggerSave() {
    if (!enableSaving || !init || suppressSave || !gameData) return;
    if (OnSaveData.HasSubscribers()) OnSaveData.Invoke();
    gameData->SaveGame();
    // Also after a refused save: the push checks and sends the file as it is.
    if (cloudSave && pushToCloud) cloudSave->PushToCloud(*gameData);
}

void DataManager::LoadLocal() {
    if (gameData) gameData->LoadGame();
}

void DataManager::OverwriteSaveData(GameData& newData) {
    if (!gameData) return;
    gameData->CopyData(newData);
    gameData->SaveFile(*gameData);
    if (cloudSave) cloudSave->PushToCloud(*gameData);
}

bool DataManager::IsCloudSyncScene() const {
    return engine::World::Get().GetActiveScene().name == cloudSaveScene;
}

}  // namespace game
