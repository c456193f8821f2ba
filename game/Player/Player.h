#pragma once
// The player's hub: wires the sibling behaviours, places the player at each
// floor start, publishes its position and owns the hit reaction (stun, push,
// one heart, shake, skill effects, the blinking invulnerability window),
// ghost mode and the player-against-walls collision switch.
#include <array>
#include <map>
#include <memory>

#include "engine/core/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/Interfaces/IEnemyTarget.h"
#include "game/Managers/LevelManager.h"

namespace game {

class AudioEventSO;
class BoolVariable;
class FloatVariable;
class PlayerAbilities;
class PlayerAnimator;
class PlayerAttack;
class PlayerCamera;
class PlayerHealth;
class PlayerInteract;
class PlayerMovement;
class SkillSO;
class StatSO;
class Vector3Variable;

class Player : public engine::Behaviour, public IEnemyTarget {
public:
    // Invulnerability is held per source, so one ending never lifts another.
    // The hit window reads as `invulnerableLength`, every other source as
    // "until cleared" (100000).
    enum class Invulnerability { HitWindow, Ghost, Dash, Energise, CollisionOff, External, Count };
    static constexpr float UntilCleared = 100000;

    // Siblings, found at creation.
    PlayerMovement* playerMovement = nullptr;
    PlayerAttack* playerAttack = nullptr;
    PlayerInteract* playerInteract = nullptr;
    PlayerHealth* playerHealth = nullptr;
    PlayerAbilities* playerAbilities = nullptr;
    PlayerAnimator* playerAnimator = nullptr;

    // Configured.
    engine::FollowCamera* followCamera = nullptr;
    PlayerCamera* playerCamera = nullptr;
    engine::SpriteRenderer* PlayerSprite = nullptr;
    engine::ParticleSystem* hurtParticles = nullptr;
    AudioEventSO* attackSound = nullptr;
    AudioEventSO* attackImpactSound = nullptr;
    AudioEventSO* mineSound = nullptr;
    AudioEventSO* mineImpactSound = nullptr;

    float invulnerableLength = 1;
    float stunLength = 0;
    int collisionPlayerLayer = 6;
    int collisionEnvironmentLayer = 8;
    float collisionCheckInterval = 0.2f;
    float collisionCheckRadius = 0.5f;
    int collisionLayerMask = 0;
    std::map<LevelManager::CaveVariants, engine::Color> stepColors;
    float hurtParticlesDistance = 0.5f;
    float attackInZoom = 0.9f, attackInLength = 0.1f, attackOutLength = 0.25f;
    float attackShakeAmplitude = 3, attackShakeFrequency = 0.1f, attackShakeLength = 0.1f, attackShakeOutLength = 0.25f;
    float mineAmplitude = 3, mineFrequency = 0.1f, mineLength = 0.1f, mineOutLength = 0.25f;
    float damageFlashLength = 0.15f;
    int damageAnimCycles = 3;
    float scaredyCatSpeedBonus = 0.2f;
    float scaredyCatDamageBonus = 0.5f;
    float scaredyCatLength = 3;

    Vector3Variable* startPosition = nullptr;
    Vector3Variable* playerPosition = nullptr;
    BoolVariable* canMove = nullptr;
    BoolVariable* isPlayerGhost = nullptr;
    FloatVariable* speedPercentage = nullptr;
    FloatVariable* speedMultiplier = nullptr;
    FloatVariable* damageMultiplier = nullptr;
    StatSO* resistance = nullptr;
    SkillSO* scaredyCatSkill1 = nullptr;
    SkillSO* scaredyCatSkill2 = nullptr;
    SkillSO* scaredyCatSkill3 = nullptr;

    // Run-time state.
    float stunTimer = 0;
    bool checkCollisionDisabled = false;
    engine::Color regularColor = engine::Color::white();
    bool HasCollision = true;
    engine::Tween slowDownTween, invulnerableTween;
    engine::Sequence damageSequence;
    engine::Tween scaredyCat1Tween, scaredyCat2Tween, scaredyCat3Tween;

    static PlayerCamera* MainPlayerCamera();
    static const char* HitEffectBlend() { return "_HitEffectBlend"; }
    static void ResetStatics();

    engine::Transform* SpriteTransform() const;
    bool IsStunned() const { return stunTimer > 0; }
    bool IsFrozen() const { return isFrozen; }
    bool IsInvulnerable() const { return InvulnerabilityTime() > 0; }
    bool IsPlayerGhost() const;
    bool CanMove() const;

    // IEnemyTarget.
    void OnAttacked(engine::Vector3 attackDirection, float knockback) override;
    float InvulnerabilityTime() const override;
    // An outside write: 0 lets go of it, anything else holds it.
    void SetInvulnerabilityTime(float value) override;

    void Hold(Invulnerability source);
    void Release(Invulnerability source);
    bool Holds(Invulnerability source) const { return held[static_cast<size_t>(source)]; }

    void OnTakeDamage(float knockback);
    void OnAttackedDefault();
    void StartLevel();
    void Teleport(engine::Vector3 target);
    void SlowDown(float percentage, float duration);
    void SlowDownCancel();
    // The game's freeze and a trap's hold are kept apart, so a trap letting
    // go during a game freeze does not free the player (nor the reverse).
    void Freeze(bool value) { gameFrozen = value; isFrozen = gameFrozen || trapFrozen; }
    void OnFreeze() { trapFrozen = true; isFrozen = true; }
    void OnUnfreeze() { trapFrozen = false; isFrozen = gameFrozen; }
    void EnableCollision();
    void ForceEnableCollision();
    void DisableCollision();
    void EnableCollisionSet();
    void EnterGhostMode();
    void ExitGhostMode();
    void OnStartAttack();
    void OnAttack();
    void OnStartMine();
    void OnMine();
    void StopFootsteps();
    void SetMaterial(std::shared_ptr<engine::Material> material);
    // Starts the wait that turns collision back on once the player is clear.
    void StartCollisionCheck();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    struct Statics {
        engine::Handle<PlayerCamera> mainPlayerCamera;
    };
    static inline Statics statics;

    void StartBlink();
    void SetLayerPairs(bool ignore);
    engine::Routine CollisionCheck();

    bool isFrozen = false;
    bool gameFrozen = false, trapFrozen = false;
    float externalValue = 0;
    std::array<bool, static_cast<size_t>(Invulnerability::Count)> held{};
    engine::Color blinkStart, blinkEnd;
};

}  // namespace game
