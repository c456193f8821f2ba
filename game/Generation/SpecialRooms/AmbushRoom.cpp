/*
 * Runs an ambush from the press of the start button to the opening of the exit. Init hides the
 * spawners already listed, Setup enables the button and raises its position as the target, and
 * StartAmbush places and starts the spawners. Update then polls the placed ones and calls Win once
 * none is active. The active and won flags keep a second ambush from starting.
 */
#include "game/Generation/SpecialRooms/AmbushRoom.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Events/Vector3Event.h"
#include "game/Generation/SpecialRooms/AmbushSpawner.h"
#include "game/Generation/SpecialRooms/MemoryButton.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/BoolVariable.h"

namespace game {

void AmbushRoom::Init() {
    for (auto& s : spawners)
        if (AmbushSpawner* spawner = s.Get()) spawner->gameObject()->SetActive(false);
}

void AmbushRoom::Setup() {
    SpecialRoomPrefab::Setup();
    if (MemoryButton* button = startButton.Get()) {
        button->Enable();
        if (onUpdateTargetPosition) onUpdateTargetPosition->Raise(button->transform()->position());
    }
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

void AmbushRoom::StartAmbush() {
    if (active || won) return;
    active = true;
    while (static_cast<int>(spawners.size()) < spawnerCount && ambushSpawnerPrefab) {
        engine::GameObject* go = engine::World::Get().Instantiate(*ambushSpawnerPrefab, transform());
        AmbushSpawner* spawner = go ? go->GetComponent<AmbushSpawner>() : nullptr;
        // Leaving the loop matters here: without a new spawner the list does not grow, and the
        // size condition would hold forever.
        if (!spawner) break;
        if (configureSpawner) configureSpawner(*spawner);
        spawners.emplace_back(spawner);
    }
    const std::vector<engine::Vector3> positions =
        LevelManager::GetRandomPositions(spawnerCount, 0, spawnerDistance, false, true);
    used.clear();
    // Spawners beyond the positions found stay inactive.
    for (size_t i = 0; i < positions.size() && i < spawners.size(); ++i) {
        AmbushSpawner* spawner = spawners[i].Get();
        if (!spawner) continue;
        spawner->transform()->SetPosition(positions[i]);
        spawner->gameObject()->SetActive(true);
        spawner->Setup();
        spawner->StartSpawning();
        used.push_back(spawners[i]);
    }
    if (MemoryButton* button = startButton.Get()) button->Disable();
    if (hideTargetIndicator) hideTargetIndicator->SetValue(true);
    if (startAudio) startAudio->PlayOneShot();
    if (buttonAudio && startButton) buttonAudio->PlayOneShot(startButton->transform()->position());
}

// The active flag stays set, so Update keeps polling and the room is still won once the creatures
// already released are gone.
void AmbushRoom::StopAmbush() {
    for (auto& s : spawners)
        if (AmbushSpawner* spawner = s.Get()) spawner->StopSpawning();
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

void AmbushRoom::Update() {
    if (!active) return;
    // Handles to destroyed spawners are passed over, and an empty list falls through to the win.
    for (auto& s : used)
        if (AmbushSpawner* spawner = s.Get(); spawner && spawner->ActiveSpawner()) return;
    Win();
}

void AmbushRoom::Win() {
    // Both flags change before the events go out, so a listener that calls StartAmbush finds the
    // room already won.
    active = false;
    won = true;
    if (onExitOpen) onExitOpen->Raise();
    if (onUpdateTargetPosition && LevelManager::exit) onUpdateTargetPosition->Raise(LevelManager::TileToPositionWorld(*LevelManager::exit));
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

}  // namespace game
