/*
 * Fills a cold meter over time in the Frozen cave and hurts the player while it is full. Start
 * switches it on, NewLevel pauses it on special levels, and Update adds fill and derives the tint,
 * shake and damage from it. GenerateHeat takes fill away and animates the bar, and while that
 * tween runs Update adds nothing. The delayed calls with empty bodies serve as timers: only
 * whether they are still active matters.
 */
#include "game/Gimmicks/FrozenMeter.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Events/GameEvent.h"
#include "game/Managers/LevelManager.h"
#include "game/Variables/IntVariable.h"

namespace game {

namespace {
// Floor 5 with a top of 20 gives 0.25, and floors beyond the top stay at 1. A null floor counts as
// 0, and a top of 0 returns early to avoid dividing by it.
float FloorFraction(const IntVariable* floor, int top) {
    if (top == 0) return 0;
    return std::clamp(static_cast<float>(floor ? floor->Value() : 0) / static_cast<float>(top), 0.0f, 1.0f);
}
}  // namespace

// The product is rounded to a whole number, so one below a half removes nothing.
int FrozenMeter::HeatRemoved(int amount) { return engine::Mathf::RoundToInt(static_cast<float>(amount) * HeatMultiplier); }

void FrozenMeter::Awake() {
    if (meterRoot) meterRoot->SetActive(false);
    active = false;
    // Saved before any animation, because GenerateHeat scales from this value.
    if (scaleRoot) startScale = scaleRoot->localScale;
    spinMultiplier = 1;
    if (tintCanvas) tintCanvas->alpha = 0;
}

void FrozenMeter::Start() {
    // In other caves active stays false, which makes NewLevel, Update and GenerateHeat return at
    // once.
    if (LevelManager::CaveVariant != LevelManager::CaveVariants::Frozen) return;
    active = true;
    if (meterRoot) meterRoot->SetActive(true);
    SetSlider(0);
    currentFill = 0;
    startDelayTween = engine::Tweens::DelayedCall(startDelay, [] {}).SetLink(gameObject());
}

void FrozenMeter::NewLevel() {
    if (!active) return;
    pause = LevelManager::LevelVariant == LevelManager::LevelVariants::Special;
    if (meterRoot) meterRoot->SetActive(!pause);
}

float FrozenMeter::SliderValue() const { return meterFill ? meterFill->value() : 0; }
float FrozenMeter::Fraction() const { return maxFill != 0 ? currentFill / maxFill : 0; }

void FrozenMeter::SetSlider(float v) {
    if (auto* s = meterFill.Get()) s->SetValue(v);
}

float FrozenMeter::SliderFor(float fill) const {
    // With maxFill 100 and fillAmountRange {0.1, 0.9}, a fill of 50 gives 0.1 + 0.5 * 0.8 = 0.5.
    // The clamp matters because Update can carry currentFill past maxFill.
    const float f = maxFill != 0 ? std::clamp(fill / maxFill, 0.0f, 1.0f) : 0.0f;
    return fillAmountRange.x + f * (fillAmountRange.y - fillAmountRange.x);
}

float FrozenMeter::FillPerSecond() const {
    // With fillRange {1, 3} and a floor fraction of 0.25, the meter gains 1.5 per second.
    return fillRange.x + (fillRange.y - fillRange.x) * FloorFraction(currentFloor, maxFloor);
}

float FrozenMeter::TintAlpha() const {
    const float threshold = maxFill * tintStartThreshold;
    // Zero up to the threshold; the equality test also prevents a division by zero below. With
    // maxFill 100 and tintStartThreshold 0.6, a fill of 80 reads the curve at 0.5.
    if (threshold == maxFill || currentFill <= threshold) return 0;
    return tintCurve.Evaluate(std::min((currentFill - threshold) / (maxFill - threshold), 1.0f));
}

void FrozenMeter::Update() {
    if (!active || pause || startDelayTween.IsActive()) return;
    const float dt = engine::Time::deltaTime;
    // The heat tween writes the slider too, so filling waits for it rather than fight over the
    // bar.
    if (!overwriteTween.IsActive()) {
        currentFill += FillPerSecond() * dt;
        SetSlider(SliderFor(currentFill));
    }
    if (tintCanvas) tintCanvas->alpha = TintAlpha();
    if (scaleRoot) {
        const float t = FloorFraction(currentFloor, maxFloor);
        const float speed = (spinSpeeds.x + (spinSpeeds.y - spinSpeeds.x) * t) * spinMultiplier * dt;
        scaleRoot->localRotation = scaleRoot->localRotation * engine::Quaternion::Euler({0, 0, speed});
    }
    const float r = Fraction();
    if (r >= shakeThreshold) {
        if (!shakeTween.IsActive() && shakeRoot) {
            // Strength grows from the threshold to a full meter: with shakeThreshold 0.8, a
            // fraction of 0.9 gives half the amplitude. It is fixed for each short shake and
            // worked out again when the next one starts.
            const float d = shakeThreshold >= 1 ? 0 : std::clamp((r - shakeThreshold) / (1 - shakeThreshold), 0.0f, 1.0f);
            shakeTween = engine::Tweens::ShakePosition(shakeRoot.Get(), 0.1f, {d * shakeAmplitude, d * shakeAmplitude, 0},
                                                       static_cast<int>(shakeFrequency))
                             .SetLink(shakeRoot.Get());
        }
    } else if (shakeTween.IsActive()) {
        shakeTween.Complete();
        // Takes zero as the rest position of shakeRoot, so the meter doesn't stay off centre.
        if (shakeRoot) shakeRoot->localPosition = {};
    }
    // Damage repeats after each damageDelay while the meter is full. Health below 2 ends the run
    // instead of raising another damage event; with no playerHealth set, the damage just goes on.
    if (currentFill >= maxFill && !damageDelayTween.IsActive()) {
        if (playerHealth && playerHealth->Value() < 2) {
            End();
            return;
        }
        if (onPlayerDamage) onPlayerDamage->Raise();
        damageDelayTween = engine::Tweens::DelayedCall(damageDelay, [] {}).SetLink(gameObject());
        if (freezeDamageAudio) freezeDamageAudio->PlayOneShot();
    }
}

void FrozenMeter::End() {
    // Cleared first, so Update stops and can't raise game over again.
    active = false;
    if (onGameOver) onGameOver->Raise();
    if (freezeOverSound) freezeOverSound->PlayOneShot();
}

void FrozenMeter::GenerateHeat(int amount) {
    if (!active) return;
    // Subtracts before clamping: with maxFill 100, a fill of 103 less 10 gives 93, and a fill of 5
    // less 10 gives 0.
    currentFill = std::clamp(currentFill - static_cast<float>(HeatRemoved(amount)), 0.0f, maxFill);
    if (SliderValue() > minFillToAnimate) {
        if (heatSequence.IsActive()) heatSequence.Complete();
        engine::Material* m = fillMaterial.get();
        engine::Transform* s = scaleRoot.Get();
        // The starting scale is captured, not the current one, so heat gained in quick succession
        // doesn't compound the growth.
        const engine::Vector3 base = startScale;
        heatSequence = engine::Tweens::NewSequence();
        if (m)
            heatSequence.Append(engine::Tweens::Float(0, heatAnimBlend, heatAnimBlendInTime, [m](float v) { m->SetFloat(GradBlend, v); })
                                    .SetEase(heatAnimBlendEaseIn));
        heatSequence.Join(engine::Tweens::Float(spinHeatMultiplier, 1, spinHeatLength, [this](float v) { spinMultiplier = v; }));
        if (s) {
            heatSequence.Join(engine::Tweens::Float(1, heatAnimScale, heatAnimScaleInTime, [s, base](float k) { s->localScale = base * k; })
                                  .SetEase(heatAnimScaleEaseIn));
            heatSequence.Append(engine::Tweens::Float(heatAnimScale, 1, heatAnimScaleOutTime, [s, base](float k) { s->localScale = base * k; })
                                    .SetEase(heatAnimScaleEaseOut));
        }
        if (m)
            heatSequence.Join(engine::Tweens::Float(heatAnimBlend, 0, heatAnimBlendOutTime, [m](float v) { m->SetFloat(GradBlend, v); })
                                  .SetEase(heatAnimBlendEaseOut));
        heatSequence.SetLink(gameObject());
    }
    // Completed before SliderValue is read below, so the new tween starts from where the old one
    // left the bar.
    if (overwriteTween.IsActive()) overwriteTween.Complete();
    const float to = SliderFor(currentFill);
    overwriteTween = engine::Tweens::Float(SliderValue(), to, barAnimSpeed, [this](float v) { SetSlider(v); })
                         .SetEase(barAnimEase)
                         .OnComplete([this] {
                             // Emptying the bar grants the start delay again before filling
                             // resumes. The test reads the slider, not currentFill.
                             if (SliderValue() <= 0) startDelayTween = engine::Tweens::DelayedCall(startDelay, [] {}).SetLink(gameObject());
                         })
                         .SetLink(gameObject());
}

}  // namespace game
