#include "game/Player/PlayerAttack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/Input/InputPressed.h"
#include "game/Tiles/IDamageable.h"
#include "game/Managers/TimeScaleOwner.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerAnimator.h"
#include "game/Player/PlayerInteract.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Unlockables/StatSO.h"
#include "game/Variables/FloatVariable.h"

namespace game {

using engine::Vector3;

QUELMIRE_STATIC_RESET(PlayerAttack) { PlayerAttack::OnPlayerAttack.Clear(); }

float PlayerAttack::GetDamage() const {
    return (swordDamage ? swordDamage->GetStatValue() : 0.0f) * (damageMultiplier ? damageMultiplier->value : 1.0f) *
           (swordScalerBonus ? swordScalerBonus->value : 1.0f);
}

void PlayerAttack::ResetSwordScaler() {
    if (swordScalerBonus) swordScalerBonus->SetValue(1);
}

void PlayerAttack::Start() {
    if (input) {
        inputSubscription = input->OnInput([this] { return OnAttack(); });
        input->CanUseInputFunction = [this] { return !IsAttacking; };
    }
    ResetSwordScaler();
}

void PlayerAttack::OnDisable() {
    // A swing cut short by a disable must not keep the game stopped.
    if (hitStopping) TimeScaleOwner::Release(this);
    hitStopping = false;
    IsAttacking = false;
}

void PlayerAttack::OnDestroy() { inputSubscription.Reset(); }

bool PlayerAttack::OnAttack() {
    if (MainScript && MainScript->IsStunned()) return false;
    IsAttacking = true;
    if (MainScript) MainScript->OnStartAttack();
    if (MainScript && MainScript->playerInteract) MainScript->playerInteract->CancelMine();
    StartRoutine(Swing(), "Swing");
    return true;
}

engine::Routine PlayerAttack::Swing() {
    float s = swordSpeed ? swordSpeed->GetStatValue() : 0.5f;
    float length = s - attackLengthOffset;
    if (MainScript) MainScript->SlowDown(attackMoveSpeed, length);
    float f = attackAnimationLength / s;
    if (MainScript && MainScript->playerAnimator) MainScript->playerAnimator->SetAttackFPS(f);
    if (slashParticles) {
        slashParticles->simulationSpeed = f;
        slashParticles->startDelay = attackParticleDelay * length;
    }
    if (sparkParticles) {
        sparkParticles->simulationSpeed = f;
        sparkParticles->startDelay = attackParticleDelay * length;
    }
    if (darkParticles) darkParticles->simulationSpeed = f;
    if (rootParticles) rootParticles->Play();

    attacked.clear();
    float t = 0, interval = 0;
    while (t < length) {
        float dt = engine::Time::deltaTime;
        interval -= dt;
        float share = t / length;
        if (interval <= 0 && attackHitPercent.x < share && share < attackHitPercent.y) {
            CheckAttack();
            interval = attackCheckInterval;
        }
        t += dt;
        co_await engine::NextFrame{};
    }
    OnPlayerAttack.Invoke();
    IsAttacking = false;
    if (input) input->StartCooldown();
}

// Whether the sword may take this target at all right now.
static bool SwordCanHit(IDamageable* target) {
    if (auto* tile = dynamic_cast<TileDestroyable*>(target))
        return tile->tileData && tile->tileData->swordDestroyable && !tile->IsBroken();
    return target->CanBeDamaged();
}

bool PlayerAttack::CheckAttack() {
    Vector3 p = transform()->position();
    Vector3 forward = transform()->forward();
    float range = swordRange ? swordRange->GetStatValue() : 1.0f;
    bool hitSomething = false;
    for (engine::Collider* c : engine::Physics::OverlapSphere(p, range, targetMask)) {
        auto* target = c->gameObject()->GetComponent<IDamageable>();
        if (!target || !SwordCanHit(target)) continue;
        // Taken at its first check, in reach or not.
        if (std::find(attacked.begin(), attacked.end(), target) != attacked.end()) continue;
        attacked.push_back(target);

        // Measured on the ground plane: from the player's height the close
        // range could never be reached.
        Vector3 q = c->transform()->position();
        q.y = 0.5f;
        Vector3 from{p.x, 0.5f, p.z};
        Vector3 v = q - from;
        float denom = v.magnitude() * forward.magnitude();
        float angle = 0;
        if (denom >= 1e-15f)
            angle = std::acos(engine::Mathf::Clamp(Vector3::Dot(v, forward) / denom, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
        if (!(angle < attackRadius) && !(v.magnitude() <= attackMinThreshold)) continue;
        // Only creatures hide behind walls.
        if (c->gameObject()->layer == engine::Layers::Enemy &&
            engine::Physics::Linecast(from, q, obstacleMask, engine::QueryTriggerInteraction::Ignore))
            continue;
        if (impactParticle) engine::Instantiate(impactParticle, from + v.normalized() * 1.5f);
        target->OnDamage(GetDamage());
        hitSomething = true;
    }
    if (hitSomething) {
        if (MainScript) MainScript->OnAttack();
        if (!hitStopping) StartRoutine(HitStop(), "HitStop");
    }
    return hitSomething;
}

engine::Routine PlayerAttack::HitStop() {
    // Its own freeze: a game over meanwhile keeps the game stopped.
    hitStopping = true;
    TimeScaleOwner::Freeze(this, "hit-stop");
    co_await engine::WaitRealtime{freezeLength};
    TimeScaleOwner::Release(this);
    hitStopping = false;
}

}  // namespace game
