#pragma once
// What makes a floor special: the room's kind, its reserved block and the
// room template (none: the block stays empty). Content names the template;
// the pointer is looked up when the floor is set up.
#include <string>

#include "engine/assets/FieldVisitor.h"
#include "game/Managers/LevelManager.h"

namespace engine {
struct Template;
}

namespace game {

struct SpecialRoomSettings {
    LevelManager::SpecialVariants SpecialVariant = LevelManager::SpecialVariants::Bomb;
    int SpecialRoomWidth = 0;
    int SpecialRoomHeight = 0;
    const engine::Template* specialRoomPrefab = nullptr;
    std::string specialRoomPrefabName;

    void Describe(engine::FieldVisitor& v) {
        v.Field("SpecialVariant", SpecialVariant);
        v.Field("SpecialRoomWidth", SpecialRoomWidth);
        v.Field("SpecialRoomHeight", SpecialRoomHeight);
        v.Field("specialRoomPrefab", specialRoomPrefabName);
    }
};

}  // namespace game
