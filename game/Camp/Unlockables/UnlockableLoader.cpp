/*
 * Loads the unlockables once, then reports each one on the available or the unavailable channel at
 * every pass. Start makes the first pass at once; later ones are asked for by inventory, coin and
 * purchase events and run a frame later.
 */
#include "game/Camp/Unlockables/UnlockableLoader.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Camp/Blacksmith/UnlockPanel.h"
#include "game/Events/UnlockableGameEvent.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Unlockables/UnlockableSO.h"

namespace game {

void UnlockableLoader::Start() {
    unlocks = engine::AssetRegistry::Get().LoadAll<UnlockableSO>(Folder);
    CheckAvailableUnlocks();
}

void UnlockableLoader::OnEnable() {
    auto later = [this] { CheckAvailableUnlocksDelay(); };
    if (playerInventory) inventoryChanged = playerInventory->OnUpdateInventory.Subscribe(later);
    // A purchase or a trade can change coins only; the badges follow it too.
    coinsChanged = Coin::OnCoinCountChanged.Subscribe(later);
    bought = UnlockPanel::OnBuyUnlockStatic.Subscribe(later);
}

void UnlockableLoader::OnDisable() {
    inventoryChanged.Reset();
    coinsChanged.Reset();
    bought.Reset();
}

void UnlockableLoader::CheckAvailableUnlocksDelay() {
    // Stopping the waiting routine before starting a new one merges a burst into one pass. A
    // purchase that changes the inventory and the coins in the same frame asks several times but
    // is checked once, after all its changes are in.
    StopRoutine("CheckAvailableUnlocksDelayCoroutine");
    StartRoutine(CheckAvailableUnlocksDelayCoroutine(), "CheckAvailableUnlocksDelayCoroutine");
}

engine::Routine UnlockableLoader::CheckAvailableUnlocksDelayCoroutine() {
    co_await engine::NextFrame{};
    CheckAvailableUnlocks();
}

void UnlockableLoader::CheckAvailableUnlocks() {
    ++passes;
    for (UnlockableSO* u : unlocks) {
        if (!u) continue;
        // Every unlockable is reported at each pass, changed or not, so listeners must cope with
        // hearing the same state again.
        UnlockableGameEvent* channel = u->IsAffordable(false) ? onUnlockAvailable : onUnlockUnavailable;
        if (channel) channel->Raise(u);
    }
}

}  // namespace game
