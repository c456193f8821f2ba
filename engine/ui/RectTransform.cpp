/*
 * Turns anchored interface rectangles into screen pixels and back. rect() takes its size from the
 * parent's rectangle, recursing through parentRect() up to a canvas or an element without a parent
 * rectangle, and PivotInParent() places the pivot inside that parent. LocalToScreen() climbs the
 * same chain, applying scale, turn and pivot offset at each level and the canvas factor once at
 * the top. Geometry() stores the same results in a RectGeometry linked to its parent's, so a
 * top-down walk avoids the repeated recursion. The two paths repeat the same arithmetic, so a
 * change to one belongs in the other too.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// An element's turn in its canvas plane, read from where its x axis points.
// An unturned element gives exactly (1, 0), so its sums stay bit for bit.
void PlaneTurn(const Transform* t, float& c, float& s) {
    // Set first, so that the early returns below report "no turn".
    c = 1;
    s = 0;
    if (!t || t->localRotation == Quaternion{}) return;
    Vector3 x = t->localRotation * Vector3{1, 0, 0};
    // A tilt out of the plane shortens the projected axis. Dividing by its length keeps the
    // direction only, so a tilt does not shrink the element.
    float len = std::sqrt(x.x * x.x + x.y * x.y);
    if (len < 1e-6f) return;  // turned edge-on: nothing sensible to draw
    c = x.x / len;
    s = x.y / len;
    // Quarter turns come out exact, so a turned image keeps its pixel edges.
    if (std::fabs(c) < 1e-6f) c = 0;
    if (std::fabs(s) < 1e-6f) s = 0;
}

// Counter-clockwise turn about the origin: (1, 0) with c = 0, s = 1 gives (0, 1). Passing -s turns
// back, which ScreenToLocal() relies on.
Vector2 Turn(Vector2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
}  // namespace

Vector2 RectTransform::anchoredPosition() const {
    Transform* t = transform();
    return t ? Vector2{t->localPosition.x, t->localPosition.y} : Vector2{};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    if (Transform* t = transform()) {
        t->localPosition.x = p.x;
        t->localPosition.y = p.y;
    }
}

Vector3 RectTransform::localScale() const { return transform() ? transform()->localScale : Vector3::one(); }
void RectTransform::SetLocalScale(Vector3 s) {
    if (transform()) transform()->localScale = s;
}

// Looks at the direct parent only. A parent object without a RectTransform ends the chain, and the
// element is then laid out against the canvas size from RootRect().
RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    if (!t || !t->parent()) return nullptr;
    return t->parent()->gameObject()->GetComponent<RectTransform>();
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

namespace {
// The size a root element stretches over: its canvas's size in canvas units.
Rect RootRect(const RectTransform& self) {
    Canvas* canvas = self.gameObject() ? self.gameObject()->GetComponentInParent<Canvas>() : nullptr;
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Keeps the divisions below from dividing by zero. With a factor of 2, a screen 1920 pixels
    // wide is 960 canvas units.
    if (scale <= 0) scale = 1;
    float w = static_cast<float>(Screen::width) / scale;
    float h = static_cast<float>(Screen::height) / scale;
    return Rect{0, 0, w, h};
}
}  // namespace

Rect RectTransform::rect() const {
    Rect parent;
    // Tested before the canvas cases, so a canvas nested under another rectangle is laid out like
    // an ordinary element.
    if (RectTransform* p = parentRect()) {
        parent = p->rect();
    } else if (Canvas* own = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
               own && own->renderMode == Canvas::RenderMode::WorldSpace) {
        // A world-space canvas is a rectangle of its own size.
        return Rect{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    } else if (gameObject() && gameObject()->GetComponent<Canvas>()) {
        // A root canvas is exactly the screen.
        Rect r = RootRect(*this);
        return Rect{-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
    } else {
        parent = RootRect(*this);
    }
    // The anchors claim a share of the parent and sizeDelta is added on top. With a parent 800
    // wide, anchors 0.25 and 0.75 and a sizeDelta of 20, the width is 400 + 20 = 420, and a pivot
    // of 0.5 puts the left edge at -210. When the anchors coincide, sizeDelta is the whole size.
    float w = parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return Rect{-pivot.x * w, -pivot.y * h, w, h};
}

Vector2 RectTransform::PivotInParent(Rect& parent) const {
    RectTransform* p = parentRect();
    parent = p ? p->rect() : RootRect(*this);
    Vector2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vector2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    // The reference point lies at the pivot's fraction of the way between the anchors. For a
    // parent from -400 to 400, anchors 0 and 1 and pivot 0.5 it is 0, so the anchored position is
    // then the offset from the parent's middle.
    Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    return ref + anchoredPosition();
}

Vector2 RectTransform::offsetMin() const {
    Rect r = rect();
    Rect parent;
    Vector2 pivotPos = PivotInParent(parent);
    Vector2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    // Pivot plus the rectangle's lower-left gives the corner in parent space. Stretched over a
    // parent from -400 to 400 with sizeDelta -20 and a centred pivot, the corner is at -390 and
    // the offset is 10; offsetMax() gives -10.
    return Vector2{pivotPos.x + r.x, pivotPos.y + r.y} - aMin;
}

Vector2 RectTransform::offsetMax() const {
    Rect r = rect();
    Rect parent;
    Vector2 pivotPos = PivotInParent(parent);
    Vector2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    return Vector2{pivotPos.x + r.xMax(), pivotPos.y + r.yMax()} - aMax;
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Measured before anything is written, because offsetMin() depends on both sizeDelta and the
    // position.
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    Vector2 ap = anchoredPosition();
    // Shifts the pivot just enough to hold the upper-right corner still. With d = 10 and pivot
    // 0.25 the width drops by 10 and the pivot moves 7.5: the left edge moves 10 and the right
    // edge 0.
    SetAnchoredPosition({ap.x + d.x * (1 - pivot.x), ap.y + d.y * (1 - pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    Vector2 ap = anchoredPosition();
    // The mirror case, holding the lower-left corner. With d = 10 and pivot 0.25 the width grows
    // by 10 and the pivot moves 2.5, which cancels the 2.5 gained on the left.
    SetAnchoredPosition({ap.x + d.x * pivot.x, ap.y + d.y * pivot.y});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* p = parentRect();
    Rect parent = p ? p->rect() : RootRect(*this);
    // Solves the size formula of rect() for sizeDelta: a size of 300 under a parent 800 wide with
    // anchors 0 and 1 needs -500. The position is left alone, so the element grows or shrinks
    // about its pivot.
    if (axis == 0) sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdgeTopLeft(int axis, float inset, float size) {
    // Read first so that the other axis keeps its position when both are written back at the end.
    Vector2 ap = anchoredPosition();
    if (axis == 0) {
        anchorMin.x = anchorMax.x = 0;
        sizeDelta.x = size;
        ap.x = inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = 1;
        sizeDelta.y = size;
        // Parent y points up while the inset runs down, hence the signs. An inset of 10 with size
        // 40 and pivot 0.5 puts the pivot 30 below the top edge, at -30.
        ap.y = -inset - size * (1 - pivot.y);
    }
    SetAnchoredPosition(ap);
}

// Multiplies the local scales up the parent chain, with the canvas factor entering once at the
// top. Turns play no part here; ScreenTurn() gives those separately.
Vector2 RectTransform::ScreenScale() const {
    Vector3 s = localScale();
    Vector2 out{s.x, s.y};
    if (RectTransform* p = parentRect()) {
        Vector2 ps = p->ScreenScale();
        return {out.x * ps.x, out.y * ps.y};
    }
    Canvas* canvas = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
    float f = canvas ? canvas->ScaleFactor() : 1.0f;
    if (gameObject() && gameObject()->GetComponent<Canvas>()) return {f, f};
    return {out.x * f, out.y * f};
}

Vector2 RectTransform::LocalToScreen(Vector2 local) const {
    Vector3 s = localScale();
    RectTransform* p = parentRect();
    if (Canvas* own = !p && gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
        own && own->renderMode == Canvas::RenderMode::WorldSpace) {
        // World-space canvas: its pivot sits on its world position's screen point.
        Vector2 at = Canvas::WorldToScreen(transform()->position(), own->worldCamera.Get());
        float f = own->ScaleFactor();
        return {at.x + local.x * s.x * f, at.y + local.y * s.y * f};
    }
    if (!p && gameObject() && gameObject()->GetComponent<Canvas>()) {
        // Root canvas: its lower-left corner is the screen origin.
        Rect r = rect();
        Canvas* canvas = gameObject()->GetComponent<Canvas>();
        float f = canvas->ScaleFactor();
        // Measuring from the lower-left corner cancels the pivot. With a canvas 960 wide, pivot
        // 0.5 and factor 2, local x = 0 gives (0 + 480) * 2 = 960 pixels. The canvas's own scale
        // and position are not used.
        return {(local.x - r.x) * f, (local.y - r.y) * f};
    }
    Rect parentR;
    Vector2 pivotPos = PivotInParent(parentR);
    // Scale comes first, then the turn, then the pivot offset. The first two act about the pivot,
    // so adding the offset earlier would swing the element around the parent's origin.
    Vector2 scaled{local.x * s.x, local.y * s.y};
    float c, sn;
    PlaneTurn(transform(), c, sn);
    if (c != 1 || sn != 0) scaled = Turn(scaled, c, sn);
    Vector2 inParent{pivotPos.x + scaled.x, pivotPos.y + scaled.y};
    // The result is now in the parent's own space, which is what the parent expects as input. The
    // canvas factor is left to the top of the chain, or it would be applied once per level.
    if (p) return p->LocalToScreen(inParent);
    Canvas* canvas = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
    float f = canvas ? canvas->ScaleFactor() : 1.0f;
    return {inParent.x * f, inParent.y * f};
}

// Undoes LocalToScreen() in reverse order: subtract the pivot's screen point, turn back, then
// divide by the scale. With the pivot at 500, scale 2 and no turn, screen x = 540 gives 20. An
// axis scaled to zero yields 0 instead of a division by zero.
Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    Vector2 origin = LocalToScreen({0, 0});
    Vector2 sc = ScreenScale();
    Vector2 d{screen.x - origin.x, screen.y - origin.y};
    if (float turn = ScreenTurn(); turn != 0) d = Turn(d, std::cos(turn), -std::sin(turn));
    return {sc.x != 0 ? d.x / sc.x : 0, sc.y != 0 ? d.y / sc.y : 0};
}

float RectTransform::ScreenTurn() const {
    float turn = 0;
    for (const RectTransform* r = this; r; r = r->parentRect()) {
        // A canvas is not turned in its own plane.
        if (!r->parentRect() && r->gameObject() && r->gameObject()->GetComponent<Canvas>()) break;
        float c, s;
        PlaneTurn(r->transform(), c, s);
        // Angles add up without being wrapped, so three nested quarter turns give 3π/2 and not
        // -π/2.
        if (c != 1 || s != 0) turn += std::atan2(s, c);
    }
    return turn;
}

// The corner order follows the element's own axes. Once it is turned or mirrored, corners[0] need
// not be the lowest or leftmost point on the screen.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    Vector2 a = LocalToScreen({r.xMin(), r.yMin()});
    Vector2 b = LocalToScreen({r.xMin(), r.yMax()});
    Vector2 c = LocalToScreen({r.xMax(), r.yMax()});
    Vector2 d = LocalToScreen({r.xMax(), r.yMin()});
    corners[0] = {a.x, a.y, 0};
    corners[1] = {b.x, b.y, 0};
    corners[2] = {c.x, c.y, 0};
    corners[3] = {d.x, d.y, 0};
}

Rect RectTransform::ScreenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Taking the extremes of all four corners covers turns and negative scales alike, so the width
    // and height never come out negative.
    float x0 = std::fmin(std::fmin(c[0].x, c[1].x), std::fmin(c[2].x, c[3].x));
    float x1 = std::fmax(std::fmax(c[0].x, c[1].x), std::fmax(c[2].x, c[3].x));
    float y0 = std::fmin(std::fmin(c[0].y, c[1].y), std::fmin(c[2].y, c[3].y));
    float y1 = std::fmax(std::fmax(c[0].y, c[1].y), std::fmax(c[2].y, c[3].y));
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The parent's rect, screenScale and turn must already be filled in, so parents go first. The
// result keeps the pointer, so the parent's geometry must stay alive and in place for as long as
// this one is used.
RectGeometry RectTransform::Geometry(const RectGeometry* parent) const {
    RectGeometry g;
    Vector3 s = localScale();
    g.scale = {s.x, s.y};
    // Same sums, in the same order, as rect() and PivotInParent(), so both routes round alike.
    auto inParent = [&](Rect pr) {
        float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
        float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
        g.rect = Rect{-pivot.x * w, -pivot.y * h, w, h};
        Vector2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
        Vector2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
        Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
        g.pivotPos = ref + anchoredPosition();
    };
    if (parent) {
        g.mode = RectGeometry::Mode::InParent;
        g.parent = parent;
        inParent(parent->rect);
        g.screenScale = {g.scale.x * parent->screenScale.x, g.scale.y * parent->screenScale.y};
        PlaneTurn(transform(), g.turnCos, g.turnSin);
        // Inherited, because an unturned child of a turned parent still needs all four corners in
        // ScreenRectOf().
        g.turned = parent->turned || g.turnCos != 1 || g.turnSin != 0;
        g.screenTurn = parent->screenTurn + (g.turnSin != 0 || g.turnCos != 1 ? std::atan2(g.turnSin, g.turnCos) : 0.0f);
        return g;
    }
    // The nearest canvas is this one or one above; every canvas scales by its root's factor.
    Canvas* canvas = gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
    float f = canvas ? canvas->ScaleFactor() : 1.0f;
    // Filled in only for the top of a chain; RectGeometry::LocalToScreen() reads it there after
    // climbing.
    g.canvasScale = f;
    Canvas* own = gameObject() ? gameObject()->GetComponent<Canvas>() : nullptr;
    g.screenScale = own ? Vector2{f, f} : Vector2{g.scale.x * f, g.scale.y * f};
    Rect root = RootRect(*this);
    if (own && own->renderMode == Canvas::RenderMode::WorldSpace) {
        g.mode = RectGeometry::Mode::WorldCanvas;
        g.rect = Rect{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
        g.origin = Canvas::WorldToScreen(transform()->position(), own->worldCamera.Get());
    } else if (own) {
        g.mode = RectGeometry::Mode::RootCanvas;
        g.rect = Rect{-pivot.x * root.width, -pivot.y * root.height, root.width, root.height};
    } else {
        g.mode = RectGeometry::Mode::Loose;
        inParent(root);
        PlaneTurn(transform(), g.turnCos, g.turnSin);
        g.turned = g.turnCos != 1 || g.turnSin != 0;
        g.screenTurn = g.turned ? std::atan2(g.turnSin, g.turnCos) : 0.0f;
    }
    return g;
}

Vector2 RectGeometry::LocalToScreen(Vector2 local) const {
    const RectGeometry* g = this;
    // The loop form of RectTransform::LocalToScreen(): each pass moves the point into the parent's
    // space, and the loop stops at the geometry that has no parent element.
    while (g->mode == Mode::InParent) {
        Vector2 v{local.x * g->scale.x, local.y * g->scale.y};
        if (g->turnCos != 1 || g->turnSin != 0) v = Turn(v, g->turnCos, g->turnSin);
        local = {g->pivotPos.x + v.x, g->pivotPos.y + v.y};
        g = g->parent;
    }
    const float f = g->canvasScale;
    switch (g->mode) {
        case Mode::WorldCanvas:
            return {g->origin.x + local.x * g->scale.x * f, g->origin.y + local.y * g->scale.y * f};
        case Mode::RootCanvas:
            return {(local.x - g->rect.x) * f, (local.y - g->rect.y) * f};
        default: {
            Vector2 v{local.x * g->scale.x, local.y * g->scale.y};
            if (g->turnCos != 1 || g->turnSin != 0) v = Turn(v, g->turnCos, g->turnSin);
            Vector2 inParent{g->pivotPos.x + v.x, g->pivotPos.y + v.y};
            return {inParent.x * f, inParent.y * f};
        }
    }
}

Rect RectGeometry::ScreenRectOf(Rect local) const {
    // Without a turn the edges stay parallel to the screen axes, so two opposite corners are
    // enough. A negative scale can swap them, hence the minimum and maximum.
    Vector2 a = LocalToScreen({local.xMin(), local.yMin()});
    Vector2 c = LocalToScreen({local.xMax(), local.yMax()});
    float x0 = std::fmin(a.x, c.x), x1 = std::fmax(a.x, c.x);
    float y0 = std::fmin(a.y, c.y), y1 = std::fmax(a.y, c.y);
    if (turned) {
        // Turned: the other two corners may reach further.
        for (Vector2 p : {LocalToScreen({local.xMin(), local.yMax()}), LocalToScreen({local.xMax(), local.yMin()})}) {
            x0 = std::fmin(x0, p.x);
            x1 = std::fmax(x1, p.x);
            y0 = std::fmin(y0, p.y);
            y1 = std::fmax(y1, p.y);
        }
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::LayoutPosition() const {
    RectTransform* p = parentRect();
    Rect parent = p ? p->rect() : RootRect(*this);
    Rect parentR;
    Vector2 pivotPos = PivotInParent(parentR);
    Rect r = rect();
    float left = pivotPos.x + r.x - parent.x;
    // Flips y by measuring down from the parent's top. With the parent's top at 300, the pivot at
    // 270 and 20 units above the pivot, the result is 300 - 290 = 10. The element's local scale
    // and turn do not enter.
    float top = parent.yMax() - (pivotPos.y + r.yMax());
    return {left, top};
}

}  // namespace engine
