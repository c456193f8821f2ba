/*
 * Runs the trap's cycle of hide, catch, hold and release. A catch sets trapped and delay together;
 * Release clears trapped at once but delay only after trapDelay, which keeps the bush from
 * catching the player again straight away. Each way out of the hold raises the unfreeze event,
 * matching the freeze event raised by the catch.
 */
#include "game/Gimmicks/TrapBush.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Gimmicks/TrapCooldown.h"
#include "game/Player/PlayerCamera.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

void TrapBush::Start() {
    // The empty call is just a clock: OnTriggerEnter asks whether it is still active.
    startDelayTween = engine::Tweens::DelayedCall(startDelay, [] {}).SetLink(gameObject());
}

void TrapBush::Init() {
    init = true;
    ApplyColliderRule(boxCollider.Get(), transform()->forward(), colliderUpOffset);
    SetMaterial(hiddenMaterial);
}

void TrapBush::SetMaterial(const std::shared_ptr<engine::Material>& m) {
    if (!m) return;
    for (auto& r : renderers)
        if (r) r->sharedMaterial = m;
}

void TrapBush::OnTriggerEnter(engine::Collider* other) {
    // Arming: nothing traps before the first frame's delay has run out.
    const bool arming = !HasStarted() || startDelayTween.IsActive();
    if (trapped || delay || !init || arming || !TrapCooldown::IsPlayer(other)) return;
    trapped = true;
    delay = true;
    if (auto* a = animator.Get()) a->CrossFadeInFixedTime("Trigger", 0);
    if (freezePlayerEvent) freezePlayerEvent->Raise();
    if (PlayerCamera* cam = PlayerCamera::Instance()) cam->ShakeCamera(shakeAmplitude, shakeFrequency, shakeDuration, shakeFalloff, false);
    SetMaterial(visibleMaterial);
    if (auto* fx = trapParticles.Get()) fx->Play();
    if (triggerSound) triggerSound->PlayOneShot(transform()->position());
}

void TrapBush::OnTriggerExit(engine::Collider* other) {
    if (trapped && TrapCooldown::IsPlayer(other)) Release();
}

void TrapBush::Update() {
    if (!trapped || !playerPosition) return;
    const engine::Vector3 d = playerPosition->Value() - transform()->position();
    // Height is left out, so only sideways movement frees the player here. This covers a player
    // moved away without an exit contact.
    if (engine::Vector3{d.x, 0, d.z}.magnitude() > ReleaseDistance) Release();
}

void TrapBush::Release() {
    if (auto* a = animator.Get()) a->CrossFadeInFixedTime("TriggerBack", 0);
    // An older countdown would clear delay too early, so it goes before the new one starts.
    delayTween.Kill();
    delayTween = engine::Tweens::DelayedCall(trapDelay, [this] { delay = false; }).SetLink(gameObject());
    if (unfreezePlayerEvent) unfreezePlayerEvent->Raise();
    SetMaterial(hiddenMaterial);
    trapped = false;
}

void TrapBush::OnDamage(float) {
    if (!trapped) return;
    // Cleared before Remove, so that an OnDisable that follows does not raise the unfreeze event a
    // second time.
    trapped = false;
    if (unfreezePlayerEvent) unfreezePlayerEvent->Raise();
    if (destroySound) destroySound->PlayOneShot(transform()->position());
    if (auto* fx = destroyParticles.Get()) {
        // Detached so the effect can outlive the bush; it is destroyed on its own after 2 seconds.
        fx->transform()->SetParent(nullptr, true);
        fx->Play();
        engine::Destroy(fx->gameObject(), 2);
    }
    Remove();
}

void TrapBush::OnDisable() {
    // A bush gone while holding the player lets them go.
    if (trapped) {
        trapped = false;
        if (unfreezePlayerEvent) unfreezePlayerEvent->Raise();
    }
}

}  // namespace game
