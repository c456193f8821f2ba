#include "game/UI/GenericFadeTweener.h"

#include "engine/ui/UITweens.h"

namespace game {

void GenericFadeTweener::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void GenericFadeTweener::Trigger(bool value) {
    if (!canvasGroup) return;
    // A newer trigger replaces the running fade.
    fade.Kill();
    fade = engine::UITweens::Fade(canvasGroup.Get(), value ? 1.0f : 0.0f, value ? fadeInTime : fadeOutTime).SetEase(engine::Ease::OutQuad);
}

}  // namespace game
