/*
 * Rolls the base loot table, then adds one gem chosen by the current cave. TryAddGem leaves the
 * loot as it was when that gem is not set or the inventory already holds one.
 */
#include "game/Loot/GemLootTable.h"

#include "engine/assets/AssetRegistry.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"

namespace game {

LootTableScriptableObject::LootDictionary GemLootTable::GenerateLoot() {
    LootDictionary loot = LootTableScriptableObject::GenerateLoot();
    using Cave = LevelManager::CaveVariants;
    ItemScriptableObject* gem = nullptr;
    // Each cave hands out the gem of the next one.
    switch (LevelManager::CaveVariant) {
        case Cave::Default: gem = dungeonGem; break;
        case Cave::Dungeon: gem = jungleGem; break;
        case Cave::Jungle: gem = iceGem; break;
        case Cave::Frozen: gem = lavaGem; break;
        case Cave::Lava: gem = voidGem; break;
        // Any other cave variant gets the base loot alone.
        default: return loot;
    }
    TryAddGem(LevelManager::CaveVariant, gem, loot);
    return loot;
}

void GemLootTable::TryAddGem(LevelManager::CaveVariants /*variant*/, ItemScriptableObject* gem,
                             LootDictionary& lootList) const {
    if (!gem) return;
    // With no inventory set, nothing counts as held and the gem is added on every roll.
    if (inventory && inventory->CountOf(gem->itemId) > 0) return;
    // The dictionary is keyed by the ILoot part of the item. Adding keeps what the base table
    // rolled: a gem already there once becomes 2.
    lootList[static_cast<ILoot*>(gem)] += 1;
}

void GemLootTable::Describe(engine::FieldVisitor& v) {
    LootTableScriptableObject::Describe(v);
    v.Field("inventory", inventory);
    v.Field("dungeonGem", dungeonGem);
    v.Field("jungleGem", jungleGem);
    v.Field("iceGem", iceGem);
    v.Field("lavaGem", lavaGem);
    v.Field("voidGem", voidGem);
}

// Only the inventory is required; a gem may stay unset because TryAddGem skips null.
void GemLootTable::Validate(engine::ContentErrors& errors) const {
    LootTableScriptableObject::Validate(errors);
    if (!inventory) errors.Add(name, "inventory", "gem loot table '" + name + "' names no inventory");
}

QUELMIRE_REGISTER_ASSET(GemLootTable)

}  // namespace game
