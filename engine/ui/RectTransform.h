#pragma once
// The layout rectangle of an interface element, a component beside the
// object's Transform. Canvas space is in canvas units with y up; the canvas
// maps it to screen pixels through its scale factor.
//
// The anchored position is the Transform's local position (x, y): the pivot's
// offset from the anchor reference point in the parent rectangle. So a tween
// or slide of localPosition and one of anchoredPosition move the same thing.
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// An element's rectangle and its way to the screen, worked out from its
// parent element's: the draw list walks each canvas top-down and so works
// out every rectangle once a frame, not once per corner. Gives exactly what
// RectTransform's own functions give.
struct RectGeometry {
    enum class Mode { InParent, Loose, RootCanvas, WorldCanvas };
    Mode mode = Mode::Loose;
    const RectGeometry* parent = nullptr;  // InParent: the parent element's
    Rect rect;
    Vector2 pivotPos;       // InParent, Loose: the pivot in the parent's space
    Vector2 scale{1, 1};    // local scale
    Vector2 origin;         // WorldCanvas: the pivot's screen point
    float canvasScale = 1;  // all but InParent
    Vector2 screenScale;
    // InParent, Loose: the turn in the canvas plane about the pivot.
    float turnCos = 1, turnSin = 0;
    bool turned = false;     // this element or one above is turned
    float screenTurn = 0;    // radians, counter-clockwise on the screen
    Vector2 LocalToScreen(Vector2 local) const;
    Rect ScreenRect() const { return ScreenRectOf(rect); }
    // Axis-aligned screen rectangle of a rectangle in this element's space.
    Rect ScreenRectOf(Rect local) const;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector3 localScale() const;
    void SetLocalScale(Vector3 s);

    // The rectangle in this element's own space (pivot at 0,0).
    Rect rect() const;
    // offsetMin/offsetMax: the lower-left and upper-right corner offsets from
    // their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors the element to the parent's top-left and sizes it along an axis
    // (0 = horizontal, 1 = vertical); `inset` runs from the top-left corner
    // with y growing downward, as layout groups place their children.
    void SetInsetAndSizeFromParentEdgeTopLeft(int axis, float inset, float size);

    RectTransform* parentRect() const;
    // The four corners in screen pixels (y up), lower-left first, clockwise.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Axis-aligned screen rectangle (y up): the bounds of the turned corners.
    Rect ScreenRect() const;
    // The element's turn on the screen, its own and its parents' (radians,
    // counter-clockwise).
    float ScreenTurn() const;
    // Converts a screen point (y up) into this element's local space.
    Vector2 ScreenToLocal(Vector2 screen) const;
    Vector2 LocalToScreen(Vector2 local) const;
    // Scale from this element's local units to screen pixels.
    Vector2 ScreenScale() const;
    // The position of the element's top-left corner inside its parent's
    // rectangle, measured from the parent's top-left with y down.
    Vector2 LayoutPosition() const;

    // `parent`: the geometry of parentRect(), null when there is none.
    RectGeometry Geometry(const RectGeometry* parent) const;

    static RectTransform* Of(GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }
    // Adds a RectTransform (if missing) and returns it.
    static RectTransform* Ensure(GameObject* go);

private:
    // Pivot position in the parent's local space, and the parent's rect.
    Vector2 PivotInParent(Rect& parentRect) const;
};

}  // namespace engine
