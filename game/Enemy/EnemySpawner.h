#pragma once
// Creates the cave's creatures: once per floor a count that grows with the
// floor and the enemy potion, of types drawn from the cave's table; spawn
// requests of the special rooms; and the flag that makes new creatures start
// frozen during the game's freeze.
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace engine {
class Transform;
}

namespace game {

class Enemy;
class EnemyAttributesScriptableObject;
class IntVariable;
class PotionSO;
struct EnemySpawnData;
struct ManualEnemySpawnData;

class EnemySpawner : public engine::Behaviour {
public:
    engine::Vector2Int spawnCountMinFloor{2, 4};
    engine::Vector2Int spawnCountMaxFloor{8, 12};
    int distanceFromSpawn = 10;
    const engine::Template* enemy = nullptr;
    engine::Transform* defaultTarget = nullptr;
    IntVariable* floorNumber = nullptr;
    PotionSO* enemyPotion = nullptr;
    float floorScale = 0;

    void SetupEnemies();
    void SpawnEnemies(int count);
    void SpawnEnemies(int count, EnemyAttributesScriptableObject* enemyType);
    void SpawnEnemies(const EnemySpawnData& data);
    void SpawnEnemies(const ManualEnemySpawnData& data);
    void TimeFreeze();
    void TimeUnfreeze();
    // A floor reset: the creatures made for the last floor and every live
    // shot go, so a retry never doubles them.
    void OnLevelReset();

    // The enemy count of the per-floor set-up before the potion: a draw
    // between the floor's low and high ends, rounded half to even.
    static engine::Vector2 SpawnCountRange(engine::Vector2Int minFloor, engine::Vector2Int maxFloor, float floorFraction);
    // A type's weight at a floor fraction (clamped to the last floor), truncated.
    static int SpawnWeight(engine::Vector2Int weights, float floorFraction);

private:
    Enemy* SpawnEnemy(EnemyAttributesScriptableObject* enemyType);
    Enemy* SpawnEnemy(EnemyAttributesScriptableObject* enemyType, const engine::Template* extra, engine::Vector3 position,
                      const std::function<void(Enemy*)>& onEnemySpawned, bool forceAgro);
    Enemy* Make(EnemyAttributesScriptableObject* enemyType, engine::Vector3 position);
};

}  // namespace game
