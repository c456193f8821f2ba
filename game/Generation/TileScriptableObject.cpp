/*
 * Answers questions about one kind of tile from its authored fields: the floors it may appear on,
 * the look to draw and its display names. Describe hands those fields to a visitor under string
 * keys, with a lower bound on some numbers, and Validate reports combinations that a bound on a
 * single field can't express. The getters change nothing in the asset, though GetMeshType may draw
 * from the random generator.
 */
#include "game/Generation/TileScriptableObject.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/assets/FieldVisitor.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Loot/EconomyText.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Misc/Utility.h"

namespace game {

void TileMeshTypes::Describe(engine::FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("material", material);
    v.Field("weight", weight, engine::FieldRange::AtLeast(0));
}

engine::Vector2Int TileScriptableObject::GetFloorRange(LevelManager::CaveVariants cave) const {
    // With an All entry of {5, 10} and an entry of {1, 3} for the asked cave, the result is {5,
    // 10}. With neither, the tile gets {1, 20}.
    if (auto it = floorRanges.find(LevelManager::CaveVariants::All); it != floorRanges.end()) return it->second;
    if (auto it = floorRanges.find(cave); it != floorRanges.end()) return it->second;
    return {1, 20};
}

TileMeshTypes TileScriptableObject::GetMeshType() const {
    if (useMeshVariants)
        return Utility<TileMeshTypes, TileMeshTypes>::GetRandomWeightedObj(
            meshVariants, [](const TileMeshTypes& m) { return m.weight; }, [](const TileMeshTypes& m) { return m; });
    // The weight of 1 only fills the struct, since nothing is being chosen between here.
    return TileMeshTypes{mesh, material, 1};
}

std::string TileScriptableObject::TileName() const {
    // An empty key gives an empty name without a table lookup.
    return tileName.empty() ? std::string() : EconomyText::Get(TilesTable, tileName);
}
std::string TileScriptableObject::TileNamePlural() const {
    return tileNamePlural.empty() ? std::string() : EconomyText::Get(TilesTable, tileNamePlural);
}

// glowSequence, powerRock and destroyAchievement are not visited, because they are filled at run
// time rather than authored.
void TileScriptableObject::Describe(engine::FieldVisitor& v) {
    v.Field("tileName", tileName);
    v.Field("tileNamePlural", tileNamePlural);
    v.Field("caveVariant", caveVariant);
    v.Field("rarity", rarity);
    v.Field("lootTable", lootTable);
    v.Field("maxHitPoints", maxHitPoints, engine::FieldRange::AtLeast(1));
    v.Field("hitboxSize", hitboxSize);
    v.Field("destroyParticleColor", destroyParticleColor);
    v.Field("destroyParticleSecondaryColor", destroyParticleSecondaryColor);
    v.Field("tileIcon", tileIcon);
    v.Field("floorRanges", floorRanges, engine::FieldRange::AtLeast(0).Ordered());
    v.Field("disableMining", disableMining);
    v.Field("swordDestroyable", swordDestroyable);
    v.Field("canChain", canChain);
    v.Field("disableCollision", disableCollision);
    v.Field("glow", glow);
    v.Field("glowDuration", glowDuration, engine::FieldRange::AtLeast(0));
    v.Field("glowValues", glowValues);
    v.Field("impactSound", impactSound);
    v.Field("destroySound", destroySound);
    v.Field("mesh", mesh);
    v.Field("material", material);
    v.Field("useMeshVariants", useMeshVariants);
    v.Field("meshVariants", meshVariants);
}

void TileScriptableObject::Validate(engine::ContentErrors& errors) const {
    if (maxHitPoints < 1) errors.Add(name, "maxHitPoints", "tile '" + name + "' needs at least 1 hit point");
    if (useMeshVariants && meshVariants.empty())
        errors.Add(name, "meshVariants", "tile '" + name + "' uses mesh variants but lists none");
    if (!useMeshVariants && mesh.empty()) errors.Add(name, "mesh", "tile '" + name + "' has no sprite");
    // Equal ends pass, so {4, 4} is accepted while {5, 3} is reported. Each bad entry adds its own
    // error.
    for (auto& [cave, range] : floorRanges)
        if (range.x > range.y) errors.Add(name, "floorRanges", "tile '" + name + "' has a floor range whose first floor is after its last");
}

QUELMIRE_REGISTER_ASSET(TileScriptableObject)

}  // namespace game
