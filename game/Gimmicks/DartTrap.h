#pragma once
// A pressure plate: stepping on it fires one dart out of a nearby wall
// toward the plate; it re-arms `delay` seconds after the player leaves.
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Tiles/TileTemporary.h"

namespace engine {
struct Template;
}

namespace game {

class AudioEventSO;
class EnemyAttributesScriptableObject;

class DartTrap : public TileTemporary {
public:
    const engine::Template* projectilePrefab = nullptr;
    EnemyAttributesScriptableObject* enemyProjectileAttributes = nullptr;
    engine::Handle<engine::GameObject> model;
    engine::Handle<engine::BoxCollider> boxCollider;
    AudioEventSO* shootSound = nullptr;
    AudioEventSO* inSound = nullptr;
    AudioEventSO* outSound = nullptr;
    float delay = 1;
    float triggeredOffset = 0.5f;
    float colliderUpOffset = 0.5f;
    float spawnUpOffset = 1;
    bool inactive = false;
    // Darts fired so far (the floor's own checks).
    int shots = 0;

    void Init() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // Casts for a wall in up to ten random directions and fires from the
    // first hit; none: nothing is fired.
    bool SpawnDart();

private:
    engine::Vector3 restPosition;
    engine::Tween rearm;
};

}  // namespace game
