/*
 * Moves holdTime up or down each frame by the input's state, shows it on the bar and triggers at
 * full progress.
 */
#include "game/UI/InputHold.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"
#include "game/Variables/BoolVariable.h"

namespace game {

float InputHold::Progress() const {
    if (holdDuration <= 0) return 1;
    return std::clamp(holdTime / holdDuration, 0.0f, 1.0f);
}

void InputHold::Start() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0;
    fade = engine::UITweens::Fade(canvasGroup, 1, fadeInDuration).SetLink(this);
}

void InputHold::Update() {
    if (disabled) return;
    const float dt = engine::Time::deltaTime;
    holdTime += (inputActive && inputActive->value) ? dt : -dt;
    // Capping at the duration makes draining start at once: after 3 s on a 1 s hold, letting go
    // for 0.25 s leaves 0.75.
    holdTime = std::clamp(holdTime, 0.0f, std::max(holdDuration, 0.0f));
    if (progressBar) progressBar->fillAmount = Progress();
    if (Progress() >= 1) Trigger();
}

void InputHold::Trigger() {
    if (TriggerEvent) TriggerEvent();
    // Without this flag, Update triggers again on each frame the bar stays full.
    if (disableOnTrigger) disabled = true;
}

}  // namespace game
