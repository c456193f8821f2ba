#pragma once
// The forge's fire: the fill that grows with the current item, burns off
// through the material's "_FadeAmount" when an item completes, and the
// flame particles while the forge runs.
#include <memory>

#include "engine/core/Vector.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class UIParticleSystem;
}  // namespace engine

namespace game {

class BlacksmithFire : public engine::Behaviour {
public:
    engine::Handle<engine::Image> fireFill;
    engine::Handle<engine::UIParticleSystem> flameParticles, glowParticles;  // optional
    float fadeOutTime = 0.5f;
    float fadeInTime = 0.25f;

    // Run-time: the fill's own material copy and its colours.
    std::shared_ptr<engine::Material> material;
    engine::Tween fadeTween;
    engine::Color onColor, offColor;

    void SetFill(float fill);
    void FadeOutFill();
    void Active();
    void Inactive();
    bool FlamesOn() const { return flames; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool flames = false;
};

}  // namespace game
