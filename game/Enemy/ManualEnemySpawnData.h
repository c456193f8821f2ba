#pragma once
// A spawn request at one fixed point (the ambush room's spawners).
#include "engine/core/Vector.h"
#include "game/Enemy/EnemySpawnData.h"

namespace game {

struct ManualEnemySpawnData {
    engine::Vector3 spawnPosition;
    EnemySpawnData spawnData;

    ManualEnemySpawnData() = default;
    ManualEnemySpawnData(engine::Vector3 position, EnemySpawnData data) : spawnPosition(position), spawnData(std::move(data)) {}
};

}  // namespace game
