#pragma once
// A scroll view: a content rectangle moved inside a viewport. The normalized
// position runs 0..1 on each axis (vertical: 0 bottom, 1 top).
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour, public IDragHandler, public IBeginDragHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: the scroll view's own rect
    bool horizontal = true;
    bool vertical = true;
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    float scrollSensitivity = 1;
    Event<Vector2> onValueChanged;

    RectTransform* viewRect() const;
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetVerticalNormalizedPosition(float v);
    void SetHorizontalNormalizedPosition(float v);
    // Content bounds in the view's local space.
    Rect ContentBoundsInView() const;
    void StopMovement() {}

    void Awake() override;
    void LateUpdate() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Notify();
    void SetNormalizedAlong(bool horizontal, float v);
    Vector2 lastNotified{-1, -1};
    Vector2 dragStartContent;
    Vector2 dragStartPointer;
};

}  // namespace engine
