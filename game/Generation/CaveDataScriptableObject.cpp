/*
 * Registers the cave asset type, names its content fields for a visitor and checks the loaded
 * values. Describe hands over each field under a string name, and Validate labels its errors with
 * those same names. The fog material is not described, since the scene supplies it.
 */
#include "game/Generation/CaveDataScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Enemy/BugAttributesScriptableObject.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Generation/LightingSettingsSO.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Generation/TileSelection.h"
#include "game/Loot/LootTableScriptableObject.h"

namespace game {

QUELMIRE_REGISTER_ASSET(CaveDataScriptableObject)

void CaveDataScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("floorTiles", floorTiles);
    v.Field("grassTiles", grassTiles);
    v.Field("environmentTiles", environmentTiles);
    v.Field("flowerTiles", flowerTiles);
    v.Field("grassTile", grassTile);
    v.Field("normalWalls", normalWalls);
    v.Field("specialWalls", specialWalls);
    v.Field("specialChance", specialChance);
    v.Field("crackedMaterial", crackedMaterial);
    v.Field("regularChestData", regularChestData);
    v.Field("lightingSettings", lightingSettings);
    v.Field("godRaysColor", godRaysColor);
    v.Field("enemySpawnRates", enemySpawnRates);
    v.Field("bugs", bugs);
}

void CaveDataScriptableObject::Validate(engine::ContentErrors& errors) const {
    // Adds one error per entry without a tile and carries on, so a list of three entries with two
    // empty ones gives two errors. An empty list passes.
    auto checkList = [&](const char* field, const std::vector<WeightedObj<TileScriptableObject*>>& list) {
        for (auto& entry : list)
            if (!entry.tile) errors.Add(name, field, "cave '" + name + "' lists an entry without a tile");
    };
    checkList("environmentTiles", environmentTiles);
    checkList("flowerTiles", flowerTiles);
    // Both ends are allowed: 0 and 1 pass, while 1.5 or -0.1 is reported.
    if (specialChance < 0 || specialChance > 1)
        errors.Add(name, "specialChance", "cave '" + name + "' needs a special chance between 0 and 1");
}

}  // namespace game
