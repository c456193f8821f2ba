/*
 * Animates a bar from its old fill to its new one on each hit and fades it out after a quiet
 * period. Setup must come first, as it sets the maximum and switches the canvas off. OnAdjust
 * switches it on and restarts the delay that Update counts, and the finished fade switches it off
 * again.
 */
#include "game/UI/Healthbar.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"

namespace game {

namespace {
// A zero maximum shows an empty bar, never a NaN fill.
float Fraction(float v, float max) { return max != 0 ? v / max : 0.0f; }
}  // namespace

void Healthbar::Setup(float maxHealth) {
    current = max = maxHealth;
    if (canvasGroup) canvasGroup->alpha = 0;
    if (canvas && canvas->enabled()) canvas->SetEnabled(false);
    if (canvasScaler && canvasScaler->enabled()) canvasScaler->SetEnabled(false);
    if (canvas) canvas->worldCamera = engine::Camera::main();
    if (bar) bar->transform()->localRotation = engine::Quaternion::identity();
    if (barVisualiser) barVisualiser->SetEnabled(false);
}

// Takes the amount lost, not the new health: from 100, a hit of 30 moves the fill from 1 to 0.7.
void Healthbar::OnAdjust(float damage) {
    if (canvas && !canvas->enabled()) canvas->SetEnabled(true);
    if (canvasScaler) canvasScaler->SetEnabled(true);
    if (canvasGroup) canvasGroup->alpha = 1;
    const float old = current;
    current -= damage;
    barTween1.Kill();
    barTween2.Kill();
    if (barVisualiser) barVisualiser->SetEnabled(true);
    // Starts from the stored health rather than the drawn fill, so a hit during an animation jumps
    // to where that one would have ended.
    const float from = Fraction(old, max), to = Fraction(current, max);
    engine::Image* fill = bar;
    engine::Image* trail = barVisualiser;
    if (fill)
        barTween1 = engine::Tweens::Float(from, to, animationTime, [fill](float v) { fill->fillAmount = v; })
                        .SetEase(engine::Ease::OutQuad)
                        .SetLink(this);
    // Same range, but a gentler curve and 0.05 more time keep this fill behind the main one until
    // it is hidden.
    if (trail)
        barTween2 = engine::Tweens::Float(from, to, animationTime + 0.05f, [trail](float v) { trail->fillAmount = v; })
                        .SetEase(engine::Ease::OutSine)
                        .OnComplete([trail] { trail->SetEnabled(false); })
                        .SetLink(this);
    // Each hit restarts the wait, so a series of quick hits keeps the bar up.
    fadeTime = 0;
    fading = true;
    groupFade.Kill();  // a fade-out in progress is cancelled
}

void Healthbar::Update() {
    if (!fading) return;
    fadeTime += engine::Time::deltaTime;
    if (fadeTime < fadeDelay) return;
    // Cleared first so that the fade starts once per wait. With the defaults the bar is gone about
    // one second after the last hit.
    fading = false;
    if (!canvasGroup) return;
    engine::Canvas* c = canvas;
    engine::CanvasScaler* s = canvasScaler;
    groupFade = engine::UITweens::Fade(canvasGroup, 0, fadeDuration)
                    .OnComplete([c, s] {
                        if (c) c->SetEnabled(false);
                        if (s) s->SetEnabled(false);
                    })
                    .SetLink(this);
}

// Killed, not completed: at a scene's end the fill images may already be gone.
void Healthbar::OnDestroy() {
    groupFade.Kill();
    barTween1.Kill();
    barTween2.Kill();
}

}  // namespace game
