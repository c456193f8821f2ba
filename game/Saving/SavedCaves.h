#pragma once
// The cave enumeration the save keys its furthest floors by.
#if __has_include("game/Managers/LevelManager.h")
#include "game/Managers/LevelManager.h"
namespace game {
using SavedCave = LevelManager::CaveVariants;
}
#else
// Until the cave run lands: the same enumeration, under the name it will have.
#include "engine/assets/FieldVisitor.h"
namespace game {
struct LevelManager {
    enum class CaveVariants { Default = 0, Dungeon = 1, Jungle = 2, Frozen = 3, Lava = 4, All = 5, None = 6 };
};
using SavedCave = LevelManager::CaveVariants;
}  // namespace game
template <>
struct engine::EnumNames<game::LevelManager::CaveVariants> {
    using T = game::LevelManager::CaveVariants;
    static constexpr std::pair<T, const char*> values[] = {
        {T::Default, "Default"}, {T::Dungeon, "Dungeon"}, {T::Jungle, "Jungle"}, {T::Frozen, "Frozen"},
        {T::Lava, "Lava"},       {T::All, "All"},         {T::None, "None"},
    };
};
#endif
