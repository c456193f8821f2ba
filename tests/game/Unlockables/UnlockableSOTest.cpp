/*
 * Follows an unlock from its price to its reward: which cost row applies, whether coins and held
 * items cover it, what a purchase takes, and what text describes the result. The fixture wires one
 * unlock to a coin and an inventory, and its helpers attach a stat or potion whose level or tier
 * picks the row in UnlockCosts. Tests change that level, tier or the holdings directly and then
 * ask the unlock again, so its answers have to come from the current state. The closing tests
 * cover row padding and content checks.
 */
#include <gtest/gtest.h>

#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "../Loot/LootFixture.h"

namespace {

using game::UnlockableSO;
using game::UnlockCost;
using game::UnlockInput;
using Rewards = game::UnlockableSO::UnlockRewards;

struct CountingTrigger : engine::DataAsset, game::IAchievementTrigger {
    const char* TypeName() const override { return "CountingTrigger"; }
    void Trigger() override { ++fired; }
    int fired = 0;
};

// The unlock starts with no reward asset and no cost rows. A test calls Stat or Potion, or sets
// the item reward fields itself, before asking about prices.
class UnlockableTest : public economy_test::EconomyWorld {
protected:
    UnlockableTest() {
        ore = Item("ore");
        gem = Item("gem", Rarity::Epic, Attr::IsGem);
        unlock = engine::AssetRegistry::Get().Create<UnlockableSO>("Unlock");
        unlock->coinObject = coin;
        unlock->playerInventory = inventory;
    }
    game::StatSO* Stat(std::vector<float> values, int level) {
        auto* s = engine::AssetRegistry::Get().Create<game::StatSO>("Stat" + std::to_string(++made));
        s->statValues = std::move(values);
        s->statIndex = level;
        unlock->reward = Rewards::Stat;
        unlock->statReward = s;
        return s;
    }
    // The two tiers are set apart on purpose: calls with false price the bought tier, calls with
    // true price VisualTier.
    game::PotionSO* Potion(int tier, int visualTier, int time) {
        auto* p = engine::AssetRegistry::Get().Create<game::PotionSO>("Potion" + std::to_string(++made));
        p->potionTierValues = {1, 2, 3, 4};
        p->SetTier(tier);
        p->VisualTier = visualTier;
        p->TimeRemaining = time;
        unlock->reward = Rewards::Potion;
        unlock->potionReward = p;
        return p;
    }
    // Replaces the entry instead of adding to it. A count of 0 still leaves an entry, which
    // differs from an item that was never held.
    void Hold(const std::string& id, int n) { inventory->InventoryDictionary[id] = {n, false}; }

    game::ItemScriptableObject* ore = nullptr;
    game::ItemScriptableObject* gem = nullptr;
    UnlockableSO* unlock = nullptr;
    int made = 0;
};

TEST_F(UnlockableTest, StatRowsFollowTheLevel) {
    auto* stat = Stat({1, 2, 3, 4}, 1);
    // Row n pays for the step from level n to n + 1, so four values need three rows and level 1
    // costs 20.
    unlock->UnlockCosts = {{10, {}}, {20, {}}, {30, {}}};
    EXPECT_EQ(unlock->GetUnlockCoinCost(), 20);
    stat->statIndex = 3;
    EXPECT_TRUE(unlock->UnlockMaxed());
    // Plenty of coins, so the refusal below can come from the maxed level alone.
    coins->value = 1000;
    EXPECT_FALSE(unlock->IsAffordable(false));
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();  // the missing row is never read
}

TEST_F(UnlockableTest, AffordabilityCountsCoinsAndItems) {
    Stat({1, 2}, 0);
    // The input without an item must be ignored; if its 99 counted, no case below could be
    // affordable.
    unlock->UnlockCosts = {{50, {UnlockInput(ore, 3), UnlockInput(nullptr, 99)}}};
    struct Case {
        int coins;
        int ore;  // -1: never held
        bool affordable;
    } cases[] = {{50, 3, true}, {49, 3, false}, {50, 2, false}, {50, -1, false}, {80, 5, true}};
    for (auto& c : cases) {
        coins->value = c.coins;
        // Without the clear, the -1 case would still see the ore of the case before it.
        inventory->InventoryDictionary.clear();
        if (c.ore >= 0) Hold("ore", c.ore);
        EXPECT_EQ(unlock->IsAffordable(false), c.affordable) << c.coins << " coins, " << c.ore << " ore";
    }
}

TEST_F(UnlockableTest, ItemRewardsCanBeBoughtAgainOnceSpent) {
    unlock->reward = Rewards::Item;
    unlock->itemReward = ore;
    unlock->itemRewardCount = 1;
    unlock->UnlockCosts = {{5, {}}};
    coins->value = 5;
    EXPECT_TRUE(unlock->IsAffordable(false));
    // Holding the one ore that the reward grants counts as maxed, although the coins still cover
    // the price. Spending it reopens the unlock.
    Hold("ore", 1);
    EXPECT_TRUE(unlock->UnlockMaxed());
    EXPECT_FALSE(unlock->IsAffordable(false));
    Hold("ore", 0);
    EXPECT_FALSE(unlock->UnlockMaxed());
    EXPECT_TRUE(unlock->IsAffordable(false));
    EXPECT_EQ(unlock->GetUnlockResult(0), "+1");
}

TEST_F(UnlockableTest, PotionsPayInItemsByTier) {
    auto* potion = Potion(2, 2, 1000);
    unlock->UnlockCosts = {{999, {UnlockInput(ore, 1)}}, {999, {UnlockInput(ore, 2)}}, {999, {UnlockInput(ore, 3)}}};
    // Potions cost items alone, so the 999 in the rows is ignored.
    EXPECT_EQ(unlock->GetUnlockCoinCost(), 0);
    // Tiers count from 1, so tier 2 pays the second row: 2 ore.
    Hold("ore", 2);
    EXPECT_TRUE(unlock->IsAffordable(false));
    EXPECT_TRUE(unlock->Purchase(false));
    EXPECT_EQ(potion->TimeRemaining, 1200);
    EXPECT_EQ(inventory->CountOf("ore"), 0);

    // Full: not affordable at the bought tier, affordable with another tier selected.
    Hold("ore", 3);
    EXPECT_FALSE(unlock->IsAffordable(false));
    potion->VisualTier = 3;
    EXPECT_TRUE(unlock->IsAffordable(true));
    Hold("ore", 2);
    EXPECT_FALSE(unlock->IsAffordable(true));  // tier 3's row wants 3
    // Time is still full here. It blocks a purchase while VisualTier equals the bought tier, as
    // above; with VisualTier at 3 even the check for tier 2 passes.
    EXPECT_TRUE(unlock->IsAffordable(false));  // tier 2's row wants 2
}

TEST_F(UnlockableTest, VisualTierRowIsClamped) {
    auto* potion = Potion(1, 0, 0);
    unlock->UnlockCosts = {{0, {UnlockInput(ore, 1)}}, {0, {UnlockInput(ore, 2)}}, {0, {UnlockInput(ore, 3)}}};
    // The row is VisualTier - 1 held within 0 to 2: 0 and -2 give the first row, 9 gives the
    // third.
    for (auto [visual, wanted] : {std::pair{0, 1}, {-2, 1}, {2, 2}, {3, 3}, {9, 3}}) {
        potion->VisualTier = visual;
        EXPECT_EQ(unlock->GetUnlockCost(true).unlockInputs[0].cost, wanted) << visual;
    }
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u);
}

TEST_F(UnlockableTest, PayingKeepsGemsAndSkipsEmptyInputs) {
    Stat({1, 2}, 0);
    // The gem has to be held but is not spent, unlike the ore: 5 - 2 leaves 3 ore, while the gem
    // count stays 1.
    unlock->UnlockCosts = {{30, {UnlockInput(ore, 2), UnlockInput(gem, 1), UnlockInput(nullptr, 4)}}};
    coins->value = 40;
    Hold("ore", 5);
    Hold("gem", 1);
    ASSERT_TRUE(unlock->Purchase(false));
    EXPECT_EQ(coin->CoinCount(), 10);
    EXPECT_EQ(inventory->CountOf("ore"), 3);
    EXPECT_EQ(inventory->CountOf("gem"), 1);
    EXPECT_EQ(unlock->statReward->StatIndex(), 1);
    EXPECT_FALSE(unlock->Purchase(false));  // maxed now: nothing more is taken
    EXPECT_EQ(coin->CoinCount(), 10);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

TEST_F(UnlockableTest, FinalTierFiresItsAchievementOnlyOnTheLastLevel) {
    auto* stat = Stat({1, 2, 3}, 0);
    // Lives on the stack and outside the registry, so it has to outlive the BuyUnlock calls that
    // reach it through the unlock.
    CountingTrigger trigger;
    unlock->finalTierAchievement = &trigger;
    // BuyUnlock grants the reward without looking at a price; this unlock has no cost rows. The
    // first call moves the stat from 0 to 1, the second reaches the last index, 2.
    unlock->BuyUnlock();
    EXPECT_EQ(trigger.fired, 0);
    unlock->BuyUnlock();
    EXPECT_EQ(trigger.fired, 1);
    EXPECT_EQ(stat->StatIndex(), 2);
}

TEST_F(UnlockableTest, ResultTexts) {
    auto* stat = Stat({1, 1.25f, 2}, 0);
    // The argument is an offset from the current level, so level 0 with 1 reads the second value.
    EXPECT_EQ(unlock->GetUnlockResult(1), "1.25");
    stat->statIndex = 2;
    EXPECT_EQ(unlock->GetUnlockResult(0), "2");
    unlock->overwriteRewardText = true;
    unlock->OverwriteRewardTexts = {"Small", "Big"};
    stat->statIndex = 1;
    // Replacement texts are picked by level plus offset too: 1 + 0 is "Big", and 1 + 1 runs past
    // the two texts.
    EXPECT_EQ(unlock->GetUnlockResult(0), "Big");
    EXPECT_EQ(unlock->GetUnlockResult(1), "");  // past the list: logged, empty
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1u);
    unlock->OverwriteStringFormat = "Size: {0}";
    // Here the argument is a plain index into the texts, not an offset: the level is 1, yet 0
    // gives "Small". An index past the end yields an empty string, without the "Size: " around it.
    EXPECT_EQ(unlock->GetLocalizedReward(0), "Size: Small");
    EXPECT_EQ(unlock->GetLocalizedReward(5), "");
    Potion(1, 1, 0);
    EXPECT_EQ(unlock->GetUnlockResult(0), "");
}

// A stat value shown to the player is plain decimal in its shortest form.
TEST_F(UnlockableTest, ResultTextsNeverUseExponentForm) {
    // Shortest-form float printing tends to pick exponents for values such as 100000 and 1e-5, and
    // the default six digits of a stream would cut 1234567 short.
    std::pair<float, const char*> cases[] = {{100000.0f, "100000"}, {1.5f, "1.5"},     {2.0f, "2"},
                                             {0.1f, "0.1"},         {1e-5f, "0.00001"}, {3e9f, "3000000000"},
                                             {-0.25f, "-0.25"},     {1234567.0f, "1234567"}};
    for (auto [value, text] : cases) {
        Stat({value}, 0);
        EXPECT_EQ(unlock->GetUnlockResult(0), text) << value;
    }
}

TEST_F(UnlockableTest, Numerals) {
    // Only 1 to 10 have numerals here; 0 and larger numbers print as they are. Negative indexes
    // print one higher, so -1 gives "0" and -2 gives "-1".
    std::pair<int, const char*> cases[] = {{0, "0"},  {1, "I"},   {2, "II"},   {3, "III"}, {4, "IV"},  {5, "V"},
                                           {6, "VI"}, {7, "VII"}, {8, "VIII"}, {9, "IX"},  {10, "X"},  {11, "11"},
                                           {25, "25"}, {-1, "0"},  {-2, "-1"}};
    for (auto [index, text] : cases) EXPECT_EQ(UnlockableSO::IndexToNumeral(index), text) << index;
}

TEST_F(UnlockableTest, CostLengthPadsWithoutRemoving) {
    EXPECT_TRUE(unlock->SetCostLength());  // no stat set: no rows
    EXPECT_TRUE(unlock->UnlockCosts.empty());
    Stat({1, 2, 3, 4}, 0);
    unlock->UnlockCosts = {{7, {}}};
    // Four values need three rows, so one row is too few: the call reports false, adds two and
    // keeps the existing cost of 7.
    EXPECT_FALSE(unlock->SetCostLength());
    ASSERT_EQ(unlock->UnlockCosts.size(), 3u);
    EXPECT_EQ(unlock->UnlockCosts[0].coinCost, 7);
    Potion(1, 1, 0);
    // Five rows are more than the potion's four tiers need, and the surplus must stay.
    unlock->UnlockCosts.resize(5);
    unlock->SetCostLength();
    EXPECT_EQ(unlock->UnlockCosts.size(), 5u);
}

TEST_F(UnlockableTest, ContentNeedsTheRowsItsRewardBuys) {
    engine::ContentErrors errors;
    // ReachUp names no reward kind and is checked as a stat: three values need two rows, and it
    // has one. Nothing asks for a potion but names none. Both are reported by the same load.
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(R"([
        {"type":"StatSO","name":"Reach","statValues":[1,2,3]},
        {"type":"UnlockableSO","name":"ReachUp","statReward":"Reach","coinObject":"Coin","playerInventory":"Inventory",
         "UnlockCosts":[{"coinCost":5}]},
        {"type":"UnlockableSO","name":"Nothing","reward":"Potion","coinObject":"Coin","playerInventory":"Inventory"}])",
                                                        "unlockables.json", errors));
    EXPECT_TRUE(errors.Contains("ReachUp")) << errors.ToString();
    EXPECT_TRUE(errors.Contains("needs 2 cost rows"));
    EXPECT_TRUE(errors.Contains("Nothing"));
}

}  // namespace
