#pragma once
// The stealth room: ghosts are spread over the floor; the first to detect
// the player hurts them and has the floor retried.
#include <vector>

#include "game/Enemy/EnemySpawnData.h"
#include "game/Generation/SpecialRoomPrefab.h"

namespace engine {
struct Template;
}

namespace game {

class EnemySpawnGameEvent;
class Vector3Event;

class StealthRoom : public SpecialRoomPrefab {
public:
    EnemySpawnGameEvent* OnSpawnEnemies = nullptr;
    int ghostCount = 4;
    std::vector<EnemySpawnTypes> ghostAttributes;
    const engine::Template* ghostExtra = nullptr;
    EnemySpawnSpread ghostSpread = EnemySpawnSpread::Random;
    int distanceFromStart = 10;
    Vector3Event* onUpdateTargetPosition = nullptr;

    void Setup() override;
};

}  // namespace game
