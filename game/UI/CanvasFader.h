#pragma once
// A fader on one canvas group (game time): fade in, fade out with a
// completion callback, or in, hold and out in one sequence, optionally
// scaling a transform.
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace game {

class CanvasFader : public engine::Behaviour {
public:
    float maxAlpha = 1;
    float showTime = 2;
    float fadeInTime = 0.5f;
    engine::Ease fadeInEase = engine::Ease::OutQuad;
    float fadeOutTime = 0.5f;
    engine::Ease fadeOutEase = engine::Ease::OutQuad;
    engine::Handle<engine::Transform> scaleTransform;
    bool scaleIn = false;
    float scaleInTime = 0.5f;
    float targetScale = 1;
    engine::Ease scaleInEase = engine::Ease::OutQuad;
    bool scaleOut = false;
    float scaleOutTime = 0.5f;
    float endingScale = 1;
    engine::Ease scaleOutEase = engine::Ease::OutQuad;
    // Configured but not read by any step (kept for scenes that set it).
    float startingScale = 0.5f;

    engine::Event<> OnFadeOutStart;
    engine::Event<> OnFadeOutEnd;

    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Sequence fadeSequence;

    bool usingScaling() const { return scaleIn || scaleOut; }
    engine::Transform* ScalingTransform() const;
    bool IsActive() const { return canvasGroup && canvasGroup->alpha == 1.0f; }

    void PlayIn();
    // Returns at once; `callback` runs when the fade-out has stopped running,
    // whether it finished or was cut off (never left waiting).
    void PlayOut(std::function<void()> callback = {});
    void PlayFull();
    void ForceFade(bool state);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Tween FadeInStep();
    engine::Tween ScaleInStep();
    engine::Tween FadeOutStep();
    engine::Tween ScaleOutStep();
    std::vector<std::function<void()>> pendingOut;
};

}  // namespace game
