#pragma once
// The render pipeline's settings: render scale, upscaler quality, the
// renderer features found by type name (ambient occlusion, decals; each with
// an active switch and named float settings) and the outline renderer, which
// outlines every renderer whose rendering-layer mask has the outline layer's
// bit. The software renderer draws the outlines and the app honours the
// render scale; the other switches are state the game reads back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

struct RendererFeature {
    std::string typeName;
    bool isActive = true;
    // Settings objects by field name, each a set of named floats.
    std::map<std::string, std::map<std::string, float>> settings;

    bool HasSetting(const std::string& settingsName, const std::string& member) const;
    float GetSetting(const std::string& settingsName, const std::string& member) const;  // 0 when missing
    void SetSetting(const std::string& settingsName, const std::string& member, float value);
};

struct OutlineSettings {
    // Rendering layer of the outline, 1-based (3: mask bit 2).
    int renderingLayer = 3;
    std::vector<Color> entries{Color{1, 1, 1, 1}};
    int thicknessPixels = 2;
    uint32_t LayerBit() const { return renderingLayer >= 1 && renderingLayer <= 32 ? 1u << (renderingLayer - 1) : 0u; }
};

class RenderPipeline {
public:
    // Share of the window's resolution the world is drawn at (0.25 .. 2).
    static float renderScale;
    // 0 (off) .. 4 (best).
    static int upscalerQuality;

    // The features the desktop pipeline has: "ScreenSpaceAmbientOcclusion"
    // (settings "m_Settings": "Intensity", "Radius", "DirectLightingStrength")
    // and "DecalRendererFeature" ("m_Settings": "MaxDrawDistance").
    static std::vector<RendererFeature>& Features();
    static RendererFeature* FindFeature(const std::string& typeName);
    static OutlineSettings& Outline();
    static void Reset();
};

}  // namespace engine
