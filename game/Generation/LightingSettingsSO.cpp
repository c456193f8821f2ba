/*
 * Lists the lighting fields for the asset system and checks four of them independently, so one
 * asset can report several errors at once. Defaults serves the header's initial values.
 */
#include "game/Generation/LightingSettingsSO.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/FieldVisitor.h"

namespace game {

QUELMIRE_REGISTER_ASSET(LightingSettingsSO)

void LightingSettingsSO::Describe(engine::FieldVisitor& v) {
    v.Field("torchBrightness", torchBrightness);
    v.Field("lowBrightnessThreshold", lowBrightnessThreshold);
    v.Field("torchRandomMax", torchRandomMax);
    v.Field("torchColor", torchColor);
    v.Field("gamma", gamma);
    v.Field("gammaColor", gammaColor);
    v.Field("minBrightness", minBrightness);
    v.Field("falloffExponent", falloffExponent);
}

void LightingSettingsSO::Validate(engine::ContentErrors& errors) const {
    if (torchBrightness < 0 || torchBrightness > MaxBrightness)
        errors.Add(name, "torchBrightness", "must lie between 0 and 15");
    // The negated test also catches NaN, which would slip past a plain less-than or greater-than
    // check.
    if (!(falloffExponent >= 0.1f && falloffExponent <= 5)) errors.Add(name, "falloffExponent", "must lie between 0.1 and 5");
    if (!(gamma > 0)) errors.Add(name, "gamma", "must be greater than 0");
    if (torchRandomMax < 1) errors.Add(name, "torchRandomMax", "must be at least 1");
}

const LightingSettingsSO& LightingSettingsSO::Defaults() {
    // Built on the first call and shared by every later one, so callers get a reference that they
    // must not delete.
    static const LightingSettingsSO defaults;
    return defaults;
}

}  // namespace game
