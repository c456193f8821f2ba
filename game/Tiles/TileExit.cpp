/*
 * Setup re-arms the exit for a floor, closed unless the level settings open it, and FoundLever can
 * open it later through ToggleState. An open exit then takes one use, which raises the channel,
 * plays the sound and sets used until the next Setup.
 */
#include "game/Tiles/TileExit.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"

namespace game {

void TileExit::Setup() {
    used = false;
    ToggleState(LevelManager::LevelSettings && LevelManager::LevelSettings->autoOpenExit);
    // The 2D y becomes world z, so (0, 1) faces (0, 0, 1).
    transform()->SetForward({LevelManager::UpDirection.x, 0, LevelManager::UpDirection.y});
}

void TileExit::ToggleState(bool newOpened) {
    opened = newOpened;
    if (openedState) openedState->SetActive(opened);
    if (closedState) closedState->SetActive(!opened);
}

void TileExit::OnInteract(Cell*, PlayerInteract*) {
    if (!opened || used || delayTween.IsActive()) return;
    // An empty call serves as a timer; Setup leaves it running, so a re-armed exit still waits it
    // out.
    delayTween = engine::Tweens::DelayedCall(1, [] {});
    if (OnExitFound) OnExitFound->Raise();
    else engine::Log::Error("The exit has no exit-found channel");
    if (exitSound) exitSound->PlayOneShot();
    used = true;
}

void TileExit::OnHover() {
    LootManager* loot = LootManager::Instance();
    if (!loot || !opened || !outline || !gameObject()->activeInHierarchy()) return;
    outline(true, loot->GetRarityColor(tileRarity));
}

void TileExit::OnStopHover() {
    if (outline) outline(false, engine::Color{0, 0, 0, 0});
}

}  // namespace game
