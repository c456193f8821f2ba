#pragma once
// A straight-flying trigger: enemy shots, dart traps and the player's blast.
// It damages what its target layers allow, bursts on walls, may pierce, and
// the sword can destroy or deflect it with the ninja skills.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/physics/Layers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/Tiles/IDamageable.h"

namespace engine {
class AnimatorControllerAsset;
class Animator;
class BoxCollider;
class Collider;
class ParticleSystem;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AudioEventSO;
class Enemy;
class GameEvent;
class SkillSO;

class Projectile : public engine::Behaviour, public IDamageable {
public:
    using ImpactHandler = std::function<void(engine::Vector3)>;
    // Projectiles always end: after this much game time they go as the escape
    // failsafe does.
    static constexpr float MaxLifetime = 10;

    // Configured.
    engine::BoxCollider* sphereCollider = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Animator* animator = nullptr;
    engine::Vector3 offset;
    GameEvent* onDamagePlayer = nullptr;
    engine::ParticleSystem* impactParticles = nullptr;
    const engine::Template* impactParticlesTemplate = nullptr;
    engine::Transform* shadow = nullptr;
    AudioEventSO* impactSound = nullptr;
    engine::LayerMask targetLayers;
    bool impactDamage = true;
    bool piercing = false;
    bool billboardSprite = false;
    bool wallProtection = false;
    float baseCameraShakeAmplitude = 0;
    float baseCameraShakeFrequency = 0;
    float baseCameraShakeLength = 0;
    float baseCameraShakeFalloff = 0;
    float baseRadius = 0;
    float baseDamage = 0;
    const engine::Template* baseExplodeParticles = nullptr;
    SkillSO* amateurNinja = nullptr;
    SkillSO* masterNinja = nullptr;
    AudioEventSO* ninjaSound = nullptr;

    // Run-time state.
    engine::Handle<Enemy> owner;
    ImpactHandler onImpact;
    int damage = 1;
    bool deflected = false;
    float speed = 0;

    void Init(engine::Vector3 direction, const engine::Sprite& sprite, float projectileSpeed, float size,
              float shadowSize, engine::AnimatorControllerAsset* animation, engine::LayerMask layerMask,
              bool sizeAffectTransform, AudioEventSO* sound, ImpactHandler impact, Enemy* shooter);

    bool CanBeDamaged() override;
    void OnDamage(float damageAmount) override;
    engine::GameObject* GetGameObject() override { return gameObject(); }
    void Deflect(float damageAmount, bool makeExplosive);
    // Spent: it hit, burst or failed safe; later contacts are ignored.
    bool Spent() const { return spent; }
    float Lifetime() const { return lifetime; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Removes every live projectile (a floor reset).
    static void DestroyAll();

private:
    void Failsafe(const char* why);
    void Impact();
    void SpawnParticles(const engine::Template* tmpl) const;
    void Finish();

    bool spent = false;
    float lifetime = 0;
};

}  // namespace game
