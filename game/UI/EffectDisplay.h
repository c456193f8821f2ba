#pragma once
// One active-effect icon of the HUD's effect row with a bar that drains as
// the effect runs; it polls the effect every tickRate seconds and hides
// itself once the effect ends.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class LayoutElement;
}  // namespace engine

namespace game {

class IEffect;

class EffectDisplay : public engine::Behaviour {
public:
    engine::Image* icon = nullptr;
    engine::Image* bar = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::LayoutElement* layoutElement = nullptr;
    float tickRate = 0.1f;
    bool keepIcon = false;
    float fadeInTime = 0.25f;
    float fadeOutTime = 0.25f;

    IEffect* effect = nullptr;
    bool Active() const { return active; }

    void Show(IEffect* shown);
    void Awake() override;
    void Update() override;

private:
    void Hide();
    float currentTick = 0;
    bool active = false;
    engine::Tween fadeTween;
};

}  // namespace game
