/*
 * Runs the arrow from a target to a blinking pointer. UpdateTarget starts a delay, whose end calls
 * Activate; that places the arrow and starts Fader, which drives the material's alpha while
 * LateUpdate keeps the arrow turned and positioned. The isActive flag ties these together, and
 * Deactivate clears it and cancels whatever is pending.
 */
#include "game/UI/TargetIndicator.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/Variables/BoolVariable.h"

namespace game {

float TargetIndicator::Alpha() const {
    return sprite && sprite->sharedMaterial ? sprite->sharedMaterial->GetFloat(ALPHA) : 0.0f;
}

void TargetIndicator::SetAlpha(float a) {
    if (sprite) sprite->material().SetFloat(ALPHA, a);
}

void TargetIndicator::Awake() {
    // Resets the shared variable, so a value left set earlier does not keep the arrow dark.
    if (hideIndicator) hideIndicator->SetValue(false);
    isActive = false;
    if (indicatorCoroutine) StopRoutine(indicatorCoroutine);
    fadeTween.Kill();
    SetAlpha(0);
}

engine::Tween TargetIndicator::Fade(float to, float duration) {
    if (!sprite) return {};
    // Called for its effect: sharedMaterial then refers to that copy, and the tween does not fade
    // other sprites using the same material.
    sprite->material();  // the arrow's own copy
    return engine::Tweens::MaterialFloat(sprite->sharedMaterial, ALPHA, to, duration).SetEase(engine::Ease::OutQuad).SetLink(this);
}

void TargetIndicator::UpdateTarget(engine::Vector3 newTarget) {
    Target = newTarget;
    // A new target during the wait restarts it: with a wait of 5, targets at 0 s and 3 s show the
    // arrow at 8 s.
    delayTween.Kill();
    if (isActive) return;  // turns toward the new target at once
    engine::Handle<TargetIndicator> self(this);
    delayTween = engine::Tweens::DelayedCall(waitTime, [self] {
                     if (self) self->Activate();
                 }).SetLink(this);
}

void TargetIndicator::Activate() {
    // Placed without smoothing before it becomes visible, so it does not swing in from an old
    // direction.
    if (!isActive) Follow(false);
    isActive = true;
    if (indicatorCoroutine) StopRoutine(indicatorCoroutine);
    // Must follow setting isActive, because Fader exits at its first check otherwise.
    indicatorCoroutine = StartRoutine(Fader(), "Fader");
}

void TargetIndicator::Deactivate() {
    isActive = false;
    if (indicatorCoroutine) StopRoutine(indicatorCoroutine);
    indicatorCoroutine = {};
    // Nothing pending may bring the arrow back, nor a fade leave it half shown.
    delayTween.Kill();
    fadeTween.Kill();
    SetAlpha(0);
}

void TargetIndicator::Follow(bool smooth) {
    if (!parent) return;
    engine::Vector3 from = parent->position();
    engine::Vector3 d = Target - from;
    float length = d.magnitude();
    engine::Vector3 dir = length > 0.00001f ? d / length : engine::Vector3{};
    // Height is dropped so the arrow turns only about the vertical axis; a target directly above
    // or below leaves no direction and gives the identity rotation.
    dir.y = 0;
    engine::Quaternion look = dir.sqrMagnitude() > 0 ? engine::Quaternion::LookRotation(dir, engine::Vector3::up())
                                                     : engine::Quaternion::identity();
    engine::Transform* t = transform();
    // The fraction covers part of the remaining turn: a 0.02 s frame at speed 5 closes a tenth of
    // it.
    t->SetRotation(smooth ? engine::Quaternion::Slerp(t->rotation(), look, engine::Time::deltaTime * rotateSpeed) : look);
    // Uses the rotation just set, so a turning arrow moves around the parent at a constant
    // distance instead of cutting across.
    t->SetPosition(from + t->forward() * parentDistance + engine::Vector3::up() * yOffset);
}

void TargetIndicator::LateUpdate() {
    if (isActive) Follow(true);
}

// With the default times a cycle lasts 0.1 + 3 + 0.25 + 5 = 8.35 s. The hide flag is read only
// between cycles, so raising it midway lets the current one finish.
engine::Routine TargetIndicator::Fader() {
    SetAlpha(0);
    if (!isActive) co_return;
    while (true) {
        while (hideIndicator && hideIndicator->value) co_await engine::NextFrame{};
        fadeTween.Kill();
        fadeTween = Fade(1.0f, fadeInTime);
        if (!isActive) co_return;
        co_await engine::WaitSeconds{fadeInTime};
        if (!isActive) co_return;
        co_await engine::WaitSeconds{onDuration};
        if (!isActive) co_return;
        fadeTween.Kill();
        fadeTween = Fade(0.0f, fadeOutTime);
        if (!isActive) co_return;
        co_await engine::WaitSeconds{fadeOutTime};
        co_await engine::WaitSeconds{offDuration};
        if (!isActive) co_return;
    }
}

void TargetIndicator::OnDestroy() { delayTween.Kill(); }

}  // namespace game
