/*
 * Keeps the process-wide pipeline settings: two plain static values, and a feature list with
 * outline settings in one shared object. That object starts with two default features, and Reset
 * puts everything back to the defaults. FindFeature returns a pointer into the feature vector, so
 * it must not be kept across a change to the list or a Reset.
 */
#include "engine/render/RenderPipeline.h"

#include "engine/core/StaticReset.h"

namespace engine {

float RenderPipeline::renderScale = 1;
int RenderPipeline::upscalerQuality = 0;

bool RendererFeature::HasSetting(const std::string& s, const std::string& m) const {
    auto it = settings.find(s);
    return it != settings.end() && it->second.count(m) > 0;
}

// A stored 0 and a missing value look the same here; HasSetting tells them apart.
float RendererFeature::GetSetting(const std::string& s, const std::string& m) const {
    auto it = settings.find(s);
    if (it == settings.end()) return 0;
    auto jt = it->second.find(m);
    return jt == it->second.end() ? 0.0f : jt->second;
}

void RendererFeature::SetSetting(const std::string& s, const std::string& m, float value) { settings[s][m] = value; }

namespace {
struct PipelineState {
    std::vector<RendererFeature> features;
    OutlineSettings outline;
    PipelineState() {
        RendererFeature ao;
        ao.typeName = "ScreenSpaceAmbientOcclusion";
        ao.settings["m_Settings"] = {{"Intensity", 1.0f}, {"Radius", 0.3f}, {"DirectLightingStrength", 0.25f}};
        RendererFeature decals;
        decals.typeName = "DecalRendererFeature";
        decals.settings["m_Settings"] = {{"MaxDrawDistance", 1000.0f}};
        features = {ao, decals};
    }
};
// Built on the first call, so static initialisers elsewhere can use it in any order.
PipelineState& P() {
    static PipelineState s;
    return s;
}
}  // namespace

std::vector<RendererFeature>& RenderPipeline::Features() { return P().features; }

RendererFeature* RenderPipeline::FindFeature(const std::string& typeName) {
    for (auto& f : P().features)
        if (f.typeName == typeName) return &f;
    return nullptr;
}

OutlineSettings& RenderPipeline::Outline() { return P().outline; }

void RenderPipeline::Reset() {
    renderScale = 1;
    upscalerQuality = 0;
    // Assigns into the same object, so a reference from Outline stays valid.
    P() = PipelineState{};
}

QUELMIRE_STATIC_RESET(RenderPipeline) { RenderPipeline::Reset(); }

}  // namespace engine
