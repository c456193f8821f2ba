#pragma once
// One heart of the heart bar: full, half (and shaking) or dissolved. Each
// heart dissolves through its own copy of the material.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class LayoutElement;
}  // namespace engine

namespace game {

class HealthUI : public engine::Behaviour {
public:
    enum class HealthTypes { Normal = 0, Bonus = 1 };

    // Configured.
    float fadeTime = 0.5f;
    std::string healthFull = "Heart";
    std::string healthHalf = "HeartHalf";
    float shakeIntensity = 20;
    // The template's material; the heart draws through a copy.
    std::shared_ptr<engine::Material> material;

    // Run-time.
    engine::Image* healthImage = nullptr;
    std::shared_ptr<engine::Material> imageMaterial;
    engine::LayoutElement* layoutElement = nullptr;
    HealthTypes HealthType = HealthTypes::Normal;
    bool shaking = false;

    bool active() const { return isActive; }
    // A Normal heart leaves the layout while inactive; a Bonus one keeps its place.
    void SetActive(bool value);

    void Init(HealthTypes type);
    void SetDamage(float percentage, bool noFade);
    void SetShake(bool value);

    void Awake() override;

private:
    bool isActive = true;
    engine::Tween fadeTween;
    engine::Tween shadowTween;
    engine::Tween shakeTween;

    void Bind();
    // "_FadeAmount" draws as a dissolve: shown at -0.1, gone at 1.
    void SetFade(float fade, float shadow);
};

}  // namespace game
