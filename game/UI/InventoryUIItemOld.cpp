/*
 * Shows an item as held or not held from the count it is given, and remembers that count.
 */
#include "game/UI/InventoryUIItemOld.h"

#include <string>

#include "game/Loot/ItemScriptableObject.h"

namespace game {

void InventoryUIItemOld::Set(ItemScriptableObject* item, int count) {
    // Stored before the null check, so CurrentCount is right even without an item.
    currentCount = count;
    if (!item) return;
    if (itemImage) itemImage->sprite = item->ItemSprite();
    bool held = count > 0;
    if (itemImage) itemImage->color = held ? active : inactive;
    if (itemName) itemName->text = held ? item->ItemName() : "???";
    if (itemCount) itemCount->text = held ? std::to_string(count) : std::string();
}

// Changes only the number; tint and name stay as Set left them.
void InventoryUIItemOld::UpdateCount(int count) {
    currentCount = count;
    if (itemCount) itemCount->text = std::to_string(count);
}

}  // namespace game
