#pragma once
// One minable tile kind: names, rarity, loot, hit points, hitbox, break
// colours, where it may appear, its glow, sounds and looks.
#include <map>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "game/Interfaces/IQuestable.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Managers/LevelManager.h"

namespace game {

class AudioEventSO;
class LootTableScriptableObject;
class PowerRocks;
class ManualAchievementTrigger;

// One look of a tile: the sprite drawn and its tint.
struct TileMeshTypes {
    std::string mesh;
    engine::Color material{1, 1, 1, 1};
    int weight = 1;
    void Describe(engine::FieldVisitor& v);
};

class TileScriptableObject : public engine::DataAsset, public IQuestable {
    QUELMIRE_ASSET(TileScriptableObject)
public:
    static constexpr const char* TilesTable = "tiles";

    // Keys in the tiles locale table.
    std::string tileName;
    std::string tileNamePlural;
    LevelManager::CaveVariants caveVariant = LevelManager::CaveVariants::Default;
    ItemScriptableObject::ItemRarities rarity = ItemScriptableObject::ItemRarities::Junk;
    LootTableScriptableObject* lootTable = nullptr;
    int maxHitPoints = 1;
    engine::Vector3 hitboxSize{1, 1, 1};
    engine::Color destroyParticleColor{0, 0, 0, 1};
    engine::Color destroyParticleSecondaryColor{0, 0, 0, 1};
    std::string tileIcon;
    // (min floor, max floor) by cave; "All" wins over the cave's own entry.
    std::map<LevelManager::CaveVariants, engine::Vector2Int> floorRanges;
    bool disableMining = false;
    bool swordDestroyable = false;
    bool canChain = true;
    bool disableCollision = false;
    bool glow = false;
    float glowDuration = 0;
    engine::Vector2 glowValues{0.5f, 1.5f};
    // Shared by every tile of the kind; the last one initialised drives it.
    engine::Sequence glowSequence;
    // Set by the power rocks and achievements once they exist.
    PowerRocks* powerRock = nullptr;
    ManualAchievementTrigger* destroyAchievement = nullptr;
    AudioEventSO* impactSound = nullptr;
    AudioEventSO* destroySound = nullptr;
    std::string mesh;
    engine::Color material{1, 1, 1, 1};
    bool useMeshVariants = false;
    std::vector<TileMeshTypes> meshVariants;

    engine::Vector2Int GetFloorRange(LevelManager::CaveVariants cave) const;
    // A weighted pick of the variants (one draw), else the single look (no draw).
    TileMeshTypes GetMeshType() const;
    std::string TileName() const;
    std::string TileNamePlural() const;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
