#pragma once
// The cave enumeration the save keys its furthest floors by.
#include "game/Managers/LevelManager.h"

namespace game {
using SavedCave = LevelManager::CaveVariants;
}
