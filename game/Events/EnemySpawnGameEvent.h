#pragma once
// A spawn request, copied for each listener (defined with the creature spawner).
#include "game/Events/TypedGameEvent.h"

namespace game {

struct EnemySpawnData;

class EnemySpawnGameEvent : public TypedGameEvent<EnemySpawnData> {
    QUELMIRE_ASSET(EnemySpawnGameEvent)
};

}  // namespace game
