#pragma once
// Base of creature add-ons (the stealth room's ghost); the spawner sets the
// creature it rides on.
#include "engine/scene/Behaviour.h"

namespace game {

class Enemy;

class EnemyExtra : public engine::Behaviour {
public:
    Enemy* MainScript = nullptr;
};

}  // namespace game
