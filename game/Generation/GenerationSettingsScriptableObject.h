#pragma once
// One kind of floor: grid size, carving, smoothing, noise, grass, chests and
// the distances that keep points of interest apart.
#include <string>

#include "engine/assets/DataAsset.h"

namespace game {

class GenerationSettingsScriptableObject : public engine::DataAsset {
    QUELMIRE_ASSET(GenerationSettingsScriptableObject)
public:
    // General
    int mapWidth = 50;
    int mapHeight = 50;
    int roomThreshold = 6;
    // Random Walker
    int maximumWalkers = 10;
    float redirectChance = 0.5f;
    float removeChance = 0.5f;
    float createChance = 0.5f;
    float fillPercentage = 0.4f;
    // Cellular Automaton
    int cAIterations = 3;
    // Perlin Noise
    float environmentPerlinScale = 0.5f;
    float environmentPerlinMin = 0.25f;
    float environmentPerlinMax = 0.3f;
    // Flowers
    float grassMinCount = 5;
    float grassFillDecayRate = 0.95f;
    float flowerSpawnChance = 0;
    float grassTileSpawnChance = 0.5f;
    // Environment
    int grassSpawnDistance = 15;
    int minEntranceDistance = 10;
    int minExitDistance = 2;
    float bugSpawnChance = 0.05f;
    // Chests
    float secretRoomChance = 0.2f;
    float regularChestChance = 0.5f;
    int regularChestMax = 3;
    float goldenChestChance = 0.25f;
    int goldenChestMax = 1;
    int minPoiDistance = 10;
    int minChestDistance = 20;
    // Room Settings
    bool spawnEnemies = true;
    bool useNavMesh = true;
    bool autoOpenExit = false;
    bool resourcePotionAffected = true;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

    // The largest fill the walkers can carve on this grid: they never leave
    // the inner cells.
    static float ReachableFill(int width, int height);
    // Empty when these settings can be generated; otherwise why not, with
    // the field to blame in `field`.
    std::string Problem(std::string* field = nullptr) const;
    // Empty when a special block of this size fits inside the grid's inner
    // cells; otherwise why not.
    std::string SpecialBlockProblem(int blockWidth, int blockHeight) const;
};

}  // namespace game
