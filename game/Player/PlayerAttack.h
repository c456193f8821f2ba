#pragma once
// The sword: a buffered attack input starts a timed swing; in the middle of
// the swing it checks, every 0.05 s, what it can hit in front of the player,
// hits each target at most once per swing, and on a hit punches the camera
// and stops the game for a moment.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace game {

class Enemy;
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
    // One hit test; true when something was hit.
    bool CheckAttack();
    bool IsHitStopping() const { return hitStopping; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Swing();
    engine::Routine HitStop();
    engine::Subscription inputSubscription;
    bool hitStopping = false;
};

}  // namespace game
