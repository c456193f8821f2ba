#pragma once
// One cave's data: ground, grass and minable tiles, wall looks, chest
// contents, lighting and fog.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Tilemap.h"
#include "game/Generation/ChestData.h"
#include "game/Generation/WeightedObj.h"

namespace game {

class BugAttributesScriptableObject;
class EnemySpawnRatesScriptableObject;
class LightingSettingsSO;
class TileScriptableObject;
class TileSelection;

// A weighted wall look: the tint of the wall's pieces.
struct NormalWalls {
    engine::Color material{1, 1, 1, 1};
    int weight = 1;
    void Describe(engine::FieldVisitor& v) {
        v.Field("material", material);
        v.Field("weight", weight);
    }
};

// A weighted special wall piece, by template name.
struct SpecialWalls {
    std::string gameObject;
    int weight = 1;
    bool allowTorches = true;
    bool canFaceUp = false;
    void Describe(engine::FieldVisitor& v) {
        v.Field("gameObject", gameObject);
        v.Field("weight", weight);
        v.Field("allowTorches", allowTorches);
        v.Field("canFaceUp", canFaceUp);
    }
};

class CaveDataScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(CaveDataScriptableObject)
public:
    TileSelection* floorTiles = nullptr;
    engine::Tile* grassTiles = nullptr;
    std::vector<WeightedObj<TileScriptableObject*>> environmentTiles;
    std::vector<WeightedObj<TileScriptableObject*>> flowerTiles;
    WeightedObj<TileScriptableObject*> grassTile;
    // Kinds of wall bug.
    std::vector<BugAttributesScriptableObject*> bugs;
    EnemySpawnRatesScriptableObject* enemySpawnRates = nullptr;
    std::vector<NormalWalls> normalWalls;
    std::vector<SpecialWalls> specialWalls;
    float specialChance = 0;
    engine::Color crackedMaterial{0.55f, 0.45f, 0.4f, 1};
    ChestData regularChestData;
    LightingSettingsSO* lightingSettings = nullptr;
    engine::Color godRaysColor{1, 1, 1, 1};
    // Set by the scene, not by content: materials are not assets.
    std::shared_ptr<engine::Material> fogMaterial;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
