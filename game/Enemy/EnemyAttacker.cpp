/*
 * Carries out the attacks that the AI's attack state orders and keeps the cooldown between them.
 * An order stores the attributes and starts a routine, which holds isAttacking until the attack
 * and its recovery are over; the AI polls that flag and IsCooldown to know when to go on. Update
 * counts the cooldown down and draws it on the ring.
 */
#include "game/Enemy/EnemyAttacker.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/Explosion.h"
#include "game/Enemy/Projectile.h"
#include "game/Interfaces/IEnemyTarget.h"
#include "game/Player/PlayerCamera.h"
#include "game/Templates/CreatureTemplates.h"

namespace game {

using engine::NextFrame;
using engine::Routine;
using engine::Vector3;
using Attr = EnemyAttributesScriptableObject;

void EnemyAttacker::Update() {
    // Returning here also halts the countdown, so frozen time does not shorten a cooldown.
    if (!MainScript || MainScript->TimeFrozen()) return;
    engine::SpriteRenderer* ring = MainScript->cooldownSprite;
    Attr* type = MainScript->Attributes();
    if (attackCooldown > 0 && type && type->showCooldown && ring && currentAttributes) {
        // A zero cooldown shows the ring full rather than dividing by it.
        float full = currentAttributes->attackCooldown;
        // Share of the cooldown already served, as an angle: with 0.5 left of 2 the ring stands at
        // 270.
        float fill = full > 0 ? (1 - attackCooldown / full) * 360 : 360;
        ring->material().SetFloat(CooldownFillAmount, fill);
        if (!ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(true);
    }
    if (attackCooldown <= 0 && ring && ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
    // May run below zero; IsCooldown looks only at whether it is positive.
    attackCooldown -= engine::Time::deltaTime;
}

// Clearing isAttacking releases the AI's wait. The cooldown is left as it stands, so a cancelled
// melee attack still pays the one set at its start.
void EnemyAttacker::AttackCancel() {
    MainScript->AttackStop();
    isAttacking = false;
}

void EnemyAttacker::MeleeAttackTarget(Attr* attributes, IEnemyTarget* target) {
    currentAttributes = attributes;
    // Set at the start, so it covers the swing too: a duration of 1 and a cooldown of 2 give 3, of
    // which about 2 remain when the swing ends.
    attackCooldown = attributes->attackDuration + attributes->attackCooldown;
    StartRoutine(MeleeRoutine(target));
}

Routine EnemyAttacker::MeleeRoutine(IEnemyTarget* target) {
    Attr* a = currentAttributes;
    isAttacking = true;
    MainScript->AttackStart();
    if (a->attackSound) a->attackSound->PlayOneShot(transform()->position());
    attacked = false;
    float attackTime = 0;
    while (attackTime < a->attackDuration) {
        attackTime += engine::Time::deltaTime;
        if (MainScript->Stunned()) {
            AttackCancel();
            co_return;
        }
        // The percent is a fraction of the duration: at 0.5 of a 0.8 attack the strike falls on
        // the first frame at or past 0.4. Time is added before this test, so a value of 1 still
        // strikes on the last pass. The flag limits it to one strike.
        if (!attacked && attackTime / a->attackDuration >= a->meleeAttackPercent) {
            attacked = true;
            // The target may have gone since the attack began.
            IEnemyTarget* now = MainScript->TargetScript();
            if (now == target && now && MainScript->TargetDistance() <= a->meleeRange + a->meleeRangeLeeway) {
                // Recorded before the hit, so that whatever OnAttacked sets off can already read
                // who dealt it.
                Enemy::LastDamagedPlayer = MainScript;
                now->OnAttacked(MainScript->TargetDirection() * -1.0f, a->attackKnockback);
            }
        }
        co_await NextFrame{};
    }
    // isAttacking stays true through the recovery, which keeps the AI from going on.
    if (a->attackStun > 0) co_await engine::WaitSeconds{a->attackStun};
    isAttacking = false;
}

// Sets no cooldown, unlike melee. RangedRoutine sets it on the single shot or at the end of a
// volley, so an attack cancelled before that leaves the cooldown alone.
void EnemyAttacker::RangedAttackTarget(Attr* attributes) {
    currentAttributes = attributes;
    StartRoutine(RangedRoutine());
}

Routine EnemyAttacker::RangedRoutine() {
    Attr* a = currentAttributes;
    isAttacking = true;
    MainScript->AttackStart();
    int shotCount = 0;
    float attackTime = 0, obstructedTime = 0;
    bool shotDone = false;
    // Same limit as the AI's own range test, so both give up at the same distance.
    const float reach = a->rangedRangeMax.y + a->rangedRangeLeeway;
    while (attackTime < a->attackDuration && MainScript->TargetDistance() <= reach) {
        attackTime += engine::Time::deltaTime;
        if (MainScript->Stunned()) {
            AttackCancel();
            co_return;
        }
        obstructedTime += engine::Time::deltaTime;
        // The line cast is spaced out by the check interval instead of running on each frame.
        if (obstructedTime >= a->targetCheckFrequency) {
            obstructedTime = 0;
            if (MainScript->EnemyAIScript()->TargetObstructed()) {
                AttackCancel();
                co_return;
            }
        }
        if (!a->rangedMultiShoot) {
            if (!shotDone && attackTime / a->attackDuration >= a->rangedShootPercent) {
                shotDone = true;
                attackCooldown = a->attackCooldown;
                RangedShoot();
            }
        } else {
            // Spreads shots evenly: a duration of 1.2 with 3 shots fires just after 0, 0.4 and
            // 0.8. The fourth mark would be 1.2, which the first condition shuts out.
            if (attackTime < a->attackDuration &&
                attackTime > a->attackDuration / static_cast<float>(a->rangedShotCount) * static_cast<float>(shotCount)) {
                RangedShoot();
                ++shotCount;
            }
            if (attackTime >= a->attackDuration) {
                shotDone = true;
                attackCooldown = a->attackCooldown;
            }
        }
        co_await NextFrame{};
    }
    // Applies only when the target left before the time was up; the flag decides whether that
    // costs a cooldown.
    if (attackTime < a->attackDuration && MainScript->TargetDistance() > reach && a->rangedCooldownOnLostTarget)
        attackCooldown = a->attackCooldown;
    float stun = a->attackStun;
    // Counted frame by frame so that a stun can cut the recovery short.
    while (stun > 0) {
        if (MainScript->Stunned()) {
            AttackCancel();
            co_return;
        }
        stun -= engine::Time::deltaTime;
        co_await NextFrame{};
    }
    isAttacking = false;
}

namespace {
// The blast of an exploding shot, with its values copied at the shot: the
// shooter may be gone by the impact.
struct ShotBlast {
    int radius;
    float damage;
    float amplitude, frequency, length, falloff;
    // Without a player camera only the shake is dropped; the explosion still happens.
    void operator()(Vector3 position) const {
        if (PlayerCamera* cam = PlayerCamera::Instance()) cam->ShakeCamera(amplitude, frequency, length, falloff, false);
        Explosion::Explode(position, radius, damage, false, false);
    }
};
}  // namespace

void EnemyAttacker::RangedShoot() {
    Attr* a = currentAttributes;
    if (!MainScript->projectileTemplate) return;
    engine::Transform* body = MainScript->enemyRenderer ? MainScript->enemyRenderer->transform() : transform();
    Vector3 ahead = transform()->forward();
    ahead.y = 0;
    ahead = (ahead * a->rangedProjectileSize).normalized();
    Vector3 origin = body->position() + body->up() * a->rangedProjectileOffset + ahead;
    engine::GameObject* go = engine::Instantiate(*MainScript->projectileTemplate, origin, {});
    auto* p = go ? go->GetComponent<Projectile>() : nullptr;
    if (!p) return;
    // Stays empty for a shot that does not explode.
    Projectile::ImpactHandler blast;
    if (a->rangedProjectileExplodeOnImpact) blast = ShotBlast{a->rangedProjectileBlastRadius, a->rangedProjectileBlastDamage,
                          a->rangedProjectileBlastCameraShakeAmplitude, a->rangedProjectileBlastCameraShakeFrequency,
                          a->rangedProjectileBlastCameraShakeLength, a->rangedProjectileBlastCameraShakeFalloff};
    // The aim is taken from the shot's own starting point, so the offsets above do not push it
    // past the target.
    p->Init(MainScript->TargetPosition() - origin, a->rangedProjectile, a->rangedProjectileSpeed, a->rangedProjectileSize,
            a->rangedProjectileShadowSize, a->rangedProjectileAnimation, a->rangedProjectileCollisionMask,
            a->rangedProjectileSizeAffectTransform, a->rangedProjectileSound, blast, MainScript);
    if (!a->rangedProjectileBlastTemplate.empty())
        if (const engine::Template* t = CreatureTemplates::Find(a->rangedProjectileBlastTemplate)) {
            // Parented to the projectile so that the effect travels with it.
            engine::GameObject* fx = engine::World::Get().Instantiate(*t, go->transform());
            if (auto* ps = fx ? fx->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr) p->impactParticles = ps;
        }
    // Played per shot, so a volley sounds several times, and not at all if no projectile was made.
    if (a->attackSound) a->attackSound->PlayOneShot(transform()->position());
}

}  // namespace game
