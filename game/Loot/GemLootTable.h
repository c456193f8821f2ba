#pragma once
// A loot table that also hands out the next cave's gem while the player has
// none of it.
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LevelManager.h"

namespace game {

class Inventory;
class ItemScriptableObject;

class GemLootTable : public LootTableScriptableObject {
    QUELMIRE_ASSET(GemLootTable)
public:
    Inventory* inventory = nullptr;
    ItemScriptableObject* dungeonGem = nullptr;
    ItemScriptableObject* jungleGem = nullptr;
    ItemScriptableObject* iceGem = nullptr;
    ItemScriptableObject* lavaGem = nullptr;
    ItemScriptableObject* voidGem = nullptr;

    LootDictionary GenerateLoot() override;
    void TryAddGem(LevelManager::CaveVariants variant, ItemScriptableObject* gem, LootDictionary& lootList) const;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;
};

}  // namespace game
