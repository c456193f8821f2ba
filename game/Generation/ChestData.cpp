/*
 * Binds the chest's sprites, tint, loot, rarity and sound to their content field names, which
 * existing content relies on.
 */
#include "game/Generation/ChestData.h"

#include "game/Audio/AudioEventSO.h"
#include "game/Loot/LootTableScriptableObject.h"

namespace game {

void ChestData::Describe(engine::FieldVisitor& v) {
    v.Field("chestTop", chestTop);
    v.Field("chestBottom", chestBottom);
    v.Field("material", material);
    v.Field("lootTable", lootTable);
    v.Field("rarity", rarity);
    v.Field("openSound", openSound);
}

}  // namespace game
