/*
 * Readies the room's chest, then polls it in Update and reports the first time it is seen open,
 * raising the lever event and clearing the flag that hid the target indicator.
 */
#include "game/Generation/SpecialRooms/GemRoom.h"

#include "game/Events/GameEvent.h"
#include "game/Managers/LevelManager.h"
#include "game/Tiles/TileChest.h"
#include "game/Variables/BoolVariable.h"

namespace game {

void GemRoom::SetupRoom() {
    if (TileChest* chest = gemChest.Get()) {
        const engine::Vector3 up = LevelManager::UpDirectionVector3();
        // With up (0, 1, 0) the chest faces (0, -1, 0); a zero vector gives no direction, so the
        // chest keeps its rotation.
        if (up.sqrMagnitude() > 0) chest->transform()->SetForward(up * -1.0f);
        chest->ChangeOpenAnimation(grandChestOpenAnimation);
        chest->ChangeOpenSound(openSound);
    }
    if (hideTargetIndicator) hideTargetIndicator->SetValue(true);
}

void GemRoom::OpenedChest() {
    // The chest opens once; a second report would find a second lever.
    if (opened) return;
    // Set before the event goes out, so a listener that calls back in here returns early.
    opened = true;
    if (OnLeverFound) OnLeverFound->Raise();
    if (hideTargetIndicator) hideTargetIndicator->SetValue(false);
}

void GemRoom::Update() {
    if (!opened && gemChest && gemChest->opened) OpenedChest();
}

}  // namespace game
