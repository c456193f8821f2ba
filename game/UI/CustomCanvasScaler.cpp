/*
 * Derives the canvas scale from the screen width and reapplies it when either screen dimension
 * changes.
 */
#include "game/UI/CustomCanvasScaler.h"

namespace game {

void CustomCanvasScaler::Awake() {
    canvasScaler = GetComponent<engine::CanvasScaler>();
    if (canvasScaler) canvasScaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
}

void CustomCanvasScaler::Update() {
    // The stored size starts at 0 by 0, so the first update on a real screen applies the scale.
    // Changing the reference or damping alone does not trigger it.
    if (engine::Screen::width == lastScreenWidth && engine::Screen::height == lastScreenHeight) return;
    lastScreenWidth = engine::Screen::width;
    lastScreenHeight = engine::Screen::height;
    CalculateAndApplyScale();
}

void CustomCanvasScaler::CalculateAndApplyScale() {
    if (referenceResolution.x <= 0) return;
    float s = static_cast<float>(engine::Screen::width) / referenceResolution.x;
    // A 2880-pixel width against 1920 gives 1.5, damped by 0.5 to 1.25.
    if (s > 1) s = (s - 1) * highResDampening + 1;
    if (canvasScaler) {
        canvasScaler->scaleFactor = s;
        canvasScaler->Apply();
    } else if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->scaleFactor = s;
    }
}

}  // namespace game
