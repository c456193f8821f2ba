#pragma once
// Scrolling helpers: centre an element in a scroll view smoothly.
#include <string>

#include "engine/core/Vector.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class UIExtensions {
public:
    // Tweens the vertical position (real time, out-quad) so that `target`
    // sits in the middle of the view; the goal is clamped to the content's ends.
    static void SmoothScrollToCenter(engine::ScrollRect* scroll, engine::RectTransform* target, float duration);
    // The bounds of `rect`'s four corners in `space`'s local coordinates
    // (empty bounds without a rect).
    static engine::Bounds TransformBoundsTo(engine::RectTransform* rect, engine::RectTransform* space);
    // `distance` in the view as a fraction of the scrollable length (axis 0: x, 1: y).
    static float NormalizeScrollDistance(engine::ScrollRect* scroll, int axis, float distance);
    // Six upper-case hex digits of the colour's red, green and blue, for colour tags.
    static std::string HexRgb(engine::Color color);
};

}  // namespace game
