#pragma once
// One short popup announcing a collected powerup: its icon and "x1.5" for a
// stat powerup or "+25" for a health one, rising in, holding, fading out.
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PowerupSO;

class PowerupUIPopup : public engine::Behaviour {
public:
    engine::RectTransform* rectTransform = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* valueText = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    float fadeInTime = 0.25f;
    engine::Ease fadeInEase = engine::Ease::OutQuad;
    float fadeOutTime = 0.5f;
    engine::Ease fadeOutEase = engine::Ease::OutQuad;
    float moveInDistance = 1;
    float moveInTime = 0.3f;
    engine::Ease moveInEase = engine::Ease::OutQuad;
    float popupDuration = 1;

    bool Active() const { return active; }
    // The value shown for a powerup: empty for a kind neither stat nor health.
    static std::string ValueText(const PowerupSO* powerup);

    void Activate(PowerupSO* powerup);
    void Deactivate();
    void ForceDeactivate();

    void Awake() override;
    void OnDestroy() override;

private:
    float startY = 0;
    bool active = false;
    engine::Sequence popupSequence;
};

}  // namespace game
