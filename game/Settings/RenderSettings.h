#pragma once
// What the settings drive in the renderer that the render module does not
// model itself: the upscaler level, ambient occlusion, the render scale, the
// screen mode and the default text style sheet. The backend reads it.
#include "engine/text/RichText.h"

namespace game {

struct RenderSettings {
    // Upscaler levels: off 0, native anti-aliasing 1, ultra quality 2,
    // quality 3, balanced 4, performance 5, ultra performance 6.
    int upscalerLevel = 4;
    bool ambientOcclusion = true;
    float renderScale = 0.65f;
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool fullScreen = true;
    const engine::StyleSheet* defaultStyleSheet = nullptr;
    // How many times every text was made to rebuild (a font switch).
    int textRebuilds = 0;

    static RenderSettings& Current();
    static void Reset() { Current() = RenderSettings{}; }
};

}  // namespace game
