#include "game/Generation/GenerationSettingsScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

QUELMIRE_REGISTER_ASSET(GenerationSettingsScriptableObject)

void GenerationSettingsScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("mapWidth", mapWidth);
    v.Field("mapHeight", mapHeight);
    v.Field("roomThreshold", roomThreshold);
    v.Field("maximumWalkers", maximumWalkers);
    v.Field("redirectChance", redirectChance);
    v.Field("removeChance", removeChance);
    v.Field("createChance", createChance);
    v.Field("fillPercentage", fillPercentage);
    v.Field("cAIterations", cAIterations);
    v.Field("environmentPerlinScale", environmentPerlinScale);
    v.Field("environmentPerlinMin", environmentPerlinMin);
    v.Field("environmentPerlinMax", environmentPerlinMax);
    v.Field("grassMinCount", grassMinCount);
    v.Field("grassFillDecayRate", grassFillDecayRate);
    v.Field("flowerSpawnChance", flowerSpawnChance);
    v.Field("grassTileSpawnChance", grassTileSpawnChance);
    v.Field("grassSpawnDistance", grassSpawnDistance);
    v.Field("minEntranceDistance", minEntranceDistance);
    v.Field("minExitDistance", minExitDistance);
    v.Field("bugSpawnChance", bugSpawnChance);
    v.Field("secretRoomChance", secretRoomChance);
    v.Field("regularChestChance", regularChestChance);
    v.Field("regularChestMax", regularChestMax);
    v.Field("goldenChestChance", goldenChestChance);
    v.Field("goldenChestMax", goldenChestMax);
    v.Field("minPoiDistance", minPoiDistance);
    v.Field("minChestDistance", minChestDistance);
    v.Field("spawnEnemies", spawnEnemies);
    v.Field("useNavMesh", useNavMesh);
    v.Field("autoOpenExit", autoOpenExit);
    v.Field("resourcePotionAffected", resourcePotionAffected);
}

float GenerationSettingsScriptableObject::ReachableFill(int width, int height) {
    if (width < 3 || height < 3) return 0;
    return static_cast<float>((width - 2) * (height - 2)) / static_cast<float>(width * height);
}

std::string GenerationSettingsScriptableObject::Problem(std::string* field) const {
    auto blame = [&](const char* f, std::string why) {
        if (field) *field = f;
        return why;
    };
    const char* sizeField = mapWidth < 3 || mapWidth > 4096 ? "mapWidth" : "mapHeight";
    if (mapWidth < 3 || mapHeight < 3)
        return blame(sizeField, "the grid must be at least 3 x 3, not " + std::to_string(mapWidth) + " x " +
                                    std::to_string(mapHeight));
    if (mapWidth > 4096 || mapHeight > 4096) return blame(sizeField, "the grid may be at most 4096 x 4096");
    if (!(fillPercentage >= 0 && fillPercentage <= 0.9f))
        return blame("fillPercentage", "fillPercentage must lie between 0 and 0.9");
    if (fillPercentage > ReachableFill(mapWidth, mapHeight))
        return blame("fillPercentage", "fillPercentage " + std::to_string(fillPercentage) +
                                           " is more than the walkers can carve on a " + std::to_string(mapWidth) +
                                           " x " + std::to_string(mapHeight) + " grid");
    return {};
}

std::string GenerationSettingsScriptableObject::SpecialBlockProblem(int blockWidth, int blockHeight) const {
    if (blockWidth < 0 || blockHeight < 0) return "the special block's size must not be negative";
    const int cx = mapWidth / 2, cy = mapHeight / 2;
    if (cx - blockWidth / 2 < 1 || cx + blockWidth / 2 > mapWidth - 1 || cy - blockHeight / 2 < 1 ||
        cy + blockHeight / 2 > mapHeight - 1)
        return "a special block of " + std::to_string(blockWidth) + " x " + std::to_string(blockHeight) +
               " does not fit inside a " + std::to_string(mapWidth) + " x " + std::to_string(mapHeight) + " grid";
    return {};
}

void GenerationSettingsScriptableObject::Validate(engine::ContentErrors& errors) const {
    std::string field;
    if (std::string p = Problem(&field); !p.empty()) errors.Add(name, field, p);
    auto chance = [&](const char* field, float value, float lo, float hi) {
        if (!(value >= lo && value <= hi))
            errors.Add(name, field, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
    };
    chance("redirectChance", redirectChance, 0.05f, 1);
    chance("removeChance", removeChance, 0.05f, 1);
    chance("createChance", createChance, 0.05f, 1);
    chance("grassFillDecayRate", grassFillDecayRate, 0, 1);
    chance("flowerSpawnChance", flowerSpawnChance, 0, 1);
    chance("grassTileSpawnChance", grassTileSpawnChance, 0, 1);
    chance("bugSpawnChance", bugSpawnChance, 0, 1);
    chance("secretRoomChance", secretRoomChance, 0, 1);
    chance("regularChestChance", regularChestChance, 0, 1);
    chance("goldenChestChance", goldenChestChance, 0, 1);
}

}  // namespace game
