/*
 * Gives the asset system the fields of a floor's settings and decides whether a floor can be
 * generated from them. Describe passes simple per-field ranges along, while Problem holds the
 * limits on grid size and fill, the latter depending on the former through ReachableFill. Validate
 * turns Problem's answer into a content error. SpecialBlockProblem is a separate question, since
 * the block's size is an argument and not a setting.
 */
#include "game/Generation/GenerationSettingsScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

QUELMIRE_REGISTER_ASSET(GenerationSettingsScriptableObject)

void GenerationSettingsScriptableObject::Describe(engine::FieldVisitor& v) {
    // Width, height and fillPercentage carry no range here because Problem checks them, together
    // with how they relate.
    v.Field("mapWidth", mapWidth);
    v.Field("mapHeight", mapHeight);
    v.Field("roomThreshold", roomThreshold, engine::FieldRange::AtLeast(0));
    v.Field("maximumWalkers", maximumWalkers, engine::FieldRange::AtLeast(0));
    v.Field("redirectChance", redirectChance, engine::FieldRange::Between(0.05, 1));
    v.Field("removeChance", removeChance, engine::FieldRange::Between(0.05, 1));
    v.Field("createChance", createChance, engine::FieldRange::Between(0.05, 1));
    v.Field("fillPercentage", fillPercentage);
    v.Field("cAIterations", cAIterations, engine::FieldRange::AtLeast(0));
    v.Field("environmentPerlinScale", environmentPerlinScale);
    v.Field("environmentPerlinMin", environmentPerlinMin);
    v.Field("environmentPerlinMax", environmentPerlinMax);
    v.Field("grassMinCount", grassMinCount, engine::FieldRange::AtLeast(0));
    v.Field("grassFillDecayRate", grassFillDecayRate, engine::FieldRange::Between(0, 1));
    v.Field("flowerSpawnChance", flowerSpawnChance, engine::FieldRange::Between(0, 1));
    v.Field("grassTileSpawnChance", grassTileSpawnChance, engine::FieldRange::Between(0, 1));
    v.Field("grassSpawnDistance", grassSpawnDistance);
    v.Field("minEntranceDistance", minEntranceDistance);
    v.Field("minExitDistance", minExitDistance);
    v.Field("bugSpawnChance", bugSpawnChance, engine::FieldRange::Between(0, 1));
    v.Field("secretRoomChance", secretRoomChance, engine::FieldRange::Between(0, 1));
    v.Field("regularChestChance", regularChestChance, engine::FieldRange::Between(0, 1));
    v.Field("regularChestMax", regularChestMax, engine::FieldRange::AtLeast(0));
    v.Field("goldenChestChance", goldenChestChance, engine::FieldRange::Between(0, 1));
    v.Field("goldenChestMax", goldenChestMax, engine::FieldRange::AtLeast(0));
    v.Field("minPoiDistance", minPoiDistance);
    v.Field("minChestDistance", minChestDistance);
    v.Field("spawnEnemies", spawnEnemies);
    v.Field("useNavMesh", useNavMesh);
    v.Field("autoOpenExit", autoOpenExit);
    v.Field("resourcePotionAffected", resourcePotionAffected);
}

// Leaves out a border one cell wide on every side: 50 x 50 gives 48 * 48 / 2500 = 0.9216, but 5 x
// 5 only 9 / 25 = 0.36. Below 3 cells a side there is no inner cell, hence 0.
float GenerationSettingsScriptableObject::ReachableFill(int width, int height) {
    if (width < 3 || height < 3) return 0;
    return static_cast<float>((width - 2) * (height - 2)) / static_cast<float>(width * height);
}

// Stops at the first failed check, so the order matters: the size limits come before ReachableFill
// and keep its integer product at 16,777,216 or less. The field pointer may be null and is written
// only on failure.
std::string GenerationSettingsScriptableObject::Problem(std::string* field) const {
    auto blame = [&](const char* f, std::string why) {
        if (field) *field = f;
        return why;
    };
    // Used only once a size check fails; if both sides are out of range, the width is blamed.
    const char* sizeField = mapWidth < 3 || mapWidth > 4096 ? "mapWidth" : "mapHeight";
    if (mapWidth < 3 || mapHeight < 3)
        return blame(sizeField, "the grid must be at least 3 x 3, not " + std::to_string(mapWidth) + " x " +
                                    std::to_string(mapHeight));
    if (mapWidth > 4096 || mapHeight > 4096) return blame(sizeField, "the grid may be at most 4096 x 4096");
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(fillPercentage >= 0 && fillPercentage <= 0.9f))
        return blame("fillPercentage", "fillPercentage must lie between 0 and 0.9");
    // Matters on small grids: the default 0.4 is refused at 5 x 5 (0.36) but accepted at 6 x 6 (16
    // / 36 = 0.44).
    if (fillPercentage > ReachableFill(mapWidth, mapHeight))
        return blame("fillPercentage", "fillPercentage " + std::to_string(fillPercentage) +
                                           " is more than the walkers can carve on a " + std::to_string(mapWidth) +
                                           " x " + std::to_string(mapHeight) + " grid");
    return {};
}

std::string GenerationSettingsScriptableObject::SpecialBlockProblem(int blockWidth, int blockHeight) const {
    if (blockWidth < 0 || blockHeight < 0) return "the special block's size must not be negative";
    const int cx = mapWidth / 2, cy = mapHeight / 2;
    // Measures half the block each way from the grid's centre, with halves rounded down. On a
    // 50-wide grid the centre is 25: a 48-wide block reaches 1 and 49 and fits, a 50-wide one
    // reaches 0 and does not.
    if (cx - blockWidth / 2 < 1 || cx + blockWidth / 2 > mapWidth - 1 || cy - blockHeight / 2 < 1 ||
        cy + blockHeight / 2 > mapHeight - 1)
        return "a special block of " + std::to_string(blockWidth) + " x " + std::to_string(blockHeight) +
               " does not fit inside a " + std::to_string(mapWidth) + " x " + std::to_string(mapHeight) + " grid";
    return {};
}

void GenerationSettingsScriptableObject::Validate(engine::ContentErrors& errors) const {
    std::string field;
    // Reports one problem per pass; a second one shows up only after the first is corrected.
    if (std::string p = Problem(&field); !p.empty()) errors.Add(name, field, p);
}

}  // namespace game
