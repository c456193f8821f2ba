#pragma once
// The interface event system: the current selection, pointer notifications
// (enter, exit, down, up, click, drag), select/deselect, submit, cancel and
// move. Every component on the target object that implements a handler
// interface gets the notification, so feedback behaviours sit beside the
// control they decorate.
//
// Input reaches it through PointerMove/PointerDown/PointerUp (screen pixels,
// y up), Move, Submit and Cancel, called by the input layer or by tests.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace engine {

class EventSystem;
class Selectable;

enum class MoveDirection { Left, Up, Right, Down, None };

struct BaseEventData {
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    int button = 0;
    int clickCount = 0;
    bool dragging = false;
    Handle<GameObject> pointerEnter;
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
};

struct AxisEventData : BaseEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

// Handler roles.
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect(BaseEventData& e) = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect(BaseEventData& e) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit(BaseEventData& e) = 0; };
struct ICancelHandler { virtual ~ICancelHandler() = default; virtual void OnCancel(BaseEventData& e) = 0; };
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual void OnMove(AxisEventData& e) = 0; };

namespace ExecuteEvents {
// Calls `fn` on every active, enabled component of `go` with the role H.
// Returns true when at least one handled it.
template <class H, class F>
bool Execute(GameObject* go, F fn) {
    if (!go || go->IsDestroyPending()) return false;
    std::vector<H*> targets;
    for (auto& c : go->Components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
        targets.push_back(h);
    }
    Handle<GameObject> alive(go);
    for (H* h : targets) {
        if (!alive) break;
        fn(*h);
    }
    return !targets.empty();
}
// The object itself or its nearest ancestor with a handler for H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->Components()) {
            auto* h = dynamic_cast<H*>(c.get());
            if (!h) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isActiveAndEnabled()) continue;
            return t->gameObject();
        }
    }
    return nullptr;
}
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}
}  // namespace ExecuteEvents

class EventSystem : public Behaviour {
public:
    // The first enabled event system.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected.Get(); }
    GameObject* firstSelectedGameObject = nullptr;
    bool alreadySelecting() const { return selecting; }
    // Deselects the old object, then selects the new one. Selecting during a
    // selection change is refused (as the toolkit does).
    void SetSelectedGameObject(GameObject* go);
    // Raised after every selection change (old, new).
    Event<GameObject*, GameObject*> selectionChanged;

    // Pointer input, screen pixels with y up.
    void PointerMove(Vector2 screen);
    void PointerDown(Vector2 screen, int button = 0);
    void PointerUp(Vector2 screen, int button = 0);
    void Click(Vector2 screen) { PointerMove(screen); PointerDown(screen); PointerUp(screen); }
    // The topmost graphic's object under the point, or null.
    GameObject* RaycastTop(Vector2 screen) const;
    bool IsPointerOverGameObject() const { return static_cast<bool>(hovered); }

    // Navigation input, sent to the selected object.
    void Move(MoveDirection dir);
    // While a move is being handled: its direction (a select it causes can
    // tell it came from navigation); None otherwise.
    MoveDirection currentMoveDirection() const { return moving; }
    void Submit();
    void Cancel();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Handle<GameObject> selected;
    Handle<GameObject> hovered;
    PointerEventData pointer;
    bool pressed = false;
    bool selecting = false;
    MoveDirection moving = MoveDirection::None;
};

}  // namespace engine
