/*
 * Carries one request for a batch of creatures: how many, which weighted types, how they are
 * spread, and an optional add-on and callback. A request can be default-built, with a count of
 * zero and no types, and filled in field by field, or built whole by the long constructor.
 */
#pragma once
// Spawn requests of the special rooms: spread over the floor, or (as the
// payload of a ManualEnemySpawnData) at one point.
#include <functional>
#include <utility>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/World.h"

namespace game {

class Enemy;
class EnemyAttributesScriptableObject;

enum class EnemySpawnSpread { Random = 0, Horizontal = 1 };

struct EnemySpawnTypes {
    EnemyAttributesScriptableObject* Type = nullptr;
    int Weight = 0;
    // Needed because the constructor below would otherwise suppress the default one.
    EnemySpawnTypes() = default;
    EnemySpawnTypes(EnemyAttributesScriptableObject* type, int weight) : Type(type), Weight(weight) {}
};

struct EnemySpawnData {
    int Count = 0;
    std::vector<EnemySpawnTypes> EnemyTypes;
    // An add-on template carrying an EnemyExtra, or none.
    const engine::Template* Extra = nullptr;
    EnemySpawnSpread Spread = EnemySpawnSpread::Random;
    int DistanceFromSpawn = 0;
    int SpreadDistance = 0;
    // Empty unless set, and calling an empty std::function throws, so test it first.
    std::function<void(Enemy*)> OnEnemySpawned;
    bool ForceAgro = false;

    EnemySpawnData() = default;
    // The list and the callback arrive by value and are moved into place, so a caller passing
    // temporaries pays for no deep copy.
    EnemySpawnData(int count, std::vector<EnemySpawnTypes> enemyTypes, const engine::Template* extra, EnemySpawnSpread spread,
                   int distanceFromSpawn, int spreadDistance, std::function<void(Enemy*)> onEnemySpawned, bool forceAgro)
        : Count(count),
          EnemyTypes(std::move(enemyTypes)),
          Extra(extra),
          Spread(spread),
          DistanceFromSpawn(distanceFromSpawn),
          SpreadDistance(spreadDistance),
          OnEnemySpawned(std::move(onEnemySpawned)),
          ForceAgro(forceAgro) {}
};

}  // namespace game

template <>
struct engine::EnumNames<game::EnemySpawnSpread> {
    using T = game::EnemySpawnSpread;
    static constexpr std::pair<T, const char*> values[] = {{T::Random, "Random"}, {T::Horizontal, "Horizontal"}};
};
