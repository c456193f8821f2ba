#pragma once
// One pip of the pip bar. Pips share their resting materials; each fades
// through its own copy of the fade material.
#include <memory>

#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class LayoutElement;
}  // namespace engine

namespace game {

class NewHealthUI : public engine::Behaviour {
public:
    enum class HealthTypes { Normal = 0, Bonus = 1 };

    float fadeTime = 0.4f;
    std::shared_ptr<engine::Material> normalMaterial, bonusMaterial, fadeMaterial, bonusFadeMaterial;
    engine::Image* healthImage = nullptr;
    engine::LayoutElement* layoutElement = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    HealthTypes HealthType = HealthTypes::Normal;

    bool active() const { return isActive; }
    // Also takes the pip out of the layout while inactive.
    void SetActive(bool value);

    void Init(HealthTypes type);
    void SetState(bool off, bool isBonus, bool noFade);

    void Awake() override;
    void OnDisable() override;

private:
    void Bind();
    void SetAlpha(float a);
    bool isActive = true;
    engine::Tween fadeTween;
};

}  // namespace game
