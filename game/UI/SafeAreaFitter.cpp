/*
 * Expresses the safe area as anchor fractions of the screen, once on waking and afterwards from a
 * per-frame check that returns early while nothing has changed.
 */
#include "game/UI/SafeAreaFitter.h"

#include "engine/ui/Canvas.h"

namespace game {

void SafeAreaFitter::Awake() {
    rectTransform = engine::RectTransform::Ensure(gameObject());
    ApplySafeArea();
}

void SafeAreaFitter::Update() {
    if (engine::Screen::safeArea == lastSafeArea && lastScreenSize == engine::Vector2Int{engine::Screen::width, engine::Screen::height}) return;
    ApplySafeArea();
}

void SafeAreaFitter::ApplySafeArea() {
    lastSafeArea = engine::Screen::safeArea;
    lastScreenSize = {engine::Screen::width, engine::Screen::height};
    // The new values are already recorded, so after an early return here Update waits for the next
    // change instead of retrying each frame.
    if (!rectTransform || engine::Screen::width <= 0 || engine::Screen::height <= 0) return;
    float W = static_cast<float>(engine::Screen::width), H = static_cast<float>(engine::Screen::height);
    engine::Rect a = lastSafeArea;
    // On a screen 1000 wide, a safe area starting at 50 and 900 wide gives anchors 0.05 and 0.95.
    rectTransform->anchorMin = {a.x / W, a.y / H};
    rectTransform->anchorMax = {(a.x + a.width) / W, (a.y + a.height) / H};
    rectTransform->sizeDelta = {0, 0};
    rectTransform->SetAnchoredPosition({0, 0});
}

}  // namespace game
