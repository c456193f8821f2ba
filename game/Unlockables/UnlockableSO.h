#pragma once
// Something the camp sells for coins and items: the next level of a stat, an
// item, or five more minutes of a potion. It keeps no state of its own.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Unlockables/StatSO.h"

namespace game {

class Coin;
class GameEvent;
class IAchievementTrigger;
class Inventory;
class ItemScriptableObject;
class PotionSO;

struct UnlockInput {
    ItemScriptableObject* item = nullptr;
    int cost = 0;
    UnlockInput() = default;
    UnlockInput(ItemScriptableObject* item, int cost) : item(item), cost(cost) {}
    void Describe(engine::FieldVisitor& v);
};

struct UnlockCost {
    int coinCost = 0;
    std::vector<UnlockInput> unlockInputs;
    void Describe(engine::FieldVisitor& v);
};

class UnlockableSO : public engine::DataAsset {
    QUELMIRE_ASSET(UnlockableSO)
public:
    enum class UnlockRewards { Stat = 0, Item = 1, Potion = 2 };

    std::string unlockIcon;
    std::string unlockName;  // keys in the unlockables locale table
    std::string unlockDesc;
    std::string upgradeTypeIcon;
    std::string upgradeTypeName;
    float upgradeTypeScale = 1;
    GameEvent* onBuyUnlock = nullptr;
    StatSO::StatTypes unlockType = StatSO::StatTypes::PickaxeDamage;
    UnlockRewards reward = UnlockRewards::Stat;
    StatSO* statReward = nullptr;
    IAchievementTrigger* finalTierAchievement = nullptr;
    ItemScriptableObject* itemReward = nullptr;
    int itemRewardCount = 0;
    PotionSO* potionReward = nullptr;
    std::vector<UnlockCost> UnlockCosts;
    bool showAsMultiplier = false;
    bool overwriteRewardText = false;
    std::string OverwriteStringFormat;  // key with one argument
    std::vector<std::string> OverwriteRewardTexts;
    bool OverwriteWithLocalizedStrings = false;
    std::vector<std::string> OverwriteRewardLocalizedTexts;  // keys
    Inventory* playerInventory = nullptr;
    Coin* coinObject = nullptr;

    bool isStatReward() const { return reward == UnlockRewards::Stat; }
    bool isItemReward() const { return reward == UnlockRewards::Item; }
    bool isPotionReward() const { return reward == UnlockRewards::Potion; }

    std::string UnlockName() const;
    std::string UnlockDesc() const;
    void ChangeDesc(const std::string& newDesc) { unlockDesc = newDesc; }

    bool UnlockMaxed() const;
    // The cost row of the next purchase. A row the list does not have is
    // logged and reads as free of items and coins.
    const UnlockCost& GetUnlockCost(bool overrideWithVisual) const;
    int GetUnlockCoinCost() const;
    bool IsAffordable(bool overrideWithVisual) const;
    // Takes the coins and every input with an item that is not a gem (gems
    // are required but kept). Call after IsAffordable.
    void PayUnlockCost(bool overrideWithVisual) const;
    // Grants one purchase; the caller has already paid.
    void BuyUnlock();
    // IsAffordable, then pay, then grant. False (nothing changes) when not
    // affordable.
    bool Purchase(bool overrideWithVisual);

    std::string GetUnlockResult(int offset) const;
    std::string GetLocalizedReward(int index) const;
    static std::string IndexToNumeral(int index);
    // Authoring check: pads the cost rows to the purchasable levels; true
    // (and no rows) when the reward asset is unset.
    bool SetCostLength();
    // Cost rows the reward needs: stat levels - 1, one for an item, three for
    // a potion; -1 without a reward asset.
    int RequiredCostRows() const;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

private:
    int CostRowIndex(bool overrideWithVisual) const;
};

}  // namespace game

template <>
struct engine::EnumNames<game::UnlockableSO::UnlockRewards> {
    using T = game::UnlockableSO::UnlockRewards;
    static constexpr std::pair<T, const char*> values[] = {{T::Stat, "Stat"}, {T::Item, "Item"}, {T::Potion, "Potion"}};
};
