#pragma once
// A minimal fade of a canvas group to shown or hidden (game time).
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace game {

class GenericFadeTweener : public engine::Behaviour {
public:
    engine::Handle<engine::CanvasGroup> canvasGroup;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;

    void Trigger(bool value);
    void Awake() override;

private:
    engine::Tween fade;
};

}  // namespace game
