// Headless over a table of seeds: build a floor, break every minable tile,
// walk the player to each drop; the inventory and coins then hold exactly
// what the breaks dropped.
#include <map>

#include "BuildFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/LootObject.h"
#include "game/Managers/LootManager.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace build_test {
namespace {

// The parameter is the seed. SetUp swaps the hand-made cave of the base class for the loaded game
// content, so floors here come from the real tables.
class BreakEverythingTest : public BuildTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LoadGameContent();
        auto& registry = engine::AssetRegistry::Get();
        generator->caveData = registry.Find<game::CaveDataScriptableObject>("Cave Data Default");
        generator->settings = registry.Find<game::GenerationSettingsScriptableObject>("GenerationSettings Default");
        generator->randomSeed = false;
        player = registry.Find<game::Vector3Variable>("PlayerPosition");
        inventory = registry.Find<game::Inventory>("PlayerInventory");
        coin = registry.Find<game::Coin>("Coin");
        ASSERT_TRUE(player && inventory && coin && generator->caveData && generator->settings);
        auto* go = engine::GameObject::Create("LootManager");
        // The object stays inactive until coinObject is set, so the manager does not start up
        // without it.
        go->SetActive(false);
        loot = go->AddComponent<game::LootManager>();
        loot->coinObject = coin;
        go->SetActive(true);
    }
    game::Vector3Variable* player = nullptr;
    game::Inventory* inventory = nullptr;
    game::Coin* coin = nullptr;
    game::LootManager* loot = nullptr;
};

TEST_P(BreakEverythingTest, EveryBreakIsCollectedInFull) {
    // The player is parked far off the map, so no drop is picked up before the totals below have
    // been taken.
    player->SetValue({-1000, 0, -1000});
    generator->seed = GetParam();
    generator->FullGenerate(false);
    // Coin and inventory are registry assets that can already hold something, so the test compares
    // gains and not totals.
    const int coinsBefore = coin->CoinCount();

    // Breaking a tile can change LevelManager::Tiles, so the tiles are listed first and broken
    // afterwards. Handles let the loops skip a tile that has gone in the meantime.
    std::vector<engine::Handle<game::TileDestroyable>> tiles;
    for (auto& [cell, handle] : LevelManager::Tiles)
        if (auto* t = dynamic_cast<game::TileDestroyable*>(handle.Get())) tiles.emplace_back(t);
    ASSERT_GT(tiles.size(), 10u);
    for (auto& t : tiles)
        if (t && t->CanBeDamaged()) t->OnDamage(game::TileDestroyable::CRIT_DAMAGE);
    // A tile passes if it no longer exists or if it can no longer be damaged.
    for (auto& t : tiles) EXPECT_FALSE(t && t->CanBeDamaged()) << "every minable tile broke";

    // The expected amounts come from the drops themselves before any is collected. Drops of one
    // item are added up by id, so 2 and 3 of the same item make 5.
    std::map<std::string, int> items;
    int coins = 0;
    for (auto& d : loot->activeObjects) {
        ASSERT_TRUE(d);
        if (d->lootData.lootType == coin) coins += d->lootData.lootCount;
        else if (auto* item = dynamic_cast<game::ItemScriptableObject*>(d->lootData.lootType))
            items[item->itemId] += d->lootData.lootCount;
    }
    ASSERT_FALSE(items.empty());
    std::map<std::string, int> before;
    for (auto& [id, count] : items) {
        auto it = inventory->InventoryDictionary.find(id);
        before[id] = it != inventory->InventoryDictionary.end() ? it->second.count : 0;
    }

    Step(90);  // bursts end, drops settle
    // Each round walks to the first drop still lying and waits 20 frames. The limit of 400 stops a
    // drop that cannot be reached from looping forever; the check below then reports it.
    for (int round = 0; round < 400; ++round) {
        game::LootObject* next = nullptr;
        for (auto& d : loot->activeObjects)
            if (d && !d->Collected()) {
                next = d.Get();
                break;
            }
        if (!next) break;
        player->SetValue(next->transform()->position());
        Step(20);
    }
    for (auto& d : loot->activeObjects) EXPECT_FALSE(d && !d->Collected()) << "a drop was left lying";
    // Indexing creates an empty entry for a missing id, so an item that never arrived shows up as
    // a wrong count.
    for (auto& [id, count] : items) EXPECT_EQ(inventory->InventoryDictionary[id].count - before[id], count) << id;
    EXPECT_EQ(coin->CoinCount() - coinsBefore, coins);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BreakEverythingTest, ::testing::Values(1, 42, 2026, -9));

}  // namespace
}  // namespace build_test
