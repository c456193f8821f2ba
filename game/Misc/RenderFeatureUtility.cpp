/*
 * Reads and changes render pipeline features found by type name. The lookup is repeated on each
 * call and no pointer is kept here. A missing feature makes reads give 0 or false and writes do
 * nothing, so callers can pass a lookup result straight on without a null check.
 */
#include "game/Misc/RenderFeatureUtility.h"

#include "engine/render/RenderPipeline.h"

namespace game {

engine::RendererFeature* RenderFeatureUtility::GetRendererFeature(const std::string& typeName) {
    return engine::RenderPipeline::FindFeature(typeName);
}

float RenderFeatureUtility::GetSettingsFloat(const engine::RendererFeature* feature, const std::string& settingsName,
                                             const std::string& memberName) {
    return feature ? feature->GetSetting(settingsName, memberName) : 0.0f;
}

void RenderFeatureUtility::SetSettingsFloat(engine::RendererFeature* feature, const std::string& settingsName,
                                            const std::string& memberName, float value) {
    if (feature) feature->SetSetting(settingsName, memberName, value);
}

bool RenderFeatureUtility::ssaoEnabled() {
    const engine::RendererFeature* f = ssao();
    return f && f->isActive;
}

void RenderFeatureUtility::SetSsaoEnabled(bool value) {
    // Only the active flag changes, so the feature's settings are still there when it is switched
    // on again.
    if (engine::RendererFeature* f = ssao()) f->isActive = value;
}

}  // namespace game
