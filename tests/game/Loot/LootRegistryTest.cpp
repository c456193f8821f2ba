/*
 * Checks how LootManager turns the assets in the registry into ordered lists and id lookups, and
 * how it splits coins into piles. A test creates items or powerups, triggers the build through
 * LoadAllItems or by adding the first manager, and then reads the static lists and getters.
 * Settings that belong to a live manager, such as gameData, colours and unlockables, are assigned
 * after the component exists and are read when a getter is called.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/Interfaces/IPowerupLoot.h"
#include "game/Managers/LootManager.h"
#include "game/Saving/GameData.h"
#include "game/Variables/BoolVariable.h"
#include "game/Unlockables/UnlockableSO.h"
#include "LootFixture.h"

namespace {

using game::LootManager;
using Cave = game::LevelManager::CaveVariants;

// A powerup without behaviour of its own: stat decides whether the build should reset it, and
// resets counts how often that happened, so a test can tell one reset from none or two.
struct FakePowerup : engine::DataAsset, game::ILoot, game::IPowerupLoot {
    QUELMIRE_ASSET(FakePowerup)
    std::string id;
    bool stat = false;
    int resets = 0;
    void OnCollect(int, engine::Vector3) override {}
    std::string GetIcon() const override { return {}; }
    const std::string& PowerupId() const override { return id; }
    bool IsStatPowerup() const override { return stat; }
    void ResetPowerup() override { ++resets; }
};

class LootRegistryTest : public economy_test::EconomyWorld {
protected:
    game::ItemScriptableObject* Sorted(const std::string& id, int sortOrder, Rarity rarity, Attr attr = Attr::None) {
        auto* item = Item(id, rarity, attr);
        item->sortOrder = sortOrder;
        return item;
    }
    FakePowerup* Powerup(const std::string& id, bool stat) {
        auto* p = engine::AssetRegistry::Get().Create<FakePowerup>("Powerup_" + id, "Scriptable Objects/Loot/Powerups");
        p->id = id;
        p->stat = stat;
        return p;
    }
    // Comparing ids instead of pointers lets a failed expectation print the actual order.
    std::vector<std::string> Ids(const std::vector<game::ItemScriptableObject*>& items) {
        std::vector<std::string> out;
        for (auto* i : items) out.push_back(i->itemId);
        return out;
    }
    // Adding the first manager also builds the registry, so items and powerups have to be created
    // before this call.
    LootManager* MakeManager() { return engine::GameObject::Create("Loot")->AddComponent<LootManager>(); }
};

// Sort order outranks rarity: late_common has a lower rarity than epic but comes last because 5 is
// greater than 1. Within sort order 0, junk precedes the two rares, and a_rare precedes b_rare
// although it was created second.
TEST_F(LootRegistryTest, BuildsInSortOrderThenRarityThenNameAndSkipsIgnored) {
    Sorted("b_rare", 0, Rarity::Rare);
    Sorted("a_rare", 0, Rarity::Rare);  // same keys: the asset name decides
    Sorted("junk", 0, Rarity::Junk);
    Sorted("late_common", 5, Rarity::Common);
    Sorted("epic", 1, Rarity::Epic);
    Sorted("hidden", 0, Rarity::Common, Attr::Ignore);
    Item("elsewhere", Rarity::Common, Attr::None, "Scriptable Objects/Other");
    LootManager::LoadAllItems();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "load"));
    EXPECT_EQ(Ids(LootManager::allItems), (std::vector<std::string>{"junk", "a_rare", "b_rare", "epic", "late_common"}));
    EXPECT_EQ(Ids(LootManager::RareLoot), (std::vector<std::string>{"a_rare", "b_rare"}));
    // Junk is listed in allItems and can be found by id, but it gets no rarity list. Its lookup
    // returns null, the same answer as for the undefined rarity 42, so callers must check before
    // using the result.
    EXPECT_TRUE(LootManager::JunkLoot.empty());
    EXPECT_EQ(LootManager::GetItemsOfRarity(Rarity::Junk), nullptr);
    EXPECT_EQ(LootManager::GetItemsOfRarity(static_cast<Rarity>(42)), nullptr);
    EXPECT_NE(LootManager::GetItemScriptableObject("junk"), nullptr);
    EXPECT_EQ(LootManager::GetItemScriptableObject("hidden"), nullptr);
    EXPECT_EQ(LootManager::GetItemScriptableObject("elsewhere"), nullptr);
    EXPECT_EQ(LootManager::GetLootScriptableObject("nope"), nullptr);
}

TEST_F(LootRegistryTest, DuplicateIdsKeepTheFirstWithAnError) {
    // Both assets carry the id ore, and sort order 0 puts this one ahead of the other. The later
    // one is dropped from allItems as well as from the id lookup, which leaves one entry.
    auto* first = Sorted("ore", 0, Rarity::Common);
    Sorted("ore", 1, Rarity::Common);
    LootManager::LoadAllItems();
    EXPECT_EQ(LootManager::GetItemScriptableObject("ore"), first);
    EXPECT_EQ(LootManager::allItems.size(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Duplicate loot id 'ore'")) << log().Dump();
}

TEST_F(LootRegistryTest, PowerupsFollowItemsByIdAndStatPowerupsReset) {
    Item("ore");
    // Created in the opposite order to the expected one, so the result below shows that powerups
    // are sorted by id: ore, heal, speed.
    auto* speed = Powerup("speed", true);
    auto* heal = Powerup("heal", false);
    LootManager::LoadAllItems();
    auto all = LootManager::LootScriptableObjects();
    ASSERT_EQ(all.size(), 3u);
    // The cast converts to the ILoot base of FakePowerup, which is the pointer type the combined
    // list holds.
    EXPECT_EQ(all[1], static_cast<game::ILoot*>(heal));
    EXPECT_EQ(all[2], static_cast<game::ILoot*>(speed));
    EXPECT_EQ(speed->resets, 1);
    EXPECT_EQ(heal->resets, 0);
    // The item lookup does not return powerups even when the id exists. Finding speed takes the
    // general loot lookup on the next line.
    EXPECT_EQ(LootManager::GetItemScriptableObject("speed"), nullptr);
    EXPECT_EQ(LootManager::GetLootScriptableObject("speed"), static_cast<game::ILoot*>(speed));
}

TEST_F(LootRegistryTest, AvailabilityFollowsShopFlagsAndUnlockedCaves) {
    // One item per kind of location, all of the same rarity and sort order, so the asset name
    // alone decides the order of the results.
    struct Placed {
        const char* id;
        Cave cave;
        Attr attr;
    } placed[] = {{"home", Cave::Default, Attr::None},    {"anywhere", Cave::All, Attr::None},
                 {"dungeon", Cave::Dungeon, Attr::None}, {"lava", Cave::Lava, Attr::None},
                 {"nowhere", Cave::None, Attr::None},    {"home_excluded", Cave::Default, Attr::ShopExclude}};
    for (auto& s : placed) Item(s.id, Rarity::Epic, s.attr)->itemLocation = s.cave;
    auto& r = engine::AssetRegistry::Get();
    auto* save = r.Create<game::GameData>("Save");
    // Each slot gets its own variable. The slots are indexed by the cave's enum value, and Dungeon
    // is the one switched on below.
    for (size_t i = 0; i < save->unlockedCaves.size(); ++i)
        save->unlockedCaves[i] = r.Create<game::BoolVariable>("Unlocked" + std::to_string(i));
    save->unlockedCaves[static_cast<size_t>(Cave::Dungeon)]->value = true;
    // The build has already run when gameData is assigned, so the unlocked caves are looked up at
    // query time and not stored with the lists.
    MakeManager()->gameData = save;
    // With true, as for a shop, ShopExclude items are left out, and with false home_excluded
    // returns. Items placed in Default or All need no unlock flag here, while lava stays out
    // because its flag was not raised and None matches no cave.
    EXPECT_EQ(Ids(LootManager::GetAvailableItemsOfRarity(Rarity::Epic, true)),
              (std::vector<std::string>{"anywhere", "dungeon", "home"}));
    EXPECT_EQ(Ids(LootManager::GetAvailableItemsOfRarity(Rarity::Epic, false)),
              (std::vector<std::string>{"anywhere", "dungeon", "home", "home_excluded"}));
    EXPECT_TRUE(LootManager::GetAvailableItemsOfRarity(Rarity::Junk, false).empty());
}

TEST_F(LootRegistryTest, FirstManagerBuildsAndResetsVariablesALaterOneGoes) {
    Item("ore");
    auto* boost = Float("SpeedBoost", 3.0f);
    auto* manager = engine::GameObject::Create("Loot")->AddComponent<LootManager>();
    EXPECT_EQ(LootManager::Instance(), manager);
    EXPECT_NE(LootManager::GetItemScriptableObject("ore"), nullptr);
    // The list is filled after the manager's own build, so a second LoadAllItems is needed to
    // apply it. It takes boost from 3.0 to 1.0.
    manager->manualReset = {{boost, 1.0f}};
    LootManager::LoadAllItems();
    EXPECT_FLOAT_EQ(boost->Value(), 1.0f);

    auto* second = engine::GameObject::Create("Loot2")->AddComponent<LootManager>();
    (void)second;
    // A frame passes so that the second manager can finish its start-up and removal before the
    // instance is checked.
    Step();
    EXPECT_EQ(LootManager::Instance(), manager);
}

TEST_F(LootRegistryTest, LookupsOfTheLiveManager) {
    // Without a manager the static getters return null instead of failing.
    EXPECT_EQ(LootManager::GetCoinObject(), nullptr);
    EXPECT_EQ(LootManager::GetUnlockable(game::StatSO::StatTypes::Luck), nullptr);
    auto* manager = MakeManager();
    manager->coinObject = coin;
    auto* luckA = engine::AssetRegistry::Get().Create<game::UnlockableSO>("LuckA");
    auto* luckB = engine::AssetRegistry::Get().Create<game::UnlockableSO>("LuckB");
    auto* speed = engine::AssetRegistry::Get().Create<game::UnlockableSO>("Speed");
    using T = game::StatSO::StatTypes;
    // Two entries share Luck. The lookup returns the first in list order, so luckA wins over
    // luckB, and a type with no entry gives null.
    manager->unlockables = {{speed, T::Speed}, {luckA, T::Luck}, {luckB, T::Luck}};
    EXPECT_EQ(LootManager::GetCoinObject(), coin);
    EXPECT_EQ(LootManager::GetUnlockable(T::Luck), luckA);
    EXPECT_EQ(LootManager::GetUnlockable(T::None), nullptr);

    manager->junkColor = {0.5f, 0.5f, 0.5f, 1};
    manager->transcendedColor = {1, 0, 1, 1};
    EXPECT_EQ(manager->GetRarityColor(Rarity::Junk), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(manager->GetRarityColor(Rarity::Transcended), (engine::Color{1, 0, 1, 1}));
    // Rarity value 6 comes back as opaque black, not as a transparent colour or one of those set
    // above.
    EXPECT_EQ(manager->GetRarityColor(static_cast<Rarity>(6)), (engine::Color{0, 0, 0, 1}));
}

// The plain rows fit one pile per started 20 coins, at most 10 piles, with the coins per pile
// rounded up. For 41 coins that is 3 piles of 14, which pays 42, so the total can exceed the
// input. For 201 the limit holds the piles at 10 and the size grows to 21. With coinstone, 1 coin
// gives 5 piles and 25 coins give 10. Zero and negative amounts give no piles.
TEST(CoinPilesTest, EqualPilesRoundedUp) {
    struct Case {
        int coins;
        bool coinstone;
        int piles, each;
    } cases[] = {{1, false, 1, 1},   {2, false, 1, 2},    {20, false, 1, 20},  {21, false, 2, 11}, {25, false, 2, 13},
                 {40, false, 2, 20}, {41, false, 3, 14},  {200, false, 10, 20}, {201, false, 10, 21},
                 {1000, false, 10, 100}, {1, true, 5, 1}, {25, true, 10, 3},   {0, false, 0, 0},   {-4, true, 0, 0}};
    for (auto& c : cases) {
        auto split = LootManager::SplitCoins(c.coins, c.coinstone);
        EXPECT_EQ(split.piles, c.piles) << c.coins << (c.coinstone ? " coinstone" : "");
        EXPECT_EQ(split.coinsPerPile, c.each) << c.coins << (c.coinstone ? " coinstone" : "");
    }
}

}  // namespace
