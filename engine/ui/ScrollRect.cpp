/*
 * Slides a content rectangle behind a view and reports its place as a normalized position. Drags
 * and the normalized setters write only the content's anchored position; the normalized value is
 * measured afresh from both rectangles. Each of these paths ends in Notify(), which updates the
 * scrollbars and raises onValueChanged only when the value differs from the last one reported.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Mathf.h"
#include "engine/ui/Selectable.h"

namespace engine {

void ScrollRect::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.Get();
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ContentBoundsInView() const {
    RectTransform* view = viewRect();
    if (!content || !view) return {};
    Vector3 c[4];
    // Going through screen pixels brings the content into the view's units, whatever scales lie
    // between them.
    content->GetWorldCorners(c);
    Vector2 a = view->ScreenToLocal({c[0].x, c[0].y});
    Vector2 b = view->ScreenToLocal({c[2].x, c[2].y});
    float x0 = std::fmin(a.x, b.x), y0 = std::fmin(a.y, b.y);
    return Rect{x0, y0, std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* view = viewRect();
    if (!content || !view) return {0, 0};
    Rect vb = view->rect();
    Rect cb = ContentBoundsInView();
    Vector2 out;
    float hx = cb.width - vb.width;
    // With a view from x = -100, 200 wide, and content from -200, 500 wide, 300 units are hidden
    // and the position is 100 / 300, about 0.33. Content that fits has nothing to divide by, so it
    // reports just 0 or 1.
    out.x = hx > 0 ? (vb.x - cb.x) / hx : (vb.x > cb.x ? 1.0f : 0.0f);
    float hy = cb.height - vb.height;
    out.y = hy > 0 ? (vb.y - cb.y) / hy : (vb.y > cb.y ? 1.0f : 0.0f);
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(false, v); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(true, v); }

// Moves the content along one axis so that v of its hidden part lies before the view.
void ScrollRect::SetNormalizedAlong(bool horizontal, float v) {
    RectTransform* view = viewRect();
    if (!content || !view) return;
    Rect vb = view->rect();
    Rect cb = ContentBoundsInView();
    float hidden = horizontal ? cb.width - vb.width : cb.height - vb.height;
    // Continuing those numbers, v = 0.5 asks for a left edge at -100 - 150 = -250, a move of -50.
    float target = (horizontal ? vb.x : vb.y) - v * hidden;  // content's left or bottom edge in view space
    float delta = target - (horizontal ? cb.x : cb.y);
    Vector2 ap = content->anchoredPosition();
    Vector2 sc = view->ScreenScale(), cs = content->parentRect() ? content->parentRect()->ScreenScale() : sc;
    float viewScale = horizontal ? sc.x : sc.y, contentScale = horizontal ? cs.x : cs.y;
    // The move is in view units but the anchored position is in units of the content's parent.
    // With scales of 2 and 4, a move of 10 becomes 5.
    float k = contentScale != 0 ? viewScale / contentScale : 1.0f;
    (horizontal ? ap.x : ap.y) += delta * k;
    content->SetAnchoredPosition(ap);
    Notify();
}

void ScrollRect::Notify() {
    Vector2 p = normalizedPosition();
    if (p == lastNotified) return;
    // Stored before the event, so a listener that calls back in with the position unchanged
    // returns above.
    lastNotified = p;
    if (verticalScrollbar) verticalScrollbar->SetValueWithoutNotify(p.y);
    if (horizontalScrollbar) horizontalScrollbar->SetValueWithoutNotify(p.x);
    onValueChanged.Invoke(p);
}

void ScrollRect::LateUpdate() {
    // Content moved by other code (a layout, a tween) still reports a change.
    Notify();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (content) dragStartContent = content->anchoredPosition();
    dragStartPointer = e.position;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    Vector2 sc = content->parentRect() ? content->parentRect()->ScreenScale() : Vector2{1, 1};
    // Measured from the start of the drag rather than the last event, so rounding does not build
    // up. Dividing by the scale turns pixels into parent units: 30 pixels at scale 2 move the
    // content 15.
    Vector2 d = e.position - dragStartPointer;
    Vector2 p = dragStartContent;
    if (horizontal && sc.x != 0) p.x += d.x / sc.x;
    if (vertical && sc.y != 0) p.y += d.y / sc.y;
    content->SetAnchoredPosition(p);
    Notify();
}

}  // namespace engine
