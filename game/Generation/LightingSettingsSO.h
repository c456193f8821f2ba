#pragma once
// A cave's lighting: torch brightness and colour, how light falls off, and the
// gamma and ambient floor of the light map.
#include "engine/assets/DataAsset.h"
#include "engine/core/Vector.h"

namespace game {

class LightingSettingsSO : public engine::DataAsset {
    QUELMIRE_ASSET(LightingSettingsSO)
public:
    static constexpr int MaxBrightness = 15;

    int torchBrightness = 15;
    int lowBrightnessThreshold = 3;
    int torchRandomMax = 5;
    engine::Color torchColor{1, 1, 1, 1};
    float gamma = 1;
    engine::Vector3 gammaColor{1, 1, 1};
    int minBrightness = 3;
    float falloffExponent = 1;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::ContentErrors& errors) const override;

    // Code defaults, for a cave without lighting settings.
    static const LightingSettingsSO& Defaults();
};

}  // namespace game
