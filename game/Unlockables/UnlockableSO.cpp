/*
 * Prices, sells and labels one purchase, choosing by reward whether a stat, an item or a potion is
 * involved. CostRowIndex turns the reward's current progress into a row of UnlockCosts, and both
 * the affordability check and the payment read item inputs from that row through GetUnlockCost.
 * Purchase checks, pays and then grants; the order matters because a stat grant raises the level
 * that picks the row, so paying afterwards would charge the next level's price.
 */
#include "game/Unlockables/UnlockableSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/Events/GameEvent.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Loot/Coin.h"
#include "game/Loot/EconomyText.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Unlockables/PotionSO.h"

namespace game {

void UnlockInput::Describe(engine::FieldVisitor& v) {
    v.Field("item", item);
    // A negative cost would pass with nothing held in IsAffordable, so the lower bound is 0.
    v.Field("cost", cost, engine::FieldRange::AtLeast(0));
}

void UnlockCost::Describe(engine::FieldVisitor& v) {
    // A negative coin cost would turn the payment into a gift: -5 would reach AdjustCount as +5.
    v.Field("coinCost", coinCost, engine::FieldRange::AtLeast(0));
    v.Field("unlockInputs", unlockInputs);
}

std::string UnlockableSO::UnlockName() const { return EconomyText::Get(EconomyText::UnlockablesTable, unlockName); }
std::string UnlockableSO::UnlockDesc() const { return EconomyText::Get(EconomyText::UnlockablesTable, unlockDesc); }

// A missing reward asset counts as not maxed. An item is maxed as soon as one is held, which makes
// it a single purchase until it leaves the inventory.
bool UnlockableSO::UnlockMaxed() const {
    switch (reward) {
        case UnlockRewards::Stat: return statReward && statReward->IsMaxed();
        case UnlockRewards::Item:
            return itemReward && playerInventory && playerInventory->CountOf(itemReward->itemId) > 0;
        case UnlockRewards::Potion: return potionReward && potionReward->TimeRemaining >= PotionSO::MaxExpireTime();
    }
    return false;
}

int UnlockableSO::CostRowIndex(bool overrideWithVisual) const {
    switch (reward) {
        case UnlockRewards::Stat: return statReward ? statReward->StatIndex() : 0;
        case UnlockRewards::Item: return 0;
        case UnlockRewards::Potion:
            if (!potionReward) return 0;
            // The row is the tier minus one. The clamp turns a VisualTier of 0 into row 0 and
            // anything above MAX_TIER into the last row.
            if (overrideWithVisual) return engine::Mathf::Clamp(potionReward->VisualTier, 1, PotionSO::MAX_TIER) - 1;
            return potionReward->Tier() - 1;
    }
    return 0;
}

const UnlockCost& UnlockableSO::GetUnlockCost(bool overrideWithVisual) const {
    // Static, because the method returns a reference that must outlive the call.
    static const UnlockCost none{};
    int row = CostRowIndex(overrideWithVisual);
    if (row < 0 || static_cast<size_t>(row) >= UnlockCosts.size()) {
        engine::Log::Error("Unlockable '" + name + "' has no cost row " + std::to_string(row));
        return none;
    }
    return UnlockCosts[static_cast<size_t>(row)];
}

int UnlockableSO::GetUnlockCoinCost() const {
    if (isPotionReward()) return 0;  // potions are paid in items only
    return GetUnlockCost(false).coinCost;
}

bool UnlockableSO::IsAffordable(bool overrideWithVisual) const {
    // Has to come before the price lookups: a stat with 4 values needs 3 rows, so at its last
    // level, 3, a list of that length has no row and would log an error and read as free.
    if (UnlockMaxed()) {
        if (!isPotionReward()) return false;
        // A potion at its time cap can still be bought while VisualTier differs from its current
        // tier.
        if (potionReward && potionReward->Tier() == potionReward->VisualTier) return false;
    }
    int coins = coinObject ? coinObject->CoinCount() : 0;
    if (coins < GetUnlockCoinCost()) return false;
    for (auto& input : GetUnlockCost(overrideWithVisual).unlockInputs) {
        // Rows may hold inputs with no item; they ask for nothing here, and PayUnlockCost skips
        // them too.
        if (!input.item) continue;
        int held = playerInventory ? playerInventory->CountOf(input.item->itemId) : 0;
        if (held < input.cost) return false;
    }
    return true;
}

void UnlockableSO::PayUnlockCost(bool overrideWithVisual) const {
    int coins = GetUnlockCoinCost();
    // A price of zero leaves the coin asset alone, so a potion without one logs no error here.
    if (coins != 0) {
        if (coinObject) coinObject->AdjustCount(-coins, false);
        else engine::Log::Error("Unlockable '" + name + "' has no coin asset to pay from");
    }
    // Copy: paying raises inventory events whose handlers may read this row.
    UnlockCost row = GetUnlockCost(overrideWithVisual);
    for (auto& input : row.unlockInputs) {
        if (!input.item || input.item->HasAttribute(ItemScriptableObject::ItemAttributes::IsGem)) continue;
        if (playerInventory) playerInventory->RemoveFromDictionary(input.item->itemId, input.cost);
        else engine::Log::Error("Unlockable '" + name + "' has no inventory to pay from");
    }
}

void UnlockableSO::BuyUnlock() {
    switch (reward) {
        case UnlockRewards::Stat:
            if (!statReward) break;
            statReward->SetStatIndex(statReward->StatIndex() + 1);
            // Tested after the level has gone up, so with 4 values the purchase from level 2 to 3
            // triggers it.
            if (statReward->IsMaxed() && finalTierAchievement) finalTierAchievement->Trigger();
            break;
        case UnlockRewards::Item:
            if (itemReward && playerInventory) playerInventory->AddToDictionary(itemReward->itemId, itemRewardCount);
            else engine::Log::Error("Unlockable '" + name + "' has no item or inventory to grant into");
            break;
        case UnlockRewards::Potion:
            if (potionReward)
                potionReward->TimeRemaining = engine::Mathf::Clamp(potionReward->TimeRemaining + PotionSO::TIME_PER_LEVEL, 0,
                                                                   PotionSO::MaxExpireTime());
            break;
    }
    // Raised last so that handlers see the reward already granted.
    if (onBuyUnlock) onBuyUnlock->Raise();
}

bool UnlockableSO::Purchase(bool overrideWithVisual) {
    if (!IsAffordable(overrideWithVisual)) return false;
    PayUnlockCost(overrideWithVisual);
    BuyUnlock();
    return true;
}

std::string UnlockableSO::GetUnlockResult(int offset) const {
    switch (reward) {
        case UnlockRewards::Item: return "+1";
        case UnlockRewards::Potion: return {};
        case UnlockRewards::Stat: break;
    }
    if (!statReward) return {};
    // The override text is indexed by the absolute level: offset 1 at level 2 reads entry 3.
    // Without it, the stat itself deals with an offset past its last level.
    if (overwriteRewardText) {
        int index = statReward->StatIndex() + offset;
        if (index < 0 || static_cast<size_t>(index) >= OverwriteRewardTexts.size()) {
            engine::Log::Error("Unlockable '" + name + "' has no reward text " + std::to_string(index));
            return {};
        }
        return OverwriteRewardTexts[static_cast<size_t>(index)];
    }
    return EconomyText::FloatToText(statReward->GetStatValue(offset));
}

// Takes an absolute index, unlike the offset in GetUnlockResult. The entry, translated first if it
// is a key, becomes the one argument of the translated OverwriteStringFormat.
std::string UnlockableSO::GetLocalizedReward(int index) const {
    const auto& list = OverwriteWithLocalizedStrings ? OverwriteRewardLocalizedTexts : OverwriteRewardTexts;
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        engine::Log::Error("Unlockable '" + name + "' has no reward text " + std::to_string(index));
        return {};
    }
    const std::string& entry = list[static_cast<size_t>(index)];
    std::string arg = OverwriteWithLocalizedStrings ? EconomyText::Get(EconomyText::UnlockablesTable, entry) : entry;
    return EconomyText::Format(EconomyText::Get(EconomyText::UnlockablesTable, OverwriteStringFormat), arg);
}

std::string UnlockableSO::IndexToNumeral(int index) {
    static const char* const numerals[] = {"0", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    // The bound 10 is the last table index, so the two must change together: 4 gives IV and 10
    // gives X.
    if (index >= 0 && index <= 10) return numerals[index];
    // Past X the numeral is the level itself; below 0 it is one more (-1 gives "0").
    if (index > 10) return std::to_string(index);
    return std::to_string(static_cast<long long>(index) + 1);
}

int UnlockableSO::RequiredCostRows() const {
    switch (reward) {
        // Level 0 is the starting level and has no price, so 5 values need 4 rows. A stat with no
        // values gives 0, as -1 would be read as a missing reward asset.
        case UnlockRewards::Stat: return statReward ? std::max(statReward->StatValueCount() - 1, 0) : -1;
        case UnlockRewards::Item: return itemReward ? 1 : -1;
        case UnlockRewards::Potion: return potionReward ? PotionSO::MAX_TIER : -1;
    }
    return -1;
}

// Only adds rows when a reward is set, so 6 rows with 4 needed remain 6.
bool UnlockableSO::SetCostLength() {
    int rows = RequiredCostRows();
    // Must return before the loop below, where -1 cast to size_t would be a huge row target.
    if (rows < 0) {
        UnlockCosts.clear();
        return true;
    }
    while (UnlockCosts.size() < static_cast<size_t>(rows)) UnlockCosts.emplace_back();
    return false;
}

void UnlockableSO::Describe(engine::FieldVisitor& v) {
    v.Field("unlockIcon", unlockIcon);
    v.Field("unlockName", unlockName);
    v.Field("unlockDesc", unlockDesc);
    v.Field("upgradeTypeIcon", upgradeTypeIcon);
    v.Field("upgradeTypeName", upgradeTypeName);
    v.Field("upgradeTypeScale", upgradeTypeScale);
    v.Field("onBuyUnlock", onBuyUnlock);
    v.Field("unlockType", unlockType);
    v.Field("reward", reward);
    v.Field("statReward", statReward);
    v.Field("finalTierAchievement", finalTierAchievement);
    v.Field("itemReward", itemReward);
    v.Field("itemRewardCount", itemRewardCount, engine::FieldRange::AtLeast(0));
    v.Field("potionReward", potionReward);
    v.Field("UnlockCosts", UnlockCosts);
    v.Field("showAsMultiplier", showAsMultiplier);
    v.Field("overwriteRewardText", overwriteRewardText);
    v.Field("OverwriteStringFormat", OverwriteStringFormat);
    v.Field("OverwriteRewardTexts", OverwriteRewardTexts);
    v.Field("OverwriteWithLocalizedStrings", OverwriteWithLocalizedStrings);
    v.Field("OverwriteRewardLocalizedTexts", OverwriteRewardLocalizedTexts);
    v.Field("playerInventory", playerInventory);
    v.Field("coinObject", coinObject);
}

void UnlockableSO::Validate(engine::ContentErrors& errors) const {
    int rows = RequiredCostRows();
    // Without a reward asset the needed row count is unknown, so validation stops at this error.
    if (rows < 0) {
        errors.Add(name, "reward", "unlockable '" + name + "' has no reward asset set");
        return;
    }
    if (UnlockCosts.size() < static_cast<size_t>(rows))
        errors.Add(name, "UnlockCosts",
                   "unlockable '" + name + "' needs " + std::to_string(rows) + " cost rows, has " +
                       std::to_string(UnlockCosts.size()));
    if (!coinObject) errors.Add(name, "coinObject", "unlockable '" + name + "' names no coin asset");
    if (!playerInventory) errors.Add(name, "playerInventory", "unlockable '" + name + "' names no inventory");
}

QUELMIRE_REGISTER_ASSET(UnlockableSO)

}  // namespace game
