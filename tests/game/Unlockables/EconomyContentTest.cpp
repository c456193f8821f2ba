/*
 * Runs the shipped game content through the real economy code, so a mistake in a data file fails
 * here as well as a mistake in the logic. Every test starts by loading the content and then the
 * item lists. The tests buy each unlockable to its end, check the counts and first values of the
 * assets, roll every loot table and look up each displayed name in each locale. Several finish by
 * requiring an empty error log, because loading and rolling report problems there without
 * stopping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/AssetRegistry.h"
#include "engine/text/Localization.h"
#include "game/Loot/Coin.h"
#include "game/Loot/GemLootTable.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Skills/SkillSO.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Unlockables/StatSO.h"
#include "game/Unlockables/UnlockableSO.h"
#include "game/Variables/IntVariable.h"
#include "support/TestWorld.h"

namespace {

using game::UnlockableSO;

class EconomyContentTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        // The content comes first, since the item lists are filled from assets that must already
        // be registered.
        LoadGameContent();
        game::LootManager::LoadAllItems();
    }
    template <class T>
    std::vector<T*> All() { return engine::AssetRegistry::Get().All<T>(); }
};

// Every unlockable starts with an empty inventory and purse and is given exactly the price of one
// level at a time. This catches a cost that cannot be paid, a level that never ends and a purchase
// that takes too much or too little.
TEST_F(EconomyContentTest, EveryUnlockableCanBeBoughtFromNothingToItsEnd) {
    auto* inventory = engine::AssetRegistry::Get().Find<game::Inventory>("PlayerInventory");
    ASSERT_NE(inventory, nullptr);
    auto unlockables = All<UnlockableSO>();
    ASSERT_FALSE(unlockables.empty());
    for (UnlockableSO* u : unlockables) {
        SCOPED_TRACE(u->name);
        // The inventory and the coin count are shared assets, so leftovers from the previous
        // unlockable would hide a cost that cannot be met.
        inventory->InventoryDictionary.clear();
        u->coinObject->coinCount->value = 0;
        // Potions and stats carry their progress in the reward asset itself, so that has to be
        // reset as well.
        if (u->isPotionReward()) {
            u->potionReward->TimeRemaining = 0;
            u->potionReward->SetTier(1);
            u->potionReward->VisualTier = 1;
        }
        if (u->isStatReward()) u->statReward->statIndex = 0;
        EXPECT_FALSE(u->IsAffordable(false) && u->GetUnlockCoinCost() > 0) << "free for an empty purse";
        int bought = 0;
        // The limit of 20 ends the loop for an unlockable that never reports being maxed; the
        // checks after the loop then fail instead of the test hanging.
        while (!u->UnlockMaxed() && bought < 20) {
            // Exactly enough: the row's coins and items, nothing more.
            const game::UnlockCost& row = u->GetUnlockCost(false);
            // The coin cost is set, not added, so an overcharge or a leftover shows up as a count
            // other than 0 after the purchase.
            u->coinObject->coinCount->value = u->GetUnlockCoinCost();
            for (auto& input : row.unlockInputs)
                if (input.item) inventory->InventoryDictionary[input.item->itemId].count = input.cost;
            // Stops the whole test on failure, as a refused purchase makes no progress and would
            // only repeat the same message.
            ASSERT_TRUE(u->Purchase(false)) << "level " << bought;
            EXPECT_EQ(u->coinObject->CoinCount(), 0);
            for (auto& input : row.unlockInputs) {
                // Gems are a requirement and stay in the inventory, while other items are spent.
                // The row was fetched before the purchase, so this checks the level just paid for
                // and not the next one.
                bool kept = input.item->HasAttribute(game::ItemScriptableObject::ItemAttributes::IsGem);
                EXPECT_EQ(inventory->CountOf(input.item->itemId), kept ? input.cost : 0) << input.item->itemId;
            }
            ++bought;
        }
        EXPECT_TRUE(u->UnlockMaxed());
        EXPECT_FALSE(u->IsAffordable(false));
        // A stat begins on its first value, so three values mean two purchases. An item is bought
        // once.
        int levels = u->isStatReward() ? u->statReward->StatValueCount() - 1 : u->isItemReward() ? 1 : 4;
        EXPECT_EQ(bought, levels);  // a potion takes 4 x 5 minutes to fill its 20
    }
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

TEST_F(EconomyContentTest, StatsAbilitiesPotionsAndSkillsHoldTheirShape) {
    // A set counts distinct types, so two stats of the same type cannot make up for a missing one.
    std::set<game::StatSO::StatTypes> types;
    for (auto* s : All<game::StatSO>()) types.insert(s->statType);
    EXPECT_EQ(types.size(), 29u);  // every type but None
    for (auto* a : All<game::AbilitySO>()) {
        SCOPED_TRACE(a->name);
        EXPECT_EQ(a->phaseStat->statValues, (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(a->abilityIcons.size(), 3u);
    }
    EXPECT_EQ(All<game::AbilitySO>().size(), 3u);
    auto* luck = engine::AssetRegistry::Get().Find<game::StatSO>("LuckStat");
    ASSERT_NE(luck, nullptr);
    EXPECT_EQ(luck->statValues[0], 1.0f);
    std::map<game::PotionSO::PotionType, game::PotionSO*> potions;
    for (auto* p : All<game::PotionSO>()) potions[p->type] = p;
    // Must stop the test when it fails, because operator[] below would insert a null pointer for a
    // missing type and then read through it.
    ASSERT_EQ(potions.size(), 5u);
    // The first entry is the value of a potion that is not running, so it has to be neutral: 0 for
    // this type and 1 for the next.
    EXPECT_EQ(potions[game::PotionSO::PotionType::Pink]->potionTierValues[0], 0.0f);
    EXPECT_EQ(potions[game::PotionSO::PotionType::Enemy]->potionTierValues[0], 1.0f);
    auto* db = engine::AssetRegistry::Get().Find<game::SkillsDatabase>("SkillsDatabase");
    ASSERT_NE(db, nullptr);
    // Compares counts only: a skill asset that was never added to the database makes the two
    // differ.
    EXPECT_EQ(db->skills.size(), All<game::SkillSO>().size());
}

TEST_F(EconomyContentTest, ShopsReachEveryRarityFromTheFirstCave) {
    using R = game::ItemScriptableObject::ItemRarities;
    for (R r : {R::Common, R::Rare, R::Epic, R::Legendary, R::Transcended})
        EXPECT_FALSE(game::LootManager::GetAvailableItemsOfRarity(r, true).empty()) << static_cast<int>(r);
    EXPECT_EQ(game::LootManager::GetItemScriptableObject("coin"), nullptr);  // the coin item stands for the purse
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

TEST_F(EconomyContentTest, EveryTableRollsWithoutErrors) {
    // A fixed seed makes the rolls repeat from run to run, so a failing table fails again in the
    // same way.
    engine::Random::InitState(7);
    for (auto* t : All<game::LootTableScriptableObject>()) {
        SCOPED_TRACE(t->name);
        for (int i = 0; i < 50; ++i) {
            auto loot = t->GenerateLoot();
            // An empty result would make the end() - 1 below invalid, so the test has to stop
            // here.
            ASSERT_FALSE(loot.empty());
            // Coins close the roll; a gem table's gem may follow them.
            auto last = loot.end() - 1;
            // For an item, coin, gem roll, the last entry is the gem and one step back reaches the
            // coins. The begin() check prevents stepping before the first entry. The coin object
            // is cast to ILoot so that both sides compare as the same base pointer.
            if (dynamic_cast<game::GemLootTable*>(t) && last != loot.begin() && last->first != static_cast<game::ILoot*>(t->coinObject))
                --last;
            EXPECT_EQ(last->first, static_cast<game::ILoot*>(t->coinObject));
        }
    }
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u) << log().Dump();
}

// Gathers the text keys of all content types first, then compares them with the raw locale files
// instead of asking for translations.
TEST_F(EconomyContentTest, EveryNameHasATextInEveryLocale) {
    std::vector<std::string> keys;
    for (auto* i : All<game::ItemScriptableObject>()) keys.insert(keys.end(), {i->itemName, i->itemNamePural, i->itemDesc});
    for (auto* u : All<UnlockableSO>()) keys.insert(keys.end(), {u->unlockName, u->unlockDesc});
    for (auto* s : All<game::SkillSO>()) keys.insert(keys.end(), {s->skillName, s->description});
    for (auto* p : All<game::PotionSO>()) keys.push_back(p->potionName);
    for (auto* a : All<game::AbilitySO>()) keys.insert(keys.end(), {a->abilityName, a->abilityDescription});
    // Each locale on its own: the default locale's fallback must not hide a gap.
    namespace fs = std::filesystem;
    const fs::path locales = fs::path(QUELMIRE_CONTENT_DIR) / "locales";
    for (auto& locale : engine::Localization::Get().Locales()) {
        std::set<std::string> present;
        // A locale's texts may be split over several files, so their top-level keys are merged
        // before anything is looked up.
        for (auto& file : fs::directory_iterator(locales / locale.code)) {
            std::ifstream in(file.path());
            auto table = nlohmann::json::parse(in);
            for (auto it = table.begin(); it != table.end(); ++it) present.insert(it.key());
        }
        for (auto& k : keys) {
            // An empty key means the asset itself lacks a name, which is a fault in the content
            // and not in a locale.
            ASSERT_FALSE(k.empty());
            EXPECT_TRUE(present.count(k)) << locale.code << ": " << k;
        }
    }
}

}  // namespace
