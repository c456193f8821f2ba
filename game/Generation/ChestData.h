#pragma once
// The look and contents of one kind of chest.
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "game/Loot/ItemScriptableObject.h"

namespace game {

class AudioEventSO;
class LootTableScriptableObject;

struct ChestData {
    // Sprite names of the lid and the body.
    std::string chestTop;
    std::string chestBottom;
    engine::Color material{1, 1, 1, 1};
    LootTableScriptableObject* lootTable = nullptr;
    ItemScriptableObject::ItemRarities rarity = ItemScriptableObject::ItemRarities::Common;
    AudioEventSO* openSound = nullptr;

    void Describe(engine::FieldVisitor& v);
};

}  // namespace game
