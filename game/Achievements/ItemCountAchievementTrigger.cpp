/*
 * Compares the number of entries in the inventory with the number of registered items and reports
 * the share. OnInit takes the total and reports once. After that, inventory updates go through
 * ScheduleCheck, which folds a burst into one delayed CalculateCurrentCount.
 */
#include "game/Achievements/ItemCountAchievementTrigger.h"

#include <algorithm>

#include "engine/assets/AssetRegistry.h"
#include "game/Loot/Inventory.h"
#include "game/Managers/LootManager.h"

namespace game {

void ItemCountAchievementTrigger::OnInit() {
    // Read once, and before the first count, which needs it; items registered later do not change
    // the total.
    maxItemCount = static_cast<int>(LootManager::allItems.size());
    CalculateCurrentCount();
    if (inventory) subscription = inventory->OnUpdateInventory.Subscribe([this] { ScheduleCheck(); });
}

void ItemCountAchievementTrigger::OnReset() {
    subscription.Reset();
    checkTween.Kill();
}

void ItemCountAchievementTrigger::ScheduleCheck() {
    // A pending check is left alone, not restarted, so steady updates cannot keep pushing it back:
    // updates at 0, 0.02 and 0.04 s give one check at about 0.05 s.
    if (checkTween.IsActive()) return;
    checkTween = engine::Tweens::DelayedCall(kCheckDelay, [this] { CalculateCurrentCount(); });
}

float ItemCountAchievementTrigger::GetProgress() { return ProgressOf(Ratio(currentItemCount, maxItemCount), target); }

void ItemCountAchievementTrigger::CalculateCurrentCount() {
    currentItemCount = inventory ? static_cast<int>(inventory->InventoryDictionary.size()) : 0;
    float a = GetProgress();
    // Both the total and the target must be above zero, so an empty item registry or an unset
    // target does not count as reached.
    Report(Ratio(currentItemCount, maxItemCount) * 100.0f, 0, false, a * 100.0f, maxItemCount > 0 && target > 0 && a >= 1);
}

void ItemCountAchievementTrigger::Describe(engine::FieldVisitor& v) {
    AchievementTrigger::Describe(v);
    v.Field("target", target);
    v.Field("inventory", inventory);
}

QUELMIRE_REGISTER_ASSET(ItemCountAchievementTrigger)

}  // namespace game
