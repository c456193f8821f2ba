/*
 * Turns pointer and gamepad input into onRegister calls. A pointer press sets downRaw, Update
 * accepts it into down once Active allows, and only the following Update's registration step sees
 * it, so the order of steps inside Update matters. A gamepad submit sets both flags ahead of that
 * step and can register in the same frame. PressFeedback and Release drive the same scale and
 * colour, so each kills the running tweens before starting its own.
 */
#include "game/UI/HoldButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/FloatVariable.h"

namespace game {

void HoldButton::Awake() {
    if (!buttonTransform) buttonTransform = transform();
    // Only x is read, so the transform is taken to be evenly scaled; Release writes this one value
    // back to all three axes.
    minScale = buttonTransform->localScale.x;
    if (buttonImage) startColor = buttonImage->color;
}

bool HoldButton::Active() const { return active && !(overrideDisable && overrideDisable->value); }

void HoldButton::SetActive(bool value) {
    // Fades on a real change only, so repeating the same value does not restart the tween.
    if (value != active) {
        alphaTween.Kill();
        if (value) {
            if (buttonImage) alphaTween = engine::UITweens::Fade(buttonImage, 1, offFade).SetLink(this);
        } else {
            if (down) Release();
            if (buttonImage) alphaTween = engine::UITweens::Fade(buttonImage, offAlpha, offFade).SetLink(this);
        }
    }
    active = value;
}

void HoldButton::Update() {
    const float dt = engine::Time::deltaTime;
    // Runs down even while nothing is pressed. A release does not reset it, so a quick second
    // press waits out the remainder.
    rampDelay -= dt;
    // A gamepad submit honours Active like a pointer press does.
    if (selected && submitInput && submitInput->value && (isSubmitting || Active())) {
        down = downRaw = isSubmitting = submitFrame = true;
    }
    // submitFrame was set just above if the input is still held, so the first frame without input
    // or selection ends the hold.
    if (isSubmitting && !submitFrame) {
        isSubmitting = down = downRaw = false;
        Release();
    }
    submitFrame = false;
    if (down && (!cooldown || cooldown->value <= 0) && (!rampUp || rampDelay <= 0)) {
        if (onRegister) onRegister();
        if (scaleOnSubmit) {
            submitSequence.Kill();
            submitSequence = engine::Tweens::NewSequence();
            submitSequence.Append(engine::Tweens::Scale(buttonTransform, maxScale, scaleIn).SetEase(scaleInEase));
            submitSequence.Append(engine::Tweens::Scale(buttonTransform, minScale, scaleOut).SetEase(scaleOutEase));
            submitSequence.SetLink(this);
        }
        if (rampUp) {
            const float t = rampUpTime > 0 ? rampTime / rampUpTime : 1.0f;
            // With the default range, time and linear curve, 1.5 s of holding gives t = 0.5 and a
            // delay of 0.5 - 0.475 * 0.5 = 0.2625 s.
            rampDelay = rampUpRange.x + (rampUpRange.y - rampUpRange.x) * std::clamp(rampUpCurve.Evaluate(t), 0.0f, 1.0f);
        }
    }
    if (!downRaw) {
        rampTime = 0;
    } else if (Active()) {
        if (!down) PressFeedback();
        down = true;
        if (rampUp) rampTime += dt;
    }
}

void HoldButton::TintTo(engine::Color from, engine::Color to, float duration, engine::Ease ease) {
    engine::Image* img = buttonImage;
    if (!img) return;
    // Red, green and blue only: the alpha belongs to the active fade.
    colorTween = engine::Tweens::FromTo<engine::Color>(from, to, duration, [img](engine::Color c) {
                     img->color = {c.r, c.g, c.b, img->color.a};
                 }).SetEase(ease).SetLink(this);
}

void HoldButton::PressFeedback() {
    scaleTween.Kill();
    colorTween.Kill();
    submitSequence.Kill();
    if (!scaleOnSubmit) scaleTween = engine::Tweens::Scale(buttonTransform, maxScale, scaleIn).SetEase(scaleInEase).SetLink(this);
    // Starts from the current colour, so a press during the release tint does not jump.
    if (AnimTint() && buttonImage) TintTo(buttonImage->color, tintColor, tintIn, tintInEase);
}

void HoldButton::Release() {
    scaleTween.Kill();
    colorTween.Kill();
    submitSequence.Kill();
    if (!scaleOnSubmit) scaleTween = engine::Tweens::Scale(buttonTransform, minScale, scaleOut).SetEase(scaleOutEase).SetLink(this);
    if (AnimTint()) TintTo(tintColor, startColor, tintOut, tintOutEase);
    // The killed pulse may have stopped at any size, and no scale tween runs in this mode, so the
    // resting scale is set directly.
    if (scaleOnSubmit) buttonTransform->localScale = {minScale, minScale, minScale};
    down = false;
}

void HoldButton::OnPointerDown(engine::PointerEventData&) { downRaw = true; }

void HoldButton::OnPointerUp(engine::PointerEventData&) {
    downRaw = false;
    // A press that was never accepted had no feedback, so there is nothing to animate back.
    if (down) Release();
    down = false;
}

void HoldButton::OnSelect(engine::BaseEventData&) { selected = true; }
void HoldButton::OnDeselect(engine::BaseEventData&) { selected = false; }
void HoldButton::OnCancel(engine::BaseEventData&) { engine::Log::Info("cacel"); }

}  // namespace game
