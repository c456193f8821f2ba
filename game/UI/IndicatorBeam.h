#pragma once
// The beam standing on the floor's target: beam, smoke and particle layers
// fade through their materials' "_Alpha"; a new target fades the beam out,
// moves it while invisible and fades it back in.
#include <memory>

#include "engine/core/Vector.h"
#include "engine/material/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

class BoolVariable;

class IndicatorBeam : public engine::Behaviour {
public:
    static constexpr const char* Alpha = "_Alpha";

    BoolVariable* hideIndicator = nullptr;
    std::shared_ptr<engine::Material> beamMaterial, smokeMaterial, particleMaterial;
    float fadeOutLength = 0.5f;
    engine::Ease fadeOutEase = engine::Ease::OutQuad;
    float fadeInLength = 0.5f;
    engine::Ease fadeInEase = engine::Ease::OutQuad;
    float startBeamAlpha = 0.025f;
    float startSmokeAlpha = 0.5f;
    float startParticleAlpha = 1;

    void UpdateTarget(engine::Vector3 newTarget);
    void OnToggleIndicator();
    void ToggleVisibility(bool value, bool combo);
    void SetTarget(engine::Vector3 p);
    void ResetVisibility();

    void Awake() override { ResetVisibility(); }
    void OnDestroy() override;

private:
    // One running fade per material: a new fade kills the last one.
    engine::Tween fades[3];
    engine::Tween moveDelay;
};

}  // namespace game
