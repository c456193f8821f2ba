/*
 * Carries a creature from spawn to removal. Awake finds the sibling scripts and links them back to
 * this hub, and Init, which relies on those links, applies the type and places the creature or
 * destroys it. Update does nothing until a type is set, then positions the sprite, feeds the
 * animator and counts down the invulnerability window. A hit goes through OnDamage, which pushes,
 * flashes and takes health, and a fatal one continues into Die and Despawn. The freeze flag, the
 * deflection flag and the kill event are static, shared by all creatures.
 */
#include "game/Enemy/Enemy.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorControllerAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioOneShotter.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAttacker.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/VisionCone.h"
#include "game/Events/BonusHealthGameEvent.h"
#include "game/Events/EnemyGameEvent.h"
#include "game/Events/GameEvent.h"
#include "game/Events/IntEvent.h"
#include "game/Interfaces/IAchievementTrigger.h"
#include "game/Interfaces/IEnemyTarget.h"
#include "game/Loot/LootTableScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"
#include "game/Misc/TweenUtility.h"
#include "game/Player/BonusHealthData.h"
#include "game/Player/PlayerHealth.h"
#include "game/Skills/SkillSO.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"
#include "game/Variables/IntVariable.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

// The static references declared in the header are bound to members of `statics`. Assigning a
// fresh value resets the members in place, so those references stay valid.
void Enemy::ResetStatics() {
    statics = StaticState{};
    OnEnemyKilledStatic.Clear();
}

QUELMIRE_STATIC_RESET(EnemyStatics) { Enemy::ResetStatics(); }

// References that are already set are kept, and lookups fill only the gaps. The MainScript links
// are written either way, because the siblings reach the hub through them.
void Enemy::Awake() {
    if (!aiScript) aiScript = GetComponent<EnemyAI>();
    if (!attackerScript) attackerScript = GetComponent<EnemyAttacker>();
    if (!movementScript) movementScript = GetComponent<EnemyMovement>();
    if (aiScript) aiScript->MainScript = this;
    if (attackerScript) attackerScript->MainScript = this;
    if (movementScript) movementScript->MainScript = this;
    // Each creature flashes its own material: one hit must not flash them all.
    if (enemyMaterial) enemyMaterial = enemyMaterial->Clone();
    if (flashMaterial) flashMaterial = flashMaterial->Clone();
    if (enemyRenderer && enemyMaterial) enemyRenderer->sharedMaterial = enemyMaterial;
    // Children are searched in order and the first match wins; the loop ends as soon as both parts
    // are known.
    for (engine::Transform* child : transform()->children()) {
        if (enemyAnimator && visionConeScript) break;
        if (!enemyAnimator) enemyAnimator = child->gameObject()->GetComponentInChildren<engine::Animator>(true);
        if (!visionConeScript) visionConeScript = child->gameObject()->GetComponentInChildren<VisionCone>(true);
    }
    if (visionConeScript) visionConeScript->MainScript = this;
}

void Enemy::Start() {
    if (auto* cam = engine::Camera::main()) camTransform = cam->transform();
}

// Needs Awake to have found the movement and AI scripts, which are used here without a null test.
// The spawn position is recorded before SetupPosition runs.
void Enemy::Init(EnemyAttributesScriptableObject* type, engine::Transform* startingTarget) {
    spawnPosition = transform()->position();
    attributes = type;
    if (!attributes) {
        engine::Log::Error("A creature was spawned without a type; it is removed.");
        engine::Destroy(gameObject());
        return;
    }
    movementScript->Init(attributes->collisionLayer, EnemyAttributesScriptableObject::GetNavMeshAgentID(attributes->agentType));
    if (!movementScript->SetupPosition()) {
        // No creature stands nowhere: without a mesh in reach it goes, with no
        // drop and no count.
        dead = true;
        // Destroy is called directly rather than through Despawn, so OnEnemyDespawn is not raised
        // either.
        engine::Destroy(gameObject());
        return;
    }
    if (enemyRenderer) enemyRenderer->sprite = attributes->enemyDefaultSprite;
    if (enemyAnimator) {
        if (attributes->enemyAnimationController)
            enemyAnimator->SetController(attributes->enemyAnimationController->Controller());
        enemyAnimator->speed = attributes->animationSpeed;
    }
    if (!attributes->showCooldown && cooldownSprite) cooldownSprite->gameObject()->SetActive(false);
    // All three axes start with the same sign, matching facingLeft = false; Update later mirrors
    // the body by negating x alone.
    transform()->localScale = Vector3{attributes->size, attributes->size, attributes->size};
    health = attributes->maxHealth;
    // The target is set before the first state, so the state machine already finds it when it
    // enters Idle.
    SetTarget(startingTarget);
    aiScript->SetEnemyState(EnemyStates::Idle);
    if (shadowSprite)
        shadowSprite->transform()->localScale = Vector3{attributes->shadowScale, attributes->shadowScale, attributes->shadowScale};
    if (attributes->unlocked) attributes->unlocked->SetValue(true);
    if (footstepPlayer) footstepPlayer->soundEffect = attributes->footstepSound;
    // A spawn grace of fixed length, whatever the type's own window.
    invulnerableTime = 0.2f;
    // A creature spawned during a global freeze joins it. This has to follow the animator set-up
    // above, which would otherwise overwrite the zero speed.
    if (GlobalEnemiesFrozen) ToggleFreezeState(true);
}

// Both script fields are cleared first, so a null target, or one without the interface, leaves
// TargetScript returning null.
void Enemy::SetTarget(engine::Transform* newTarget) {
    targetTransform = newTarget;
    targetScript = nullptr;
    targetScriptOwner.Reset();
    if (!newTarget) return;
    // The object remembers the lookup, so a wave of creatures casts to the
    // interface once; the owning component is then the one whose whole object
    // sits at the same address.
    engine::GameObject* go = newTarget->gameObject();
    IEnemyTarget* t = go ? go->GetComponent<IEnemyTarget>() : nullptr;
    if (!t) return;
    // Casting to void gives the address of the complete object. An interface pointer and a
    // component pointer to the same object can differ under multiple inheritance, but these
    // addresses agree.
    const void* whole = dynamic_cast<const void*>(t);
    for (auto& c : go->Components())
        if (dynamic_cast<const void*>(c.get()) == whole) {
            targetScript = t;
            targetScriptOwner = c.get();
            break;
        }
}

engine::Transform* Enemy::target() const { return targetTransform.Get(); }

// The interface pointer cannot tell whether its object still exists, so the handle to the owning
// component answers for it.
IEnemyTarget* Enemy::TargetScript() const { return targetScriptOwner ? targetScript : nullptr; }

void Enemy::ForceAgro() {
    if (aiScript) aiScript->SetEnemyState(EnemyStates::Chase);
}

// Zero also means there is no target, which looks the same as touching it; check HasTarget first,
// as the contact damage in Update does.
float Enemy::TargetDistance() const {
    engine::Transform* t = target();
    return t ? Vector3::Distance(transform()->position(), t->position()) : 0.0f;
}

Vector3 Enemy::TargetPosition() const {
    engine::Transform* t = target();
    return t ? t->position() : transform()->position();
}

// Measured from a point 0.01 behind the creature, so a target on the very same spot still gives a
// direction: the difference is forward * 0.01, which normalizes to forward. Only a missing target
// or a vanishing distance gives zero.
Vector3 Enemy::TargetDirection() const {
    engine::Transform* t = target();
    if (!t) return {};
    Vector3 from = transform()->position() - transform()->forward() * 0.01f;
    Vector3 d = t->position() - from;
    float m = d.magnitude();
    return m > 0.00001f ? d / m : Vector3{};
}

bool Enemy::IsChasing() const { return aiScript && aiScript->EnemyState() == EnemyStates::Chase; }

// Two separate shields count here: the timed window after a spawn or hit, and the type's own
// permanent flag.
bool Enemy::CanBeDamaged() { return !dead && invulnerableTime <= 0 && attributes && !attributes->invulnerable; }

// Stunned follows the freeze both ways, so unfreezing also clears a stun set through SetStunned.
// The animator returns to the type's speed, or to 1 before a type is set.
void Enemy::ToggleFreezeState(bool value) {
    if (movementScript) movementScript->Freeze(value);
    stunned = value;
    if (enemyAnimator) enemyAnimator->speed = value ? 0.0f : (attributes ? attributes->animationSpeed : 1.0f);
    timeFrozen = value;
}

void Enemy::Update() {
    if (!attributes) return;
    engine::Transform* self = transform();
    const Vector3 pos = self->position();
    const Vector3 fwd = self->forward();
    const Vector2 up = LevelManager::UpDirection;
    // 1. Sprite offset.
    if (enemyRenderer && (attributes->offset != 0 || attributes->offsetForward != 0 || attributes->offsetRight != 0)) {
        Vector3 u{up.x, 0, up.y};
        Vector3 r{};
        // The sideways shift applies only when the body faces more along x than z. With up (0, 1),
        // offsetRight 0.5 and scale 1 it is (-0.5, 0, 0); a flipped body has a negative x scale,
        // which mirrors the shift to +0.5.
        if (std::fabs(fwd.x) > std::fabs(fwd.z))
            r = Vector3{-u.z, 0, u.x} * (attributes->offsetRight * self->localScale.x);
        enemyRenderer->transform()->SetPosition(pos + Vector3{0, 1, 0} * attributes->offset + u * attributes->offsetForward + r);
    }
    // 2. The sprite keeps one orientation however the body turns.
    if (enemyRenderer) enemyRenderer->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3::forward()));
    // 3. Cooldown ring above the sprite.
    if (cooldownSprite && enemyRenderer) {
        // Reads the sprite position written in step 1, so the ring has to come after it. Without a
        // camera the world's up is used.
        Vector3 camUp = camTransform ? camTransform->up() : Vector3::up();
        cooldownSprite->transform()->SetPosition(enemyRenderer->transform()->position() + camUp * attributes->cooldownSpriteOffset);
    }
    // 4. Movement value (walkers only; a chase never stops the walk cycle).
    if (enemyAnimator && movementScript &&
        attributes->movementType == EnemyAttributesScriptableObject::MovementTypes::Walk) {
        Vector3 md = movementScript->MoveDirection();
        float m = std::sqrt(md.x * md.x + md.z * md.z);
        enemyAnimator->SetFloat(MoveMagnitude, IsChasing() ? std::fmax(m, 0.1f) : m);
    }
    // 5. Camera-relative direction.
    Vector2 f{fwd.x, fwd.z};
    float fl = f.magnitude();
    f = fl > 0.00001f ? f / fl : Vector2{};
    float a = 0;
    {
        Vector2 from{0, 1};
        // Finds the signed angle in degrees from (0, 1) to the level's up direction; up (1, 0)
        // gives -90. A zero-length up skips the division and leaves the angle at 0. The clamp
        // matters because rounding can push the cosine just past 1, where acos returns NaN.
        float lengths = from.magnitude() * up.magnitude();
        if (lengths >= 1e-15f) {
            float c = std::fmax(-1.0f, std::fmin(1.0f, Vector2::Dot(from, up) / lengths));
            a = std::acos(c) * engine::Mathf::Rad2Deg;
            if (from.x * up.y - from.y * up.x < 0) a = -a;
        }
    }
    float rad = a * engine::Mathf::Deg2Rad;
    Vector2 v{f.x * std::cos(rad) - f.y * std::sin(rad), f.x * std::sin(rad) + f.y * std::cos(rad)};
    if (enemyAnimator) {
        enemyAnimator->SetFloat(CamDirectionX, v.x);
        enemyAnimator->SetFloat(CamDirectionY, v.y);
    }
    // 6. Flip to face left.
    if ((!attributes->enable4WayAnimation && v.x < 0 && !facingLeft) || (v.x > 0 && facingLeft)) {
        // Negating x mirrors the body and keeps its size. The flag must change along with it, or
        // the next frame would flip it again. A sideways value of exactly 0 leaves the current
        // side alone.
        self->localScale.x = -self->localScale.x;
        facingLeft = !facingLeft;
    }
    // 7. Contact damage, raised every frame while it holds.
    if (targetImpactDamage && targetImpactDamage->value && HasTarget() && TargetDistance() <= 2 && onTargetImpact)
        onTargetImpact->Raise(this);
    // 8. The invulnerability window runs down (and on below 0).
    invulnerableTime -= engine::Time::deltaTime;
}

// Hits inside the window are dropped whole, with no push, flash or heat. The window is renewed by
// the killing hit as well, and heat is raised for each hit that lands.
void Enemy::OnDamage(float damage, float resistanceFactor) {
    // A creature dies once: hits after the killing one are void.
    if (dead || !attributes) return;
    if (invulnerableTime > 0) return;
    // The factor scales the resistance for this one call: a resistance of 2 with factor 0.5 counts
    // as 1. Without a target the direction passed on is zero.
    movementScript->Knockback(TargetDirection(), attributes->knockbackResistance * resistanceFactor);
    if (enemyRenderer && flashMaterial) Flash();
    health -= damage;
    invulnerableTime = attributes->invulnerabilityDuration;
    if (generateHeatEvent) generateHeatEvent->Raise(5);
    if (health <= 0) Die();
    else PlayAt(attributes->hurtSound);
}

void Enemy::PlayAt(AudioEventSO* sound) const {
    if (sound) sound->PlayOneShot(transform()->position());
}

// Being marked dead comes first, so a listener that strikes this creature again is turned away by
// OnDamage. Destruction comes last, so the events below hand out a pointer to an object that still
// exists.
void Enemy::Die() {
    dead = true;
    const Vector3 pos = transform()->position();
    if (attributes->lootTable) {
        auto loot = attributes->lootTable->GenerateLoot();
        if (LootManager* manager = LootManager::Instance()) manager->SpawnLoot(pos, loot, 0.5f, 0, false);
    }
    if (OnEnemyKilled) OnEnemyKilled->Raise(this);
    OnEnemyKilledStatic.Invoke(attributes);
    if (AbilitySO::TrackAbilityKill && onKilledWithAbility) onKilledWithAbility->Raise();
    if (attributes->killCount) attributes->killCount->SetValue(attributes->killCount->Value() + 1);
    if (totalEnemyCount) totalEnemyCount->SetValue(totalEnemyCount->Value() + 1);
    if (soulSuckerSkill && soulSuckerSkill->IsUnlocked() && bonusHealthEvent)
        bonusHealthEvent->Raise(std::make_shared<BonusHealthData>(1, 2.0f));
    // The bonus adds up in the shared variable: three kills with the skill unlocked raise it by
    // 0.6.
    if (swordScalerSkill && swordScalerSkill->IsUnlocked() && swordScalerBonus)
        swordScalerBonus->SetValue(swordScalerBonus->value + swordScalerPerLevel);
    PlayAt(attributes->deathSound);
    if (WasDeflectedProjectile && returnToSenderAchievement) returnToSenderAchievement->Trigger();
    if (PlayerHealth::RevengeTarget() == this && sweetRevengeTrigger) sweetRevengeTrigger->Trigger();
    Despawn();
}

// Also usable by itself to remove a creature without loot, kill events or counts. Listeners are
// told before the object is destroyed.
void Enemy::Despawn() {
    if (OnEnemyDespawn) OnEnemyDespawn->Raise(this);
    engine::Destroy(gameObject());
}

// The kept tween is reused only if it is still active, drives the current flash material and was
// made with the present settings. Changing the duration from 0.33 to 0.5, for example, makes the
// comparison fail and builds a new tween.
void Enemy::Flash() {
    const FlashMade made{damageFlashDuration, damageBlendMax, damageflashEase};
    const bool kept = flashTween.IsActive() && flashTween.Target() == flashMaterial.get() && made == flashMade;
    // A running flash ends first: its clean-up must not undo this one.
    if (kept) {
        // A replay kills nothing, so the OnKill clean-up would not run; the interrupted flash is
        // ended by hand. The other branch gets the same clean-up through Kill.
        if (!flashTween.IsComplete()) EndFlash();
    } else {
        flashTween.Kill();
    }
    // Comes after the clean-up above, which puts the normal material back. The renderer is
    // remembered so that EndFlash restores the one that was changed, even if enemyRenderer is set
    // to another meanwhile.
    enemyRenderer->sharedMaterial = flashMaterial;
    if (flashRenderer.Get() != enemyRenderer) flashRenderer = enemyRenderer;
    // Each hit plays the creature's one flash again rather than making one.
    // Whatever else tweens the material stops, as a new flash stops it.
    if (kept) {
        engine::Tweens::KillOthers(flashTween);
        // If the replay is refused, control falls through and a new tween is made.
        if (flashTween.Replay()) return;
    }
    // The normal material comes back when the flash ends, completed or cut
    // off: the ends hold only `this`, and the creature kills its flash as it goes.
    flashTween = TweenUtility::FlashSprite(damageFlashDuration, flashMaterial, damageflashEase, damageBlendMax)
                     .SetAutoKill(false)
                     .OnComplete([this] { EndFlash(); })
                     .OnKill([this] { EndFlash(); });
    flashMade = made;
}

// Runs from completion, from a kill and from Flash, so it may be called repeatedly. The material
// test makes a repeat do nothing, and leaves alone a material that something else has put on
// since.
void Enemy::EndFlash() {
    if (flashRenderer && enemyMaterial && flashRenderer->sharedMaterial == flashMaterial)
        flashRenderer->sharedMaterial = enemyMaterial;
}

Enemy::~Enemy() {
    // A kept flash would wait for ever: it goes with the creature.
    flashTween.OnComplete(nullptr);
    // Both callbacks hold `this`, so they are removed before Kill, which would otherwise run
    // EndFlash during destruction.
    flashTween.OnKill(nullptr);
    flashTween.Kill();
}

void Enemy::OnDestroy() {
    if (shadowTween) shadowTween.Kill();
}

void Enemy::AttackStart() {
    if (attributes && attributes->playAttackAnimation && enemyAnimator) enemyAnimator->SetBool(IsAttacking, true);
}
void Enemy::AttackStop() {
    if (attributes && attributes->playAttackAnimation && enemyAnimator) enemyAnimator->SetBool(IsAttacking, false);
}
// The zero-length crossfade cuts straight into the attack clip for the next blow; types that can
// jump are left out.
void Enemy::AttackRepeat() {
    if (attributes && !attributes->CanJump() && enemyAnimator) enemyAnimator->CrossFadeInFixedTime("Attack", 0);
}
void Enemy::JumpStart() {
    if (enemyAnimator) enemyAnimator->SetBool(IsJumping, true);
}
// Clearing the flag is followed by a direct cut to Idle, so the pose does not wait for a
// transition.
void Enemy::JumpStop() {
    if (!enemyAnimator) return;
    enemyAnimator->SetBool(IsJumping, false);
    enemyAnimator->CrossFadeInFixedTime("Idle", 0);
}

namespace {
// Starts from the current alpha, so hiding and showing in quick succession does not jump. The
// handle covers a shadow destroyed within the half second.
engine::Tween ShadowAlpha(engine::SpriteRenderer* shadow, float to) {
    engine::Handle<engine::SpriteRenderer> h(shadow);
    return engine::Tweens::Float(shadow->color.a, to, 0.5f, [h](float a) {
               if (h) h->color.a = a;
           })
        .SetLink(shadow);
}
}  // namespace

// The old shadow fade is killed first, or two tweens would pull the same alpha in different
// directions.
void Enemy::HideStart() {
    if (enemyAnimator) enemyAnimator->SetBool(IsHidden, true);
    if (shadowSprite) {
        shadowTween.Kill();
        shadowTween = ShadowAlpha(shadowSprite, 0);
    }
    // Hiding borrows the hit window instead of a flag of its own: at one per second, 100000 lasts
    // almost 28 hours, and both CanBeDamaged and OnDamage already respect it.
    invulnerableTime = 100000;
}

void Enemy::HideStop() {
    if (enemyAnimator) enemyAnimator->SetBool(IsHidden, false);
    if (shadowSprite) {
        shadowTween.Kill();
        shadowTween = ShadowAlpha(shadowSprite, 1);
    }
    // Ends the long window at once; whatever was left of an earlier one is not restored, so the
    // creature can be hit straight away.
    invulnerableTime = 0;
}

}  // namespace game
