/*
 * Runs one display through show, poll and hide. Show stores the effect and fades in; Update then
 * polls it and calls Hide once it is gone or inactive. The active flag gates the polling and
 * decides whether the layout makes room for the icon.
 */
#include "game/UI/EffectDisplay.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UITweens.h"
#include "game/Interfaces/IEffect.h"

namespace game {

void EffectDisplay::Awake() {
    if (canvasGroup) canvasGroup->alpha = 0;
    // Starts with a full tick, so the first effect shown is polled on the next Update rather than
    // a tickRate later.
    currentTick = tickRate;
    if (layoutElement) layoutElement->ignoreLayout = !active;
}

void EffectDisplay::Show(IEffect* shown) {
    effect = shown;
    active = true;
    // Ends a fade-out still under way, which would otherwise compete with the new fade for the
    // same alpha.
    fadeTween.Kill();
    if (canvasGroup) fadeTween = engine::UITweens::Fade(canvasGroup, 1, fadeInTime).SetLink(this);
    if (!keepIcon && icon && effect) icon->sprite = effect->GetIcon();
    if (layoutElement) layoutElement->ignoreLayout = false;
    transform()->SetAsLastSibling();
}

void EffectDisplay::Update() {
    if (!active) return;
    currentTick += engine::Time::deltaTime;
    if (currentTick < tickRate) return;
    currentTick = 0;
    if (!effect || !effect->IsActive()) {
        Hide();
        return;
    }
    // The bar shows what is left: progress 0.25 fills it to 0.75.
    if (bar) bar->fillAmount = 1 - effect->GetProgress();
}

void EffectDisplay::Hide() {
    active = false;
    fadeTween.Kill();
    if (canvasGroup) fadeTween = engine::UITweens::Fade(canvasGroup, 0, fadeOutTime).SetLink(this);
    if (bar) bar->fillAmount = 0;
    if (layoutElement) layoutElement->ignoreLayout = true;
}

}  // namespace game
