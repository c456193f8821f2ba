/*
 * Turns pointer, navigation and submit input into handler calls on scene objects, and tracks which
 * object is selected, hovered, pressed or dragged. PointerMove finds the topmost graphic and
 * updates the hovered object; PointerDown and PointerUp build on that result, calling PointerMove
 * first when the position has changed. A press records its press and drag targets in the shared
 * pointer data, later moves may turn it into a drag, and the release ends it. Move, Submit and
 * Cancel go to the selected object alone and do not climb to its ancestors.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/StaticReset.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Hierarchy draw order: depth-first, children after their parent, later
// siblings above earlier ones.
void DrawOrder(Transform* t, std::vector<Graphic*>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (auto* g : t->gameObject()->GetComponents<Graphic>()) out.push_back(g);
    for (Transform* c : t->children()) DrawOrder(c, out);
}

bool IsAncestorOrSelf(GameObject* a, GameObject* b) {
    for (Transform* t = b ? b->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}
}  // namespace

QUELMIRE_STATIC_RESET(EventSystems) { Systems().clear(); }

EventSystem* EventSystem::current() {
    // List order is the order of enabling, so an earlier system that is switched off and on again
    // goes behind the others.
    for (auto* s : Systems())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (firstSelectedGameObject && !selected) SetSelectedGameObject(firstSelectedGameObject);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Handlers run below while this flag is set, so a nested call from OnSelect or OnDeselect
    // returns here without effect.
    if (selecting) return;
    GameObject* old = selected.Get();
    if (old == go) return;
    selecting = true;
    BaseEventData data;
    data.eventSystem = this;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Swapped between the two notifications: OnDeselect handlers still see the old object as
    // current, OnSelect handlers see the new one.
    selected.Reset(go);
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    // Cleared before the event is raised, so selectionChanged listeners may select something else.
    selecting = false;
    selectionChanged.Invoke(old, go);
}

GameObject* EventSystem::RaycastTop(Vector2 screen) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::EnabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Canvases and graphics are visited back to front, so the last hit overwrites earlier ones and
    // is the topmost. Nested canvases are covered by their root's walk, and their own sortingOrder
    // plays no part.
    GameObject* hit = nullptr;
    for (Canvas* c : roots) {
        std::vector<Graphic*> order;
        DrawOrder(c->transform(), order);
        for (Graphic* g : order)
            if (g->Raycast(screen)) hit = g->gameObject();
    }
    return hit;
}

void EventSystem::PointerMove(Vector2 screen) {
    pointer.eventSystem = this;
    pointer.delta = screen - pointer.position;
    pointer.position = screen;
    GameObject* now = RaycastTop(screen);
    GameObject* before = hovered.Get();
    if (now != before) {
        // Exit the old chain up to the common ancestor, then enter the new one.
        for (Transform* t = before ? before->transform() : nullptr; t; t = t->parent()) {
            // Moving from A/B/C to A/D exits C and then B, stops at the shared A, and later enters
            // only D. With nothing under the pointer the whole old chain is exited.
            if (now && IsAncestorOrSelf(t->gameObject(), now)) break;
            ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), [&](IPointerExitHandler& h) { h.OnPointerExit(pointer); });
        }
        std::vector<GameObject*> enter;
        for (Transform* t = now ? now->transform() : nullptr; t; t = t->parent()) {
            if (before && IsAncestorOrSelf(t->gameObject(), before)) break;
            enter.push_back(t->gameObject());
        }
        // Updated after the exits and before the enters, so enter handlers that query the system
        // see the new hovered object.
        hovered.Reset(now);
        pointer.pointerEnter.Reset(now);
        // The chain was collected from the inside out; reversing it lets parents enter before
        // their children.
        for (auto it = enter.rbegin(); it != enter.rend(); ++it)
            ExecuteEvents::Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer); });
    }
    if (pressed && pointer.pointerDrag) {
        GameObject* d = pointer.pointerDrag.Get();
        // The squared distance avoids a root: the pointer must travel more than 10 pixels from the
        // press. An offset of (6, 8) gives exactly 100 and is no drag yet; (6, 9) gives 117 and
        // starts one, with the first OnDrag following in the same call.
        if (!pointer.dragging && (screen - pointer.pressPosition).sqrMagnitude() > 100.0f) {
            pointer.dragging = true;
            ExecuteEvents::Execute<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
        }
        if (pointer.dragging) ExecuteEvents::Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(pointer); });
    }
}

void EventSystem::PointerDown(Vector2 screen, int button) {
    // Also looks again when nothing is hovered, since a graphic may have appeared under a pointer
    // that did not move.
    if (screen.x != pointer.position.x || screen.y != pointer.position.y || !hovered) PointerMove(screen);
    pointer.button = button;
    pointer.pressPosition = screen;
    pointer.dragging = false;
    pressed = true;
    GameObject* hit = hovered.Get();
    GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
    // A press that lands on nothing clickable clears the selection.
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Without a down handler the click handler becomes the press target, so PointerUp can still
    // match it and send the click.
    if (!target) target = click;
    if (!target && selected) SetSelectedGameObject(nullptr);
    pointer.pointerPress.Reset(target);
    // Looked up separately from the press target, so pressing a button inside a draggable parent
    // can still drag the parent.
    pointer.pointerDrag.Reset(ExecuteEvents::GetEventHandler<IDragHandler>(hit));
}

void EventSystem::PointerUp(Vector2 screen, int button) {
    // Runs while pressed is still true, so the last stretch of movement can still start or
    // continue a drag, which then rules out the click.
    if (screen.x != pointer.position.x || screen.y != pointer.position.y) PointerMove(screen);
    pointer.button = button;
    pressed = false;
    GameObject* press = pointer.pointerPress.Get();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hovered.Get());
    // A click needs the release to resolve to the same object as the press, with no drag in
    // between.
    if (press && clickHandler == press && !pointer.dragging) {
        ++pointer.clickCount;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
    }
    if (pointer.dragging && pointer.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(pointer.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
    // The drag state is cleared last because the up, click and end-drag handlers receive this same
    // pointer data.
    pointer.dragging = false;
    pointer.pointerPress.Reset();
    pointer.pointerDrag.Reset();
}

void EventSystem::Move(MoveDirection dir) {
    AxisEventData data;
    data.eventSystem = this;
    data.moveDir = dir;
    switch (dir) {
        case MoveDirection::Left: data.moveVector = {-1, 0}; break;
        case MoveDirection::Right: data.moveVector = {1, 0}; break;
        case MoveDirection::Up: data.moveVector = {0, 1}; break;
        case MoveDirection::Down: data.moveVector = {0, -1}; break;
        case MoveDirection::None: break;
    }
    moving = dir;
    if (GameObject* go = selected.Get())
        ExecuteEvents::Execute<IMoveHandler>(go, [&](IMoveHandler& h) { h.OnMove(data); });
    // Reset once the handlers return, so a later selection by pointer is not taken for navigation.
    moving = MoveDirection::None;
}

void EventSystem::Submit() {
    BaseEventData data;
    data.eventSystem = this;
    if (GameObject* go = selected.Get())
        ExecuteEvents::Execute<ISubmitHandler>(go, [&](ISubmitHandler& h) { h.OnSubmit(data); });
}

void EventSystem::Cancel() {
    BaseEventData data;
    data.eventSystem = this;
    if (GameObject* go = selected.Get())
        ExecuteEvents::Execute<ICancelHandler>(go, [&](ICancelHandler& h) { h.OnCancel(data); });
}

}  // namespace engine
