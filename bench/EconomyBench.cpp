/*
 * Times rolling a chest's loot and loading the list of all items. Both benchmarks empty the
 * registry, fill it with records, with MakeItem supplying the items, and empty it again at the
 * end, so items from one run do not show up in the next.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Loot/Coin.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LootManager.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"

namespace {

using Rarity = game::ItemScriptableObject::ItemRarities;

// Rarity cycles through six values. The sort order is scattered but repeatable, starting 0, 62,
// 27, 89 for items 0 to 3, so items are not created in sorted order.
game::ItemScriptableObject* MakeItem(int i) {
    auto& r = engine::AssetRegistry::Get();
    auto* item = r.Create<game::ItemScriptableObject>("Bench Item " + std::to_string(i), "Scriptable Objects/Loot/Items");
    item->itemId = "bench_item_" + std::to_string(i);
    item->itemRarity = static_cast<Rarity>(i % 6);
    item->sortOrder = (i * 7919) % 97;
    return item;
}

// A chest like the content's: two rolls over three weighted entries, luck
// passes, a coin multiplier and the luck stat.
void BM_GenerateLootChest(benchmark::State& state) {
    engine::Log::Reset(false);
    engine::AssetRegistry::Reset();
    auto& r = engine::AssetRegistry::Get();
    auto* coins = r.Create<game::IntVariable>("Coins");
    auto* coin = r.Create<game::Coin>("Coin");
    coin->coinCount = coins;
    auto* luck = r.Create<game::StatSO>("Luck");
    luck->statValues = {1.2f};
    auto* passes = r.Create<game::FloatVariable>("Passes");
    // The benchmark argument, so the two runs compare one luck pass with three.
    passes->value = static_cast<float>(state.range(0));
    auto* coinMul = r.Create<game::FloatVariable>("CoinMul");
    coinMul->value = 1;
    auto* table = r.Create<game::LootTableScriptableObject>("Chest");
    table->coinObject = coin;
    table->luckStat = luck;
    table->luckMultiplier = passes;
    table->coinMultiplier = coinMul;
    table->coinCount = 15;
    game::LootTableRolls pool;
    pool.rollCount = 2;
    for (int i = 0; i < 3; ++i) {
        game::LootTableEntry e;
        e.loot = MakeItem(i);
        // The weights come out as 4, 2 and 1.
        e.weight = 4 >> i;
        // The pairs are {1, 3}, {2, 3} and {3, 3}, so the two ends meet on the last entry.
        e.count = {1.0f + static_cast<float>(i), 3.0f};
        e.randomChance = i == 2 ? 0.5f : 1.0f;
        pool.rolls.push_back(e);
    }
    // Copies the pool, so its entries must be complete by now.
    table->Pools = {pool};
    engine::Random::SetSource(nullptr);
    // Seeded once, outside the loop: iterations roll different loot, but a new run starts the same
    // sequence again.
    engine::Random::InitState(1234);
    for (auto _ : state) {
        auto loot = table->GenerateLoot();
        benchmark::DoNotOptimize(loot);
    }
    engine::AssetRegistry::Reset();
}
BENCHMARK(BM_GenerateLootChest)->Arg(1)->Arg(3);

void BM_LootRegistryBuild(benchmark::State& state) {
    engine::Log::Reset(false);
    engine::AssetRegistry::Reset();
    auto* inventory = engine::AssetRegistry::Get().Create<game::Inventory>("Inventory");
    for (int i = 0; i < state.range(0); ++i) MakeItem(i)->playerInventory = inventory;
    for (auto _ : state) {
        game::LootManager::LoadAllItems();
        benchmark::DoNotOptimize(game::LootManager::allItems.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Comes before the registry reset, because the item list points at registry records.
    game::LootManager::ResetStatics();
    engine::AssetRegistry::Reset();
}
BENCHMARK(BM_LootRegistryBuild)->Arg(30)->Arg(300);

}  // namespace
