#pragma once
// The sword: a buffered attack input starts a timed swing; in the middle of
// the swing it checks, every 0.05 s, what it can hit in front of the player,
// hits each target at most once per swing, and on a hit punches the camera
// and stops the game for a moment.
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace game {

class Enemy;
class TileDestroyable;
class FloatVariable;
class IDamageable;
class InputPressed;
class Player;
class StatSO;

class PlayerAttack : public engine::Behaviour {
public:
    InputPressed* input = nullptr;
    Player* MainScript = nullptr;
    engine::ParticleSystem* rootParticles = nullptr;
    engine::ParticleSystem* slashParticles = nullptr;
    engine::ParticleSystem* darkParticles = nullptr;
    engine::ParticleSystem* sparkParticles = nullptr;
    engine::Template impactParticle;
    engine::Vector2 attackHitPercent{0.4f, 0.9f};
    float attackCheckInterval = 0.05f;
    float attackMinThreshold = 0.5f;
    float attackRadius = 60;
    float attackMoveSpeed = 0.4f;
    float attackAnimationLength = 0.5f;
    float attackParticleDelay = 0.2f;
    int targetMask = 0;
    int obstacleMask = 0;
    float freezeLength = 0.05f;
    FloatVariable* damageMultiplier = nullptr;
    float attackLengthOffset = 0.1f;
    StatSO* swordDamage = nullptr;
    StatSO* swordSpeed = nullptr;
    StatSO* swordRange = nullptr;
    FloatVariable* swordScalerBonus = nullptr;

    static inline engine::Event<> OnPlayerAttack;
    bool IsAttacking = false;
    // Targets already taken this swing.
    std::vector<IDamageable*> attacked;

    float GetDamage() const;
    bool OnAttack();
    void ResetSwordScaler();
    // Contact damage of the abilities: pushes as if the creature's knockback
    // resistance were two thirds of its value.
    void OnTargetImpact(Enemy* target);
    // Forgets the targets taken, for a new swing.
    void BeginSwing();
    // One hit test; true when something was hit.
    bool CheckAttack();
    bool IsHitStopping() const { return hitStopping; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct TargetInfo {
        engine::Handle<engine::Collider> collider;
        IDamageable* target = nullptr;
        TileDestroyable* tile = nullptr;
        uint64_t takenInSwing = 0;
    };
    // What each collider is, found once: a swing checks the same crowd every
    // 0.05 s.
    TargetInfo& Lookup(engine::Collider* c);
    // Open addressing on the collider's address: a power-of-two table that
    // is rebuilt when it fills up.
    std::vector<std::pair<const engine::Collider*, TargetInfo>> targetCache;
    size_t targetCacheUsed = 0;
    std::vector<engine::Collider*> overlapBuffer;
    uint64_t swing = 1;

    engine::Routine Swing();
    engine::Routine HitStop();
    engine::Subscription inputSubscription;
    bool hitStopping = false;
};

}  // namespace game
