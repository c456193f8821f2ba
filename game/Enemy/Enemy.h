#pragma once
// The hub of one creature: owns its type, target and health, wires its sibling
// behaviours, places and billboards the sprite, feeds the animator and takes
// damage; on death it drops loot, counts the kill and removes the creature.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/Tiles/IDamageable.h"

namespace engine {
class Animator;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AbilitySO;
class AudioOneShotter;
class BonusHealthGameEvent;
class BoolVariable;
class EnemyAI;
class EnemyAttacker;
class EnemyAttributesScriptableObject;
class EnemyGameEvent;
class EnemyMovement;
class FloatVariable;
class GameEvent;
class IAchievementTrigger;
class IEnemyTarget;
class IntEvent;
class IntVariable;
class SkillSO;
class VisionCone;

class Enemy : public engine::Behaviour, public IDamageable {
public:
    // Configured references.
    engine::SpriteRenderer* enemyRenderer = nullptr;
    engine::SpriteRenderer* cooldownSprite = nullptr;
    engine::SpriteRenderer* shadowSprite = nullptr;
    GameEvent* onTargetDetected = nullptr;
    const engine::Template* projectileTemplate = nullptr;
    AudioOneShotter* footstepPlayer = nullptr;

    // Damage flash.
    float damageFlashDuration = 0.33f;
    engine::Ease damageflashEase = engine::Ease::OutQuad;
    float damageBlendMax = 0.5f;
    engine::Vector2 idleSoundInterval{5, 15};

    // Channels and shared assets.
    EnemyGameEvent* OnEnemyKilled = nullptr;
    EnemyGameEvent* OnEnemyDespawn = nullptr;
    BoolVariable* targetImpactDamage = nullptr;
    EnemyGameEvent* onTargetImpact = nullptr;
    IntEvent* generateHeatEvent = nullptr;
    BoolVariable* isPlayerGhost = nullptr;
    IntVariable* totalEnemyCount = nullptr;
    SkillSO* soulSuckerSkill = nullptr;
    BonusHealthGameEvent* bonusHealthEvent = nullptr;
    GameEvent* onKilledWithAbility = nullptr;
    SkillSO* swordScalerSkill = nullptr;
    FloatVariable* swordScalerBonus = nullptr;
    static constexpr float swordScalerPerLevel = 0.2f;
    AbilitySO* dashAbility = nullptr;
    IAchievementTrigger* returnToSenderAchievement = nullptr;
    IAchievementTrigger* sweetRevengeTrigger = nullptr;

    // The normal sprite material and the hit-flash material. Each creature
    // flashes its own copies.
    std::shared_ptr<engine::Material> enemyMaterial;
    std::shared_ptr<engine::Material> flashMaterial;

    // Shared by every creature of the process.
    struct StaticState {
        bool WasDeflectedProjectile = false;
        engine::Handle<Enemy> LastDamagedPlayer;
        bool GlobalEnemiesFrozen = false;
    };
    static StaticState statics;
    static void ResetStatics();
    // Invoked on every death with the type; never absent.
    static inline engine::Event<EnemyAttributesScriptableObject*> OnEnemyKilledStatic;
    static bool& WasDeflectedProjectile;
    static engine::Handle<Enemy>& LastDamagedPlayer;
    static bool& GlobalEnemiesFrozen;

    // Animator parameter names.
    static constexpr const char* MoveMagnitude = "MoveMagnitude";
    static constexpr const char* CamDirectionX = "CamDirectionX";
    static constexpr const char* CamDirectionY = "CamDirectionY";
    static constexpr const char* IsAttacking = "IsAttacking";
    static constexpr const char* IsJumping = "IsJumping";
    static constexpr const char* IsHidden = "IsHidden";

    engine::Animator* enemyAnimator = nullptr;

    // The siblings the creature template made with the hub: Awake looks up
    // only what is left unset.
    void UseParts(EnemyAI* ai, EnemyAttacker* attacker, EnemyMovement* movement, VisionCone* cone) {
        aiScript = ai;
        attackerScript = attacker;
        movementScript = movement;
        visionConeScript = cone;
    }
    void Init(EnemyAttributesScriptableObject* attributes, engine::Transform* startingTarget);
    void ForceAgro();

    bool CanBeDamaged() override;
    void OnDamage(float damage) override { OnDamage(damage, 1.0f); }
    // `resistanceFactor` scales the type's knockback resistance for this hit
    // only (explosions pass 0.5): play never writes the type.
    void OnDamage(float damage, float resistanceFactor);
    engine::GameObject* GetGameObject() override { return gameObject(); }
    void Despawn();

    void OnGameFreeze() { ToggleFreezeState(true); }
    void OnGameUnfreeze() { ToggleFreezeState(false); }

    // Animation hooks of the state machine, movement and attacks.
    void AttackStart();
    void AttackStop();
    void AttackRepeat();
    void JumpStart();
    void JumpStop();
    void HideStart();
    void HideStop();

    EnemyAttributesScriptableObject* Attributes() const { return attributes; }
    EnemyAI* EnemyAIScript() const { return aiScript; }
    EnemyAttacker* EnemyAttackerScript() const { return attackerScript; }
    EnemyMovement* EnemyMovementScript() const { return movementScript; }
    VisionCone* EnemyVisionCone() const { return visionConeScript; }
    engine::Animator* EnemyAnimator() const { return enemyAnimator; }
    engine::SpriteRenderer* EnemyRenderer() const { return enemyRenderer; }

    engine::Transform* target() const;
    IEnemyTarget* TargetScript() const;
    void SetTarget(engine::Transform* newTarget);
    bool HasTarget() const { return target() != nullptr; }
    float TargetDistance() const;
    engine::Vector3 TargetPosition() const;
    engine::Vector3 TargetDirection() const;
    bool IsChasing() const;
    float Health() const { return health; }
    bool Stunned() const { return stunned; }
    void SetStunned(bool value) { stunned = value; }
    bool TimeFrozen() const { return timeFrozen; }
    float InvulerableTime() const { return invulnerableTime; }
    bool Dead() const { return dead; }
    engine::Vector3 SpawnPosition() const { return spawnPosition; }
    bool FacingLeft() const { return facingLeft; }

    ~Enemy() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ToggleFreezeState(bool value);
    // Shows the hit flash on this creature's own material.
    void Flash();
    // Puts the normal material back if the flash is still showing.
    void EndFlash();
    void Die();
    void PlayAt(class AudioEventSO* sound) const;

    EnemyAttributesScriptableObject* attributes = nullptr;
    EnemyAI* aiScript = nullptr;
    EnemyAttacker* attackerScript = nullptr;
    EnemyMovement* movementScript = nullptr;
    VisionCone* visionConeScript = nullptr;
    engine::Handle<engine::Transform> targetTransform;
    engine::Handle<engine::Object> targetScriptOwner;
    IEnemyTarget* targetScript = nullptr;
    engine::Vector3 spawnPosition;
    float health = 0;
    engine::Handle<engine::Transform> camTransform;
    bool facingLeft = false;
    bool stunned = false;
    bool timeFrozen = false;
    float invulnerableTime = 0;
    // Set by the killing hit: later hits of the frame are void.
    bool dead = false;
    // Kept after it ends and played again by the next hit.
    engine::Tween flashTween;
    // What the kept flash was made with: a change makes a new one.
    struct FlashMade {
        float length = 0, blendMax = 0;
        engine::Ease ease = engine::Ease::Unset;
        bool operator==(const FlashMade&) const = default;
    } flashMade;
    engine::Handle<engine::SpriteRenderer> flashRenderer;
    engine::Tween shadowTween;
};

inline Enemy::StaticState Enemy::statics{};
inline bool& Enemy::WasDeflectedProjectile = Enemy::statics.WasDeflectedProjectile;
inline engine::Handle<Enemy>& Enemy::LastDamagedPlayer = Enemy::statics.LastDamagedPlayer;
inline bool& Enemy::GlobalEnemiesFrozen = Enemy::statics.GlobalEnemiesFrozen;

}  // namespace game
