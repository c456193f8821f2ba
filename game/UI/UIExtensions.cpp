/*
 * Turns distances between interface elements into scroll positions, and colours into hex text.
 * SmoothScrollToCenter measures the target in the view's local space through TransformBoundsTo,
 * has NormalizeScrollDistance turn the gap into a fraction of the scroll range, and tweens there.
 * HexRgb stands apart, and nothing is kept between calls.
 */
#include "game/UI/UIExtensions.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/ui/UITweens.h"

namespace game {

engine::Bounds UIExtensions::TransformBoundsTo(engine::RectTransform* rect, engine::RectTransform* space) {
    if (!rect || !space) return {};
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    engine::Vector2 first = space->ScreenToLocal({corners[0].x, corners[0].y});
    // Starts on the first corner, since bounds grown from a default would take in the origin too.
    engine::Bounds b({first.x, first.y, 0}, {0, 0, 0});
    for (int i = 1; i < 4; ++i) {
        engine::Vector2 p = space->ScreenToLocal({corners[i].x, corners[i].y});
        b.Encapsulate({p.x, p.y, 0});
    }
    return b;
}

float UIExtensions::NormalizeScrollDistance(engine::ScrollRect* scroll, int axis, float distance) {
    if (!scroll) return 0;
    engine::RectTransform* view = scroll->viewRect();
    if (!view) return 0;
    engine::Rect vr = view->rect();
    // Measured in the view's space, so that content and view sizes share one unit.
    engine::Bounds content = scroll->content ? TransformBoundsTo(scroll->content.Get(), view) : engine::Bounds{};
    float contentSize = axis == 0 ? content.size().x : content.size().y;
    float viewSize = axis == 0 ? vr.width : vr.height;
    float scrollable = contentSize - viewSize;
    // Content that fits in the view cannot scroll.
    if (scrollable == 0) return 0;
    return distance / scrollable;
}

void UIExtensions::SmoothScrollToCenter(engine::ScrollRect* scroll, engine::RectTransform* target, float duration) {
    if (!scroll || !target) return;
    engine::RectTransform* view = scroll->viewRect();
    if (!view) return;
    engine::Bounds b = TransformBoundsTo(target, view);
    engine::Rect vr = view->rect();
    // A target with a lower y than the middle gives a positive offset, and so a lower position.
    // With 1000 units of content in a view of 400, a target 150 under the middle gives 150 / 600 =
    // 0.25, and position 1 goes to 0.75.
    float offset = (vr.y + vr.height / 2) - b.center.y;
    float fraction = NormalizeScrollDistance(scroll, 1, offset);
    engine::Vector2 current = scroll->normalizedPosition();
    float goal = engine::Mathf::Clamp(current.y - fraction, 0.0f, 1.0f);
    // An earlier scroll still running would pull against the new one.
    engine::Tweens::Kill(scroll);
    engine::UITweens::NormalizedPos(scroll, {current.x, goal}, duration).SetEase(engine::Ease::OutQuad).SetRealtime(true);
}

}  // namespace game

namespace game {

std::string UIExtensions::HexRgb(engine::Color color) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {color.r, color.g, color.b}) {
        // Clamping keeps both digit lookups inside the table. A channel of 0.5 becomes 128 and is
        // written 80.
        float clamped = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
        int byte = static_cast<int>(clamped * 255.0f + 0.5f);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

}  // namespace game
