#pragma once
// The creature concerned, shared by every listener.
#include "game/Events/TypedGameEvent.h"

namespace game {

class Enemy;

class EnemyGameEvent : public TypedGameEvent<Enemy*> {
    QUELMIRE_ASSET(EnemyGameEvent)
};

}  // namespace game
