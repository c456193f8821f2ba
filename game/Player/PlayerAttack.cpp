#include "game/Player/PlayerAttack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/Enemy/Enemy.h"
#include "game/Input/InputPressed.h"
#include "game/Player/PlayerAbilities.h"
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

void PlayerAttack::OnTargetImpact(Enemy* target) {
    if (!target || !target->CanBeDamaged()) return;
    PlayerAbilities::HoldAbilityKills();
    target->OnDamage(GetDamage(), 1 / 1.5f);
    PlayerAbilities::ReleaseAbilityKills();
}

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

    BeginSwing();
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

void PlayerAttack::BeginSwing() {
    attacked.clear();
    ++swing;
}

PlayerAttack::TargetInfo& PlayerAttack::Lookup(engine::Collider* c) {
    if (targetCache.empty() || targetCacheUsed * 2 >= targetCache.size()) {
        // Grow (or start); stale entries are simply dropped.
        size_t size = targetCache.empty() ? 256 : targetCache.size() * 2;
        if (size > 8192) size = 256;
        targetCache.assign(size, {});
        targetCacheUsed = 0;
    }
    size_t mask = targetCache.size() - 1;
    size_t i = (reinterpret_cast<uintptr_t>(c) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (targetCache[i].first && targetCache[i].first != c) i = (i + 1) & mask;
    auto& slot = targetCache[i];
    if (slot.first == c && slot.second.collider.Get() == c) return slot.second;
    if (!slot.first) ++targetCacheUsed;
    slot.first = c;
    slot.second = TargetInfo{};
    slot.second.collider.Reset(c);
    slot.second.target = c->gameObject()->GetComponent<IDamageable>();
    slot.second.tile = dynamic_cast<TileDestroyable*>(slot.second.target);
    return slot.second;
}

// Whether the sword may take this target at all right now.
static bool SwordCanHit(IDamageable* target, TileDestroyable* tile) {
    if (tile) return tile->tileData && tile->tileData->swordDestroyable && !tile->IsBroken();
    return target->CanBeDamaged();
}

bool PlayerAttack::CheckAttack() {
    Vector3 p = transform()->position();
    Vector3 forward = transform()->forward();
    float range = swordRange ? swordRange->GetStatValue() : 1.0f;
    bool hitSomething = false;
    const float arcCos = std::cos(attackRadius * engine::Mathf::Deg2Rad);
    const float forwardLength = forward.magnitude();
    engine::Physics::OverlapSphereNonAlloc(p, range, overlapBuffer, targetMask);
    for (engine::Collider* c : overlapBuffer) {
        TargetInfo& info = Lookup(c);
        IDamageable* target = info.target;
        if (!target || !SwordCanHit(target, info.tile)) continue;
        // Taken at its first check, in reach or not.
        if (info.takenInSwing == swing) continue;
        info.takenInSwing = swing;
        attacked.push_back(target);

        // Measured on the ground plane: from the player's height the close
        // range could never be reached.
        Vector3 q = c->transform()->position();
        q.y = 0.5f;
        Vector3 from{p.x, 0.5f, p.z};
        Vector3 v = q - from;
        // angle < attackRadius, compared through the cosine.
        float vLength = v.magnitude();
        float denom = vLength * forwardLength;
        bool inArc = denom < 1e-15f || Vector3::Dot(v, forward) / denom > arcCos;
        if (!inArc && !(vLength <= attackMinThreshold)) continue;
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
