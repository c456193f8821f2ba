/*
 * Builds fade and optional scale tweens from four step helpers, which run side by side in PlayIn
 * and PlayOut or are strung into one sequence by PlayFull. Awake finds the canvas group and hides
 * it; without a group the fade steps return an empty tween. A PlayOut callback is reachable from
 * both the tween's kill hook and pendingOut, and whichever gets there first runs it.
 */
#include "game/UI/CanvasFader.h"

#include "engine/ui/UITweens.h"

namespace game {

void CanvasFader::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = 0;
}

// Only PlayFull's sequence is held in this member, so separate tweens from PlayIn and PlayOut are
// not stopped here.
void CanvasFader::OnDisable() { fadeSequence.Kill(); }

void CanvasFader::OnDestroy() {
    // Whoever waits on a fade-out is told it is over.
    auto waiting = std::move(pendingOut);
    // The list is emptied before the callbacks run, so one that calls PlayOut again does not
    // change the vector being walked.
    pendingOut.clear();
    for (auto& cb : waiting)
        if (cb) cb();
}

engine::Transform* CanvasFader::ScalingTransform() const {
    if (scaleTransform) return scaleTransform.Get();
    return canvasGroup ? canvasGroup->transform() : transform();
}

engine::Tween CanvasFader::FadeInStep() {
    if (!canvasGroup) return {};
    return engine::UITweens::Fade(canvasGroup.Get(), maxAlpha, fadeInTime).SetEase(fadeInEase);
}

engine::Tween CanvasFader::ScaleInStep() {
    return engine::Tweens::Scale(ScalingTransform(), targetScale, scaleInTime).SetEase(scaleInEase);
}

engine::Tween CanvasFader::FadeOutStep() {
    OnFadeOutStart.Invoke();
    if (!canvasGroup) return {};
    // A handle rather than `this`, because the fade may complete after the fader is gone.
    engine::Handle<CanvasFader> self(this);
    return engine::UITweens::Fade(canvasGroup.Get(), 0, fadeOutTime).SetEase(fadeOutEase).OnComplete([self] {
        if (self) self->OnFadeOutEnd.Invoke();
    });
}

engine::Tween CanvasFader::ScaleOutStep() {
    return engine::Tweens::Scale(ScalingTransform(), endingScale, scaleOutTime).SetEase(scaleOutEase);
}

void CanvasFader::PlayIn() {
    FadeInStep();
    if (scaleIn) ScaleInStep();
}

void CanvasFader::PlayOut(std::function<void()> callback) {
    engine::Tween fade = FadeOutStep();
    if (scaleOut) ScaleOutStep();
    if (!callback) return;
    // An empty or already ended fade would give no later kill to wait for, so the callback runs at
    // once.
    if (!fade.IsActive()) {
        callback();
        return;
    }
    // OnKill runs when the tween finishes or is stopped; either way the wait ends.
    pendingOut.push_back(callback);
    size_t slot = pendingOut.size() - 1;
    engine::Handle<CanvasFader> self(this);
    // One function shared by both paths. The first to run moves it out and nulls it before the
    // call, so a fade cut off at 0.2 s runs it then, and the wrapper called later by OnDestroy
    // finds nothing left.
    auto shared = std::make_shared<std::function<void()>>(callback);
    pendingOut[slot] = [shared] {
        if (*shared) {
            auto f = std::move(*shared);
            *shared = nullptr;
            f();
        }
    };
    fade.OnKill([self, shared] {
        if (*shared) {
            auto f = std::move(*shared);
            *shared = nullptr;
            f();
        }
    });
}

void CanvasFader::PlayFull() {
    fadeSequence.Kill();
    fadeSequence = engine::Tweens::NewSequence();
    fadeSequence.Append(FadeInStep());
    if (scaleIn) fadeSequence.Join(ScaleInStep());
    // With the default times this is 0.5 s in, 2 s held and 0.5 s out, 3 s in all.
    fadeSequence.AppendInterval(showTime);
    fadeSequence.Append(FadeOutStep());
    if (scaleOut) fadeSequence.Join(ScaleOutStep());
    fadeSequence.SetEase(engine::Ease::Linear).SetLink(this);
}

void CanvasFader::ForceFade(bool state) {
    // Stopped first, or a running sequence would overwrite the alpha set below.
    fadeSequence.Kill();
    if (canvasGroup) canvasGroup->alpha = state ? maxAlpha : 0.0f;
    // Either flag is enough: with only scaleIn set, hiding still applies endingScale.
    if (usingScaling()) {
        float s = state ? targetScale : endingScale;
        ScalingTransform()->localScale = {s, s, s};
    }
}

}  // namespace game
