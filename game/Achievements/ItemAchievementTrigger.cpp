/*
 * Subscribes to one inventory's add event and tests what was added against the wanted item,
 * unlocking on a match.
 */
#include "game/Achievements/ItemAchievementTrigger.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"

namespace game {

void ItemAchievementTrigger::OnInit() {
    if (inventory)
        subscription = inventory->OnAddItem.Subscribe([this](ItemScriptableObject* added, int count) { CheckItem(added, count); });
}

void ItemAchievementTrigger::CheckItem(ItemScriptableObject* added, int count) {
    // Items match by itemId, not by pointer, so two assets with the same id are equal here. A
    // count of zero or less, or a null on either side, does not unlock.
    if (count > 0 && added && item && added->itemId == item->itemId) Unlock();
}

void ItemAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("item", item);
    v.Field("inventory", inventory);
}

QUELMIRE_REGISTER_ASSET(ItemAchievementTrigger)

}  // namespace game
