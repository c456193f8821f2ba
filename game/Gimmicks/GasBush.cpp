/*
 * Runs one bush from its random look to its damage. Init has to come first, since the enter
 * handler ignores contacts until init is set. Entering sets triggered; leaving swaps it for ending
 * and starts a delay that clears it again; Update turns either phase into damage events on one
 * shared timer.
 */
#include "game/Gimmicks/GasBush.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Gimmicks/TrapCooldown.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

void GasBush::Init() {
    init = true;
    ApplyColliderRule(boxCollider.Get(), transform()->forward(), colliderUpOffset);
    // With no types listed the bush keeps its default look but still reacts to the player, because
    // init and the collider are already set.
    if (gasBushTypes.empty()) return;
    const GasBushTypes& type =
        gasBushTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(gasBushTypes.size())))];
    if (auto* r = meshFilter.Get()) r->sprite = type.mesh;
    if (auto* gas = gasParticles.Get()) {
        gas->startSize = gasRadius;
        gas->startColor = engine::ParticleSystem::ColorRange(type.colorA, type.colorB);
    }
    if (auto* impact = impactParticles.Get()) impact->startColor = engine::ParticleSystem::ColorRange(type.colorB);
}

void GasBush::OnTriggerEnter(engine::Collider* other) {
    // An entry while the gas lingers is ignored; the distance test in Update covers the player
    // until the delay ends.
    if (triggered || ending || !init || !TrapCooldown::IsPlayer(other)) return;
    triggered = true;
    if (auto* fx = triggerParticles.Get()) fx->Play();
    if (auto* m = model.Get())
        engine::Tweens::PunchScale(m->transform(), {triggerScaleMax, triggerScaleMax, triggerScaleMax}, triggerScaleTime, 10, 1)
            .SetEase(triggerScaleEase)
            .SetLink(m);
    if (triggerSound) triggerSound->PlayOneShot(transform()->position());
}

void GasBush::OnTriggerExit(engine::Collider* other) {
    if (!isActiveAndEnabled() || !triggered || !TrapCooldown::IsPlayer(other)) return;
    TrapCooldown::Start(endTween, gasDuration, this, [this] {
        if (auto* fx = triggerParticles.Get()) fx->Stop();
        triggered = false;
        ending = false;
    });
    ending = true;
    triggered = false;
}

void GasBush::Update() {
    damageTimer -= engine::Time::deltaTime;
    bool inGas = triggered;
    // The lingering gas goes by flat distance instead of contact: offsets of 2 in x and 1 in z
    // give about 2.24, inside the default radius of 3 at any height.
    if (!inGas && ending && playerPosition && model) {
        const engine::Vector3 d = playerPosition->Value() - model->transform()->position();
        inGas = engine::Vector3{d.x, 0, d.z}.magnitude() < gasRadius;
    }
    if (!inGas || damageTimer > 0) return;
    if (onDamagePlayer) onDamagePlayer->Raise();
    // The timer also runs down outside the gas, so stepping out and back in cannot bring hits
    // closer together than damageInterval.
    damageTimer = damageInterval;
}

void GasBush::OnDisable() {
    endTween.Kill();
    triggered = false;
    // The killed delay would have ended the lingering gas: end it here, or the
    // bush would stay lingering and never set off again.
    ending = false;
    if (auto* fx = triggerParticles.Get()) fx->Stop();
}

}  // namespace game
