#pragma once
// The cave-selection screen's fade-in, with the portal's picture fading out
// behind it, and the portal back when the screen goes.
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Material;
}  // namespace engine

namespace game {

class LevelSelect : public engine::Behaviour {
public:
    static constexpr const char* ALPHA = "_Alpha";

    engine::Handle<engine::CanvasGroup> canvasGroup;
    float fadeInDelay = 0;
    float fadeInTime = 0;
    std::shared_ptr<engine::Material> portalMaterial;

    void DelayFade();
    void Refade();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Tween MaterialTo(float alpha);
    engine::Tween delayTween, fadeTween, materialTween;
};

}  // namespace game
