#pragma once
// A loot table: weighted pools rolled anew on every call, scaled by the run's
// luck passes and coin multiplier and by the player's luck stat, plus base
// coins. The draw order is part of the floor's determinism.
#include <nlohmann/ordered_map.hpp>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"
#include "game/Interfaces/ILoot.h"

namespace game {

class Coin;
class FloatVariable;
class StatSO;

struct LootTableEntry {
    ILoot* loot = nullptr;
    int weight = 1;
    // x = minimum, y = maximum.
    engine::Vector2 count{1, 1};
    float randomChance = 1;
    void Describe(engine::FieldVisitor& v);
};

struct LootTableRolls {
    int rollCount = 1;
    std::vector<LootTableEntry> rolls;
    int totalWeight = 0;
    int CalculateWeight();
    void Describe(engine::FieldVisitor& v);
};

class LootTableScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(LootTableScriptableObject)
public:
    // Loot to count, in the order each loot was first added.
    using LootDictionary = nlohmann::ordered_map<ILoot*, int>;

    static constexpr float STARTING_LUCK_MULTIPLIER = 1.2f;
    static constexpr float BASE_LUCK_MULTIPLIER = 1.3f;

    FloatVariable* luckMultiplier = nullptr;
    FloatVariable* coinMultiplier = nullptr;
    StatSO* luckStat = nullptr;
    std::vector<LootTableRolls> Pools;
    int coinCount = 0;
    Coin* coinObject = nullptr;

    virtual LootDictionary GenerateLoot();

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

protected:
    int Passes() const;
    void RollPool(LootTableRolls& pool, LootDictionary& loot) const;
    int Coins() const;
};

}  // namespace game
