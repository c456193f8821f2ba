#pragma once
// The object templates of creatures and their shots: one creature for every
// type, the enemy shot, the dart, the impact particles, the wall bug and the
// spawner. Shared assets are looked up by name in the loaded content.
#include <string>

#include "engine/scene/World.h"

namespace game {

class CreatureTemplates {
public:
    static const engine::Template& Enemy();
    static const engine::Template& Shot();
    static const engine::Template& Dart();
    static const engine::Template& ShotImpact();
    static const engine::Template& Bug();
    static const engine::Template& EnemySpawner();
    // A template of this set by name; none for an unknown name.
    static const engine::Template* Find(const std::string& templateName);
};

}  // namespace game
