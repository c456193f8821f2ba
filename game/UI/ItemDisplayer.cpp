/*
 * Copies the item's sprite and held count into the widgets when asked; nothing refreshes by
 * itself, so callers repeat SetCount after a change.
 */
#include "game/UI/ItemDisplayer.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "game/Events/ItemGameEvent.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"

namespace game {

void ItemDisplayer::SetIcon() {
    if (image && item) image->sprite = item->ItemSprite();
}

void ItemDisplayer::SetCount() {
    if (!text) return;
    // A missing item or inventory shows as 0.
    int count = item && playerInventory ? playerInventory->CountOf(item->itemId) : 0;
    text->text = std::to_string(count);
}

void ItemDisplayer::ToggleAutosize(bool value) {
    if (text) text->autoSize = value;
}

void ItemDisplayer::Trigger() {
    if (triggerPopupEvent && item) triggerPopupEvent->Raise(item);
}

}  // namespace game
