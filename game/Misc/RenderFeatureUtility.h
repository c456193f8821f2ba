#pragma once
// Switches and settings of the render pipeline's features, looked up by
// their type names among the pipeline's features (no reflection needed).
#include <string>

namespace engine {
struct RendererFeature;
}

namespace game {

class RenderFeatureUtility {
public:
    static constexpr const char* SsaoType = "ScreenSpaceAmbientOcclusion";
    static constexpr const char* DecalsType = "DecalRendererFeature";
    static constexpr const char* SettingsField = "m_Settings";

    static engine::RendererFeature* GetRendererFeature(const std::string& typeName);
    static engine::RendererFeature* ssao() { return GetRendererFeature(SsaoType); }
    static engine::RendererFeature* decals() { return GetRendererFeature(DecalsType); }
    // 0 without the feature or the setting.
    static float GetSettingsFloat(const engine::RendererFeature* feature, const std::string& settingsName, const std::string& memberName);
    static void SetSettingsFloat(engine::RendererFeature* feature, const std::string& settingsName, const std::string& memberName, float value);

    // False (and setting does nothing) without an ambient-occlusion feature.
    static bool ssaoEnabled();
    static void SetSsaoEnabled(bool value);
    static float ssaoDirectLightingStrength() { return GetSettingsFloat(ssao(), SettingsField, "DirectLightingStrength"); }
    static void SetSsaoDirectLightingStrength(float v) { SetSettingsFloat(ssao(), SettingsField, "DirectLightingStrength", v); }
    static float ssaoRadius() { return GetSettingsFloat(ssao(), SettingsField, "Radius"); }
    static void SetSsaoRadius(float v) { SetSettingsFloat(ssao(), SettingsField, "Radius", v); }
    static float ssaoIntensity() { return GetSettingsFloat(ssao(), SettingsField, "Intensity"); }
    static void SetSsaoIntensity(float v) { SetSettingsFloat(ssao(), SettingsField, "Intensity", v); }
    static float decalsMaxDrawDistance() { return GetSettingsFloat(decals(), SettingsField, "MaxDrawDistance"); }
    static void SetDecalsMaxDrawDistance(float v) { SetSettingsFloat(decals(), SettingsField, "MaxDrawDistance", v); }
};

}  // namespace game
