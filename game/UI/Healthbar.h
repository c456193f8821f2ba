#pragma once
// The health bar over a destructible tile, on its own world-space canvas:
// hidden until the tile is hit, a trailing fill shows what the hit took, and
// the bar fades out a moment after the last hit.
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Canvas;
class CanvasGroup;
class CanvasScaler;
class Image;
}  // namespace engine

namespace game {

class Healthbar : public engine::Behaviour {
public:
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::CanvasScaler* canvasScaler = nullptr;
    engine::Image* bar = nullptr;
    engine::Image* barVisualiser = nullptr;
    float animationTime = 0.2f;
    float fadeDelay = 0.5f;
    float fadeDuration = 0.5f;

    float current = 0;
    float max = 0;
    float fadeTime = 0;
    bool fading = false;

    engine::Canvas* GetCanvas() const { return canvas; }
    void Setup(float maxHealth);
    void OnAdjust(float damage);

    void Update() override;
    void OnDestroy() override;

private:
    engine::Tween barTween1, barTween2, groupFade;
};

}  // namespace game
