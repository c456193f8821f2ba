#pragma once
// What makes a floor special: the room's kind, its reserved block and the
// room template (none: the block stays empty).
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
};

}  // namespace game
