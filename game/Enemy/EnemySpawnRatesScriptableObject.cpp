/*
 * Lists a spawn table's fields for the visitor and checks its rows. Validate collects errors
 * instead of stopping at the first, so one pass reports every bad row.
 */
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"

namespace game {

void EnemySpawn::Describe(engine::FieldVisitor& v) {
    v.Field("attributes", attributes);
    v.Field("spawnWeights", spawnWeights);
}

void EnemySpawnRatesScriptableObject::Describe(engine::FieldVisitor& v) { v.Field("spawnRates", spawnRates); }

void EnemySpawnRatesScriptableObject::Validate(engine::ContentErrors& errors) const {
    for (size_t i = 0; i < spawnRates.size(); ++i) {
        const std::string at = "spawnRates[" + std::to_string(i) + "]";
        if (!spawnRates[i].attributes) errors.Add(name, at, "spawn table '" + name + "' names no creature type");
        // Zero is accepted in either weight. A row with no type and a negative weight adds two
        // errors, both under the same spawnRates[i] label.
        if (spawnRates[i].spawnWeights.x < 0 || spawnRates[i].spawnWeights.y < 0)
            errors.Add(name, at, "spawn table '" + name + "' has a negative weight");
    }
}

QUELMIRE_REGISTER_ASSET(EnemySpawnRatesScriptableObject)

}  // namespace game
