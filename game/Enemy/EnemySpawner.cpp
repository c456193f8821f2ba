/*
 * Turns a floor number or a spawn request into live creatures. The per-floor path works out a
 * count range, draws and scales a count, then draws a type and a cell for each creature; requests
 * bring their own count, types and extras. Both paths end in Make, which creates the object under
 * this spawner's transform, and OnLevelReset relies on that parentage to find the creatures again.
 * SetupEnemies stores floorScale for the weighted type draw, so it has to be set before the table
 * is used. Without a defaultTarget no creature is made.
 */
#include "game/Enemy/EnemySpawner.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemyExtra.h"
#include "game/Enemy/EnemySpawnData.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Enemy/ManualEnemySpawnData.h"
#include "game/Enemy/Projectile.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Misc/Utility.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using Attr = EnemyAttributesScriptableObject;

// Interpolates the two ends separately. With {2, 4} and {8, 12}, a fraction of 0.5 gives 5 to 8,
// while 1.5 gives 11 to 12, because only the high end uses the clamped fraction.
Vector2 EnemySpawner::SpawnCountRange(Vector2Int minFloor, Vector2Int maxFloor, float a) {
    // The low end keeps growing past the last floor; the high end stops there.
    float lo = static_cast<float>(minFloor.x) + a * static_cast<float>(maxFloor.x - minFloor.x);
    float clamped = engine::Mathf::Clamp01(a);
    float hi = static_cast<float>(minFloor.y) + clamped * static_cast<float>(maxFloor.y - minFloor.y);
    return {lo, hi};
}

// Weights may fall as well as rise with depth: {10, 3} at 0.5 is 6.5, which the cast cuts to 6.
int EnemySpawner::SpawnWeight(Vector2Int weights, float floorFraction) {
    float t = engine::Mathf::Clamp01(floorFraction);
    return static_cast<int>(static_cast<float>(weights.x) + t * static_cast<float>(weights.y - weights.x));
}

void EnemySpawner::SetupEnemies() {
    if (LevelManager::LevelSettings && !LevelManager::LevelSettings->spawnEnemies) return;
    const int floor = floorNumber ? floorNumber->Value() : 0;
    const float a = static_cast<float>(floor) / static_cast<float>(LevelManager::MaxFloor);
    // Stored before SpawnEnemies runs, since the type draw there reads floorScale for its weights.
    floorScale = a;
    Vector2 range = SpawnCountRange(spawnCountMinFloor, spawnCountMaxFloor, a);
    float r = engine::Random::Range(range.x, range.y);
    // Rounded once here and again after the potion, so the potion scales a whole number: a draw of
    // 5.4 with a potion of 2 gives 10, where a single rounding at the end would give 11.
    int n = engine::Mathf::RoundToInt(r);
    float potion = enemyPotion ? enemyPotion->GetCurrentValue() : 1.0f;
    int count = engine::Mathf::RoundToInt(static_cast<float>(n) * potion);
    SpawnEnemies(count);
}

void EnemySpawner::SpawnEnemies(int count) {
    CaveDataScriptableObject* cave = LevelManager::CaveData;
    const std::vector<EnemySpawn>* table = cave && cave->enemySpawnRates ? &cave->enemySpawnRates->spawnRates : nullptr;
    const float scale = floorScale;
    for (int i = 0; i < count; ++i) {
        Attr* type = Utility<EnemySpawn, Attr*>::GetRandomWeightedObj(
            table, [scale](const EnemySpawn& s) { return SpawnWeight(s.spawnWeights, scale); },
            [](const EnemySpawn& s) { return s.attributes; });
        // A draw that yields no type costs that creature; it is not drawn again, so fewer than
        // count may appear.
        if (type) SpawnEnemy(type);
    }
}

void EnemySpawner::SpawnEnemies(int count, Attr* enemyType) {
    for (int i = 0; i < count; ++i) SpawnEnemy(enemyType);
}

namespace {
// The mesh point within a unit of a cell; none (with a warning) for no cell
// or no mesh there: no creature stands in rock or nowhere.
bool PlaceOnCell(const Cell* cell, Vector3& out) {
    if (!cell) {
        engine::Log::Warning("No free cell for a creature, one creature is skipped");
        return false;
    }
    engine::NavMeshHit hit;
    // The cell's world position is only the starting point of the search; the creature stands on
    // the mesh point found. `out` is written on success alone, so callers must check the result
    // before using it.
    if (!engine::NavMesh::SamplePosition(LevelManager::TileToPositionWorld(*cell), hit, 1)) {
        engine::Log::Warning("No navigation mesh near a creature's cell, one creature is skipped");
        return false;
    }
    out = hit.position;
    return true;
}

Attr* DrawType(const std::vector<EnemySpawnTypes>& types) {
    return Utility<EnemySpawnTypes, Attr*>::GetRandomWeightedObj(
        &types, [](const EnemySpawnTypes& t) { return t.Weight; }, [](const EnemySpawnTypes& t) { return t.Type; });
}
}  // namespace

// Draws a random tile at the spawner's own distanceFromSpawn and gives up after one failed
// placement, returning null.
Enemy* EnemySpawner::SpawnEnemy(Attr* enemyType) {
    if (!defaultTarget) return nullptr;
    Vector3 position;
    if (!PlaceOnCell(LevelManager::GetRandomTile(distanceFromSpawn), position)) return nullptr;
    return Make(enemyType, position);
}

// Shared last step of both SpawnEnemy overloads. It returns null when the template, type or Enemy
// component is missing, and also when the creature is already dead after Init, so callers never
// attach extras to a dead one.
Enemy* EnemySpawner::Make(Attr* enemyType, Vector3 position) {
    if (!enemy || !enemyType) return nullptr;
    // Parented to the spawner so that OnLevelReset can find it among the children.
    engine::GameObject* go = engine::World::Get().Instantiate(*enemy, position, {}, transform());
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    if (!e) return nullptr;
    e->Init(enemyType, defaultTarget);
    return e->Dead() ? nullptr : e;
}

// Chooses all positions first and only then creates creatures, each with its own type draw.
// Positions that could not be found are left out, so the request may yield fewer than Count.
void EnemySpawner::SpawnEnemies(const EnemySpawnData& data) {
    if (!defaultTarget) return;
    std::vector<Vector3> positions;
    if (data.Spread == EnemySpawnSpread::Random) {
        for (int i = 0; i < data.Count; ++i) {
            Vector3 p;
            if (PlaceOnCell(LevelManager::GetRandomTile(distanceFromSpawn), p)) positions.push_back(p);
        }
    } else {
        const float w = static_cast<float>(LevelManager::xLength - 2);
        const float h = static_cast<float>(LevelManager::yLength - 2);
        for (int i = 0; i < data.Count; ++i) {
            // Spreads the creatures in even columns from the left edge: with xLength 42 and Count
            // 4, w is 40 and x runs -20, -10, 0, 10. A Count of 0 never enters the loop, so the
            // division is not reached.
            const float x = -w / 2 + static_cast<float>(i) * w / static_cast<float>(data.Count);
            const Cell* accepted = nullptr;
            // Exactly ten draws; the last acceptable one stands.
            for (int draw = 0; draw < 10; ++draw) {
                const float z = engine::Random::Range(-h / 2, h / 2);
                const Cell* c = LevelManager::PositionToTile(Vector3{x, 0, z});
                // The distance must be strictly greater: a DistanceFromSpawn of 3 accepts only
                // tiles more than 30 from the entrance. With no entrance nothing is accepted and
                // the column stays empty.
                if (c && c->IsEmpty(true) && LevelManager::entrance &&
                    LevelManager::TileDistance(*c, *LevelManager::entrance) > 10 * data.DistanceFromSpawn)
                    accepted = c;
            }
            if (accepted) positions.push_back(LevelManager::TileToPositionWorld(*accepted));
        }
    }
    // A spread request does not apply its OnEnemySpawned or ForceAgro.
    for (const Vector3& p : positions) SpawnEnemy(DrawType(data.EnemyTypes), data.Extra, p, {}, false);
}

// Every creature of the request starts at the same fixed point, taken as given without a cell or
// mesh lookup, but each draws its own type.
void EnemySpawner::SpawnEnemies(const ManualEnemySpawnData& data) {
    for (int i = 0; i < data.spawnData.Count; ++i)
        SpawnEnemy(DrawType(data.spawnData.EnemyTypes), data.spawnData.Extra, data.spawnPosition,
                   data.spawnData.OnEnemySpawned, data.spawnData.ForceAgro);
}

// The order matters to onEnemySpawned: the add-on is attached and linked and any forced aggression
// applied before the callback receives the creature.
Enemy* EnemySpawner::SpawnEnemy(Attr* enemyType, const engine::Template* extra, Vector3 position,
                                const std::function<void(Enemy*)>& onEnemySpawned, bool forceAgro) {
    if (!defaultTarget) return nullptr;
    Enemy* e = Make(enemyType, position);
    if (!e) return nullptr;
    if (extra) {
        engine::GameObject* addOn = engine::World::Get().Instantiate(*extra, e->transform());
        if (auto* x = addOn ? addOn->GetComponentInChildren<EnemyExtra>(true) : nullptr) x->MainScript = e;
        else engine::Log::Error("A creature add-on template carries no add-on behaviour");
    }
    if (forceAgro) e->ForceAgro();
    if (onEnemySpawned) onEnemySpawned(e);
    return e;
}

void EnemySpawner::TimeFreeze() { Enemy::GlobalEnemiesFrozen = true; }
void EnemySpawner::TimeUnfreeze() { Enemy::GlobalEnemiesFrozen = false; }

void EnemySpawner::OnLevelReset() {
    // Looks only at direct children and skips those without an Enemy, so other objects parented
    // here survive the reset.
    for (engine::Transform* child : transform()->children())
        if (child->gameObject()->GetComponent<Enemy>()) engine::Destroy(child->gameObject());
    Projectile::DestroyAll();
}

}  // namespace game
