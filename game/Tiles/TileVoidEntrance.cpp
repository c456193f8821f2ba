/*
 * Runs an entrance that is first unlocked and then entered by separate uses. Setup restores the
 * opened look from the saved flag; otherwise OnInteract checks the inventory for the key, opens
 * the entrance and starts a delay that holds back entry. A later use goes through TryEnter, which
 * either calls the ending hook or raises the re-entry event, depending on the second saved flag.
 */
#include "game/Tiles/TileVoidEntrance.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Saving/GameData.h"
#include "game/Variables/BoolVariable.h"

namespace game {

// The hook is the scene builder's; a fresh world starts without it.
QUELMIRE_STATIC_RESET(TileVoidEntranceEnding) { TileVoidEntrance::triggerEnding = {}; }

// A missing record or flag reads as false, so the entrance then counts as closed and the ending as
// unwatched.
bool TileVoidEntrance::StoryFlag(bool watchedEnding) const {
    if (!gameData) return false;
    BoolVariable* flag =
        watchedEnding ? gameData->storyStates.hasWatchedEnding : gameData->storyStates.hasOpenedVoidEntrance;
    return flag && flag->Value();
}

void TileVoidEntrance::Setup() {
    if (!StoryFlag(false)) return;
    // Restoring skips the event, sound and delay of a fresh opening, so the next use can enter at
    // once.
    isOpened = true;
    if (closedState) closedState->SetActive(false);
    if (openedState) openedState->SetActive(true);
}

void TileVoidEntrance::OnInteract(Cell*, PlayerInteract*) {
    if (onInteraction) onInteraction->Raise();
    if (isOpened) {
        // While the delay runs, a use raises onInteraction but does not enter.
        if (!delayTween.IsActive()) TryEnter();
        return;
    }
    if (!playerInventory || !voidKeyItem) return;
    auto it = playerInventory->InventoryDictionary.find(voidKeyItem->itemId);
    // An entry with a count of zero is treated like a missing key. The count is only read here,
    // not reduced.
    if (it == playerInventory->InventoryDictionary.end() || it->second.count <= 0) return;
    isOpened = true;
    if (closedState) closedState->SetActive(false);
    if (openedState) openedState->SetActive(true);
    if (gameData && gameData->storyStates.hasOpenedVoidEntrance) gameData->storyStates.hasOpenedVoidEntrance->SetValue(true);
    if (onVoidEntranceOpened) onVoidEntranceOpened->Raise();
    else engine::Log::Error("The void entrance has no opened channel");
    if (openSfx) openSfx->PlayOneShot(transform()->position());
    // The callback is empty because only the tween's active state matters; when it ends the player
    // still has to use the entrance again.
    delayTween = engine::Tweens::DelayedCall(openDelay, [] {});
}

void TileVoidEntrance::TryEnter() {
    if (!StoryFlag(true)) Enter();
    else if (onVoidEntranceTryReenter) onVoidEntranceTryReenter->Raise();
}

void TileVoidEntrance::Enter() {
    if (triggerEnding) triggerEnding();
    else engine::Log::Warning("Nothing ends the run yet; the void entrance stays open");
}

}  // namespace game
