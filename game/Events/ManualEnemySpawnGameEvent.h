#pragma once
// A spawn request at a position, copied for each listener (defined with the creature spawner).
#include "game/Events/TypedGameEvent.h"

namespace game {

struct ManualEnemySpawnData;

class ManualEnemySpawnGameEvent : public TypedGameEvent<ManualEnemySpawnData> {
    QUELMIRE_ASSET(ManualEnemySpawnGameEvent)
};

}  // namespace game
