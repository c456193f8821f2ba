/*
 * Rolls the table's pools into a count for each loot and adds the base coins. GenerateLoot runs
 * every pool once per pass, and RollPool adds its results to the shared dictionary, so repeated
 * loot ends up in one entry. Coins are worked out once, after all passes, and use no random draws.
 * Changing the number or order of draws in RollPool changes every result drawn after it.
 */
#include "game/Loot/LootTableScriptableObject.h"

#include <climits>
#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Random.h"
#include "game/Loot/Coin.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/FloatVariable.h"

namespace game {

namespace {
// floor(value) but at least 1, safe for any float.
int WholeAtLeastOne(float value) {
    float f = std::floor(value);
    // Written as a negated comparison because NaN fails every comparison. 0.4 gives 1, and 2.7
    // goes on to give 2.
    if (!(f >= 1.0f)) return 1;  // also NaN
    // INT_MAX rounds up to 2147483648 as a float, so anything below this limit can be cast.
    if (f >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(f);
}
}  // namespace

void LootTableEntry::Describe(engine::FieldVisitor& v) {
    v.Field("loot", loot);
    v.Field("weight", weight, engine::FieldRange::AtLeast(0));
    v.Field("count", count, engine::FieldRange::AtLeast(0).Ordered());
    v.Field("randomChance", randomChance, engine::FieldRange::AtLeast(0));
}

// Called for each RollPool, so changed weights take effect on the next roll. The 64-bit sum keeps
// large weights from overflowing before the cap.
int LootTableRolls::CalculateWeight() {
    long long sum = 0;
    for (auto& e : rolls) sum += e.weight;
    totalWeight = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    return totalWeight;
}

void LootTableRolls::Describe(engine::FieldVisitor& v) {
    v.Field("rollCount", rollCount, engine::FieldRange::AtLeast(0));
    v.Field("rolls", rolls);
}

int LootTableScriptableObject::Passes() const {
    return luckMultiplier ? WholeAtLeastOne(luckMultiplier->Value()) : 1;
}

void LootTableScriptableObject::RollPool(LootTableRolls& pool, LootDictionary& loot) const {
    int total = pool.CalculateWeight();
    for (int roll = 0; roll < pool.rollCount; ++roll) {
        // Drawn even when the weights sum to 0: later draws keep their order.
        int d = engine::Random::Range(0, total);
        const LootTableEntry* picked = nullptr;
        long long running = 0;
        // Walks the running sum until it passes the draw. With weights 1 and 3, a draw of 0 picks
        // the first entry and 1 to 3 the second. An entry of weight 0 never raises the sum, so it
        // is never picked.
        for (auto& e : pool.rolls) {
            running += e.weight;
            if (d < running) {
                picked = &e;
                break;
            }
        }
        if (!picked) continue;
        // Drawn even for an entry that is sure to drop, so its randomChance does not shift later
        // draws.
        float chance = engine::Random::Range(0.0f, 1.0f);
        bool drops = picked->randomChance >= 1.0f || chance < picked->randomChance;
        if (!drops) continue;
        // Starts one below the minimum because the floor below adds 1 back. For a count of 1 to 3,
        // a draw of 2.5 becomes 3.25 after the base multiplier and yields 4, so luck can exceed
        // the maximum.
        float r = engine::Random::Range(picked->count.x - 1.0f, picked->count.y);
        if (luckStat) r = r * luckStat->GetStatValue(0);
        r = r * BASE_LUCK_MULTIPLIER;
        // Possible when the minimum is below 1: a count of 0 to 1 draws from -1 to 1, and the
        // negative part means no drop.
        if (r < 0.0f) continue;
        int n = static_cast<int>(std::floor(r)) + 1;
        loot[picked->loot] += n;
    }
}

int LootTableScriptableObject::Coins() const {
    long long c = coinCount;
    if (coinMultiplier) c *= WholeAtLeastOne(coinMultiplier->Value());
    if (c > INT_MAX) c = INT_MAX;
    int coins = static_cast<int>(c);
    if (luckStat) {
        float v = luckStat->GetStatValue(0);
        // A stat of exactly 1 counts as 1.2, turning 10 coins into 12.
        if (v == 1.0f) v = STARTING_LUCK_MULTIPLIER;
        // 32-bit product: 0.9 x 10 gives 9, not 8.
        float product = v * static_cast<float>(coins);
        coins = std::fabs(product) >= static_cast<float>(INT_MAX) ? (product < 0 ? INT_MIN : INT_MAX)
                                                                  : static_cast<int>(product);
    }
    return coins;
}

LootTableScriptableObject::LootDictionary LootTableScriptableObject::GenerateLoot() {
    LootDictionary loot;
    int passes = Passes();
    for (int pass = 0; pass < passes; ++pass)
        for (auto& pool : Pools) RollPool(pool, loot);
    // Added even when the amount is 0, so the result has an entry for the coin object, after any
    // pool loot.
    loot[static_cast<ILoot*>(coinObject)] += Coins();
    return loot;
}

void LootTableScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("luckMultiplier", luckMultiplier);
    v.Field("coinMultiplier", coinMultiplier);
    v.Field("luckStat", luckStat);
    v.Field("Pools", Pools);
    v.Field("coinCount", coinCount, engine::FieldRange::AtLeast(0));
    v.Field("coinObject", coinObject);
}

void LootTableScriptableObject::Validate(engine::ContentErrors& errors) const {
    if (!coinObject) errors.Add(name, "coinObject", "loot table '" + name + "' names no coin asset");
    for (size_t p = 0; p < Pools.size(); ++p)
        for (size_t e = 0; e < Pools[p].rolls.size(); ++e) {
            const auto& entry = Pools[p].rolls[e];
            std::string where = "Pools[" + std::to_string(p) + "].rolls[" + std::to_string(e) + "]";
            if (!entry.loot) errors.Add(name, where + ".loot", "loot table '" + name + "' has an entry with no loot");
            // Pool coins would merge into the same dictionary entry as the base coins, so the
            // table is reported.
            if (entry.loot && entry.loot == static_cast<const ILoot*>(coinObject))
                errors.Add(name, where + ".loot", "loot table '" + name + "' pays its coin asset from a pool");
        }
}

QUELMIRE_REGISTER_ASSET(LootTableScriptableObject)

}  // namespace game
