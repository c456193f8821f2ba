/*
 * Declares a tile that is also a damageable target, but only while it holds someone. Three flags
 * gate the catch: init says the tile has been set up, trapped that the player is held, and delay
 * that the bush has not rearmed yet.
 */
#pragma once
// A hidden bush that holds the player until they leave it, are carried more
// than 4 units away, or cut it down while it holds them.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/Tiles/IDamageable.h"
#include "game/Tiles/TileTemporary.h"

namespace game {

class AudioEventSO;
class GameEvent;
class Vector3Variable;

class TrapBush : public TileTemporary, public IDamageable {
public:
    static constexpr float ReleaseDistance = 4;

    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::BoxCollider> boxCollider;
    // The hidden material is applied on Init and after a release, the visible one during a catch;
    // an unset one leaves the renderers as they are.
    std::shared_ptr<engine::Material> hiddenMaterial, visibleMaterial;
    std::vector<engine::Handle<engine::Renderer>> renderers;
    GameEvent* freezePlayerEvent = nullptr;
    GameEvent* unfreezePlayerEvent = nullptr;
    engine::Handle<engine::ParticleSystem> trapParticles, destroyParticles;
    AudioEventSO* triggerSound = nullptr;
    AudioEventSO* destroySound = nullptr;
    Vector3Variable* playerPosition = nullptr;
    float colliderUpOffset = 0.5f;
    // Seconds from a release until the bush can catch again, while startDelay counts once from
    // Start.
    float trapDelay = 1;
    float startDelay = 1;
    float shakeAmplitude = 0.1f, shakeFrequency = 10, shakeDuration = 0.1f, shakeFalloff = 0.05f;
    bool init = false;
    bool trapped = false;
    // Stays true through the whole hold and the rearm time after it, so it outlasts trapped.
    bool delay = false;
    engine::Tween startDelayTween;

    void Start() override;
    void Init() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;
    void OnDisable() override;
    // A hidden or rearming bush cannot be cut down.
    bool CanBeDamaged() override { return trapped; }
    void OnDamage(float damage) override;
    engine::GameObject* GetGameObject() override { return gameObject(); }

private:
    void Release();
    void SetMaterial(const std::shared_ptr<engine::Material>& m);
    engine::Tween delayTween;
};

}  // namespace game
