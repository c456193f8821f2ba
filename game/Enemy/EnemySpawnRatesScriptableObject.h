#pragma once
// One cave's creature table: each type with its weight at floor 0 and at the
// last floor.
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Vector.h"

namespace game {

class EnemyAttributesScriptableObject;

struct EnemySpawn {
    EnemyAttributesScriptableObject* attributes = nullptr;
    engine::Vector2Int spawnWeights{0, 0};
    void Describe(engine::FieldVisitor& v);
};

class EnemySpawnRatesScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(EnemySpawnRatesScriptableObject)
public:
    std::vector<EnemySpawn> spawnRates;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
