/*
 * Checks what loot tables pay out by scripting the random source and comparing the resulting map
 * of loot to amounts. A test fills a table's pools, queues the integers and floats that the rolls
 * will consume, calls GenerateLoot and reads both the loot and the recorded draws. The order of
 * draws is part of the contract: a queue filled in another order would feed a chance value to a
 * count. The gem table tests reuse the same setup but vary the current cave and the inventory.
 */
#include <gtest/gtest.h>

#include "game/Loot/GemLootTable.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Unlockables/StatSO.h"
#include "LootFixture.h"

namespace {

using engine::RandomCall;
using game::LootTableEntry;
using game::LootTableRolls;
using game::LootTableScriptableObject;
using Kind = engine::RandomCall::Kind;

class LootTableTest : public economy_test::EconomyWorld {
protected:
    LootTableTest() {
        ore = Item("ore");
        gem = Item("gemstone");
        table = engine::AssetRegistry::Get().Create<LootTableScriptableObject>("Table");
        table->coinObject = coin;
    }
    // The defaults describe a certain drop: a chance of 1 passes whatever is drawn, so tests about
    // weights or passes can ignore it.
    LootTableEntry Entry(game::ILoot* loot, int weight, engine::Vector2 count = {1, 1}, float chance = 1) {
        LootTableEntry e;
        e.loot = loot;
        e.weight = weight;
        e.count = count;
        e.randomChance = chance;
        return e;
    }
    game::StatSO* Luck(float value) {
        // The running number gives each stat its own asset name when a test makes several.
        auto* s = engine::AssetRegistry::Get().Create<game::StatSO>("Luck" + std::to_string(++made));
        s->statValues = {value};
        return s;
    }
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        // The cast is needed because this method is const while random() is not. Nothing is
        // changed through it.
        for (auto& c : const_cast<LootTableTest*>(this)->random().Calls()) out.push_back(c.kind);
        return out;
    }

    game::ItemScriptableObject* ore = nullptr;
    game::ItemScriptableObject* gem = nullptr;
    LootTableScriptableObject* table = nullptr;
    int made = 0;
};

TEST_F(LootTableTest, PicksByRunningWeightAndKeepsDrawOrder) {
    // Weights 3 and 1: d = 0..2 picks the first, d = 3 the second.
    table->Pools.push_back({4, {Entry(ore, 3), Entry(gem, 1)}, 0});
    random().PushInts({0, 2, 3, 1});
    // Four pairs, one per roll: 0.5 passes the chance of 1, and a count draw of 0.0 yields one
    // item. Three picks of ore and one of gem therefore give 3 and 1.
    random().PushFloats({0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f});
    auto loot = table->GenerateLoot();
    EXPECT_EQ(loot[ore], 3);
    EXPECT_EQ(loot[gem], 1);
    // Per roll: integer, then chance, then count.
    std::vector<Kind> expected;
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {Kind::RangeInt, Kind::RangeFloat, Kind::RangeFloat});
    EXPECT_EQ(Kinds(), expected);
    EXPECT_EQ(random().Calls()[0].max, 4.0f);  // the drawn range is [0, total)
    // Entries in first-added order, coins last.
    std::vector<game::ILoot*> order;
    for (auto& [l, n] : loot) order.push_back(l);
    EXPECT_EQ(order, (std::vector<game::ILoot*>{ore, gem, coin}));
}

TEST_F(LootTableTest, CountsFollowTheRangeAndBaseMultiplier) {
    struct Case {
        engine::Vector2 count;
        float drawn;  // in [count.x - 1, count.y]
        float luck;   // 0: no luck stat
        int expected;
    } cases[] = {
        {{1, 1}, 0.0f, 0, 1},    {{1, 1}, 0.99f, 0, 2},  // 0.99 x 1.3 = 1.287
        {{1, 1}, 0.76f, 0, 1},   {{1, 1}, 1.0f, 0, 2},   {{2, 4}, 1.0f, 0, 2},
        {{2, 4}, 4.0f, 0, 6},    {{0, 0}, 0.0f, 0, 1},   {{0, 0}, -0.5f, 0, 0},
        {{1, 1}, 1.0f, 1.5f, 2}, {{2, 4}, 4.0f, 2.0f, 11},  // 4 x 2 x 1.3 = 10.4
    };
    for (auto& c : cases) {
        table->Pools = {{1, {Entry(ore, 1, c.count)}, 0}};
        table->luckStat = c.luck > 0 ? Luck(c.luck) : nullptr;
        random().PushInts({0});
        // The first value passes the chance check and the second becomes the count draw.
        random().PushFloats({0.0f, c.drawn});
        auto loot = table->GenerateLoot();
        // An entry that pays nothing may be absent from the map, so it is looked up before reading
        // and counted as 0.
        int got = loot.find(ore) != loot.end() ? loot[ore] : 0;
        EXPECT_EQ(got, c.expected) << "count (" << c.count.x << "," << c.count.y << ") drawn " << c.drawn;
        random().ClearCalls();
    }
    table->luckStat = nullptr;
    table->Pools = {{1, {Entry(ore, 1, {2, 4})}, 0}};
    random().PushInts({0});
    random().PushFloats({0.0f, 3.0f});
    table->GenerateLoot();
    // Call 2 is the count draw, after the integer at 0 and the chance at 1. A count of (2, 4) is
    // drawn from 1 to 4, because the lower bound is reduced by one.
    EXPECT_EQ(random().Calls()[2].min, 1.0f);
    EXPECT_EQ(random().Calls()[2].max, 4.0f);
}

// A drop needs a draw strictly below the chance, so 0.25 against 0.25 fails and a chance of 0
// fails even on 0.0. From a chance of 1 upward it succeeds even when the draw is exactly 1.0,
// which a plain less-than would refuse.
TEST_F(LootTableTest, ChanceDecidesTheDropAfterThePick) {
    struct Case {
        float chance;
        float drawn;
        bool drops;
    } cases[] = {{0.25f, 0.2f, true}, {0.25f, 0.25f, false}, {0.0f, 0.0f, false},
                 {1.0f, 1.0f, true},  {1.5f, 1.0f, true},    {1.0f, 0.999f, true}};
    for (auto& c : cases) {
        table->Pools = {{1, {Entry(ore, 1, {1, 1}, c.chance)}, 0}};
        random().ClearCalls();
        random().PushInts({0});
        random().PushFloat(c.drawn);
        // A count is drawn only for a successful drop. Queuing it for a miss would leave a value
        // over and break the Exhausted check.
        if (c.drops) random().PushFloat(0.0f);
        auto loot = table->GenerateLoot();
        EXPECT_EQ(loot.find(ore) != loot.end(), c.drops) << c.chance << " at " << c.drawn;
        EXPECT_TRUE(random().Exhausted());
        // The chance draw is made even when the drop is certain.
        EXPECT_EQ(random().CallCount(Kind::RangeFloat), c.drops ? 2u : 1u);
    }
}

TEST_F(LootTableTest, ZeroWeightPoolsStillDrawAndSkippedPoolsDoNot) {
    // The first pool rolls twice with a total weight of 0: each roll uses up an integer but picks
    // nothing, so no chance or count follows. Pools with 0 or -1 rolls are passed over without a
    // draw.
    table->Pools = {{2, {Entry(ore, 0), Entry(gem, 0)}, 0}, {0, {Entry(ore, 5)}, 0}, {-1, {Entry(gem, 5)}, 0}};
    auto loot = table->GenerateLoot();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::RangeInt, Kind::RangeInt}));
    EXPECT_EQ(loot.size(), 1u);  // only the coin entry
    EXPECT_EQ(table->Pools[0].totalWeight, 0);
}

TEST_F(LootTableTest, LuckPassesRepeatEveryPoolButNotCoins) {
    table->coinCount = 10;
    table->Pools = {{1, {Entry(ore, 1)}, 0}};
    struct Case {
        float luck;
        int passes;
    } cases[] = {{0.5f, 1}, {-3, 1}, {1.9f, 1}, {2.0f, 2}, {2.99f, 2}, {3.5f, 3}};
    // The multiplier is cut to a whole number of passes with a minimum of 1: 2.99 gives 2, and 0.5
    // and -3 both give 1. With one roll per pass, the number of integer draws equals the number of
    // passes.
    for (auto& c : cases) {
        table->luckMultiplier = Float("LuckMul" + std::to_string(++made), c.luck);
        random().ClearCalls();
        auto loot = table->GenerateLoot();
        EXPECT_EQ(random().CallCount(Kind::RangeInt), static_cast<size_t>(c.passes)) << c.luck;
        EXPECT_EQ(loot[coin], 10);
    }
}

// The multiplier counts in whole steps and at least once, so 1.7 leaves 10 coins, 3.2 gives 30 and
// -4 leaves 10. A luck of exactly 1.0 pays 12, yet 1.0001 pays 10. The 0.9 row depends on float
// arithmetic: ten times 0.9f is just under 9 in double and would be cut to 8, but it rounds to
// exactly 9 as a float.
TEST_F(LootTableTest, CoinsScaleByMultiplierAndLuckInSinglePrecision) {
    struct Case {
        int base;
        float multiplier;  // 0: unset
        float luck;        // 0: unset
        int expected;
    } cases[] = {
        {10, 0, 0, 10},   {10, 1.7f, 0, 10},     {10, 3.2f, 0, 30},     {10, 0, 1.0f, 12},
        {10, 0, 1.5f, 15}, {10, 0, 0.9f, 9},     {10, 0, 1.0001f, 10}, {10, 2.0f, 1.0f, 24},
        {0, 0, 0, 0},     {10, -4.0f, 0, 10},
    };
    for (auto& c : cases) {
        table->coinCount = c.base;
        table->coinMultiplier = c.multiplier != 0 ? Float("CoinMul" + std::to_string(++made), c.multiplier) : nullptr;
        table->luckStat = c.luck > 0 ? Luck(c.luck) : nullptr;
        auto loot = table->GenerateLoot();
        ASSERT_EQ(loot.size(), 1u);
        EXPECT_EQ(loot[coin], c.expected) << c.base << " x" << c.multiplier << " luck " << c.luck;
    }
}

class GemTableTest : public LootTableTest {
protected:
    GemTableTest() {
        gems = engine::AssetRegistry::Get().Create<game::GemLootTable>("Gems");
        gems->coinObject = coin;
        gems->inventory = inventory;
        gems->dungeonGem = Item("dungeon_gem");
        gems->jungleGem = Item("jungle_gem");
        gems->iceGem = Item("ice_gem");
        gems->lavaGem = Item("lava_gem");
        gems->voidGem = Item("void_gem");
    }
    // The cave is static state that outlives the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { game::LevelManager::CaveVariant = game::LevelManager::CaveVariants::Default; }
    game::GemLootTable* gems = nullptr;
};

TEST_F(GemTableTest, EachCaveHandsOutTheNextGemOnceUntilOwned) {
    using Cave = game::LevelManager::CaveVariants;
    // A cave hands out the gem named after the next one along, so Frozen gives the lava gem. All
    // and None have no gem, which leaves the coin entry alone and a size of 1.
    struct Case {
        Cave cave;
        game::ItemScriptableObject* gem;
    } cases[] = {{Cave::Default, gems->dungeonGem}, {Cave::Dungeon, gems->jungleGem}, {Cave::Jungle, gems->iceGem},
                 {Cave::Frozen, gems->lavaGem},     {Cave::Lava, gems->voidGem},     {Cave::All, nullptr},
                 {Cave::None, nullptr}};
    for (auto& c : cases) {
        game::LevelManager::CaveVariant = c.cave;
        auto loot = gems->GenerateLoot();
        ASSERT_EQ(loot.size(), c.gem ? 2u : 1u) << static_cast<int>(c.cave);
        if (!c.gem) continue;
        EXPECT_EQ((loot.end() - 1)->first, c.gem);  // after the coins
        EXPECT_EQ((loot.end() - 1)->second, 1);
    }
    game::LevelManager::CaveVariant = Cave::Frozen;
    inventory->InventoryDictionary["lava_gem"] = {0, false};
    EXPECT_EQ(gems->GenerateLoot().size(), 2u);  // held at 0 counts as none
    // One held gem is enough to stop the drop. Until then, repeated calls keep offering it.
    inventory->InventoryDictionary["lava_gem"] = {1, false};
    EXPECT_EQ(gems->GenerateLoot().size(), 1u);
}

TEST_F(LootTableTest, ContentRejectsTablesThatCannotPay) {
    // The errors are cleared between the three loads so that a message from an earlier one cannot
    // satisfy a later check. The second table has a usable entry but no coin object. The third
    // names PlayerCoins, which exists but is an integer variable and not loot.
    engine::ContentErrors errors;
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(
        R"([{"type":"LootTableScriptableObject","name":"Broken","Pools":[{"rolls":[{"loot":"Item_ore","weight":-2}]}]}])",
        "t.json", errors));
    EXPECT_TRUE(errors.Contains("t.json: Broken.Pools[0].rolls[0].weight: must be at least 0, got -2")) << errors.ToString();
    errors = {};
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(
        R"([{"type":"LootTableScriptableObject","name":"Broken","Pools":[{"rolls":[{"loot":"Item_ore"}]}]}])",
        "t.json", errors));
    EXPECT_TRUE(errors.Contains("t.json: Broken.coinObject")) << errors.ToString();
    errors = {};
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(
        R"([{"type":"LootTableScriptableObject","name":"Odd","coinObject":"Coin","Pools":[{"rolls":[{"loot":"PlayerCoins"}]}]}])",
        "t.json", errors));
    EXPECT_TRUE(errors.Contains("not loot")) << errors.ToString();
}

}  // namespace
