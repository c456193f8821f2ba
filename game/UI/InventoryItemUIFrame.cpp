/*
 * Extends the base frame's setup with the choice of whether the badge is on.
 */
#include "game/UI/InventoryItemUIFrame.h"

#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/UI/AlertIndicator.h"

namespace game {

void InventoryItemUIFrame::SetupFrame() {
    ItemUIFrame::SetupFrame();
    if (!alertIndicator) return;
    bool on = false;
    if (item && playerInventory) {
        auto it = playerInventory->InventoryDictionary.find(item->itemId);
        // An entry can remain with a count of 0, so being listed and unviewed is not enough for a
        // badge.
        on = it != playerInventory->InventoryDictionary.end() && !it->second.viewed && it->second.count > 0;
    }
    if (on) alertIndicator->Activate();
    else alertIndicator->Deactivate();
}

}  // namespace game
