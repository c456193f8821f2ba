/*
 * Steers which control gets the focus when the player moves through menus. Buttons try a
 * per-direction override before the base search. The grid fills childrenByGrid as its cells are
 * placed during the vertical layout pass, then Wire turns that table into explicit links and
 * empties it. The three behaviours below work on the event system's current selection instead: one
 * points its links back at the previous control, one moves on from a control that can't be used,
 * and one finds a new selection when there is none to navigate from.
 */
#include "game/UI/Navigation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Misc/FunctionUtility.h"

namespace game {

// ---------------------------------------------------------------- NavigationalButton

namespace {
// Null means no usable override, which sends the caller to the base search. A destroyed or
// switched-off override therefore falls back instead of blocking that direction.
engine::Selectable* Override(const engine::Handle<engine::Selectable>& o) {
    // The override's own flag counts, whatever its parents say.
    return o && o->gameObject()->activeSelf() ? o.Get() : nullptr;
}
}  // namespace

engine::Selectable* NavigationalButton::FindSelectableOnLeft() {
    if (auto* o = Override(selectOverrideOnLeft)) return o;
    return Button::FindSelectableOnLeft();
}
engine::Selectable* NavigationalButton::FindSelectableOnRight() {
    if (auto* o = Override(selectOverrideOnRight)) return o;
    return Button::FindSelectableOnRight();
}
engine::Selectable* NavigationalButton::FindSelectableOnUp() {
    if (auto* o = Override(selectOverrideOnUp)) return o;
    return Button::FindSelectableOnUp();
}
engine::Selectable* NavigationalButton::FindSelectableOnDown() {
    if (auto* o = Override(selectOverrideOnDown)) return o;
    return Button::FindSelectableOnDown();
}

// ---------------------------------------------------------------- NavigationalGridLayoutGroup

namespace {
engine::Selectable* SelectableIn(engine::RectTransform* child) {
    return child->gameObject()->GetComponentInChildren<engine::Selectable>(true);
}
}  // namespace

void NavigationalGridLayoutGroup::SetLayoutHorizontal() { GridLayoutGroup::SetLayoutHorizontal(); }

// The order matters: the table is emptied first, so cells from an earlier pass can't linger, then
// the base pass places the cells, and Wire needs those positions complete because a cell links to
// ones placed after it.
void NavigationalGridLayoutGroup::SetLayoutVertical() {
    if (m_setSelectableNavigation) childrenByGrid.clear();
    GridLayoutGroup::SetLayoutVertical();
    Wire();
}

// Records where a child landed, keyed by its control, so that Wire can look the position up again.
void NavigationalGridLayoutGroup::OnCellPlaced(engine::RectTransform* child, int, engine::Vector2Int pos) {
    if (!m_setSelectableNavigation) return;
    engine::Selectable* s = SelectableIn(child);
    if (!s) {
        engine::Log::Error("Grid has selectable navigation on, but this child has no selectable control: " + FunctionUtility::GetPath(child->transform()));
        return;
    }
    childrenByGrid[s] = pos;
}

// Resolves a position to a cell or to one of the four edge targets. With five children in rows of
// three, (2,1) is empty but column 2 exists, so the down target is returned; (3,0) has no column
// at all and gives the right target. A step right into the gap of a short last row also takes the
// down target.
engine::Selectable* NavigationalGridLayoutGroup::Neighbour(int x, int y) const {
    if (x < 0) return m_navigationLeft.Get();
    if (y < 0) return m_navigationUp.Get();
    bool columnExists = false;
    for (const auto& [sel, p] : childrenByGrid) {
        if (p.x == x && p.y == y) return sel;
        if (p.x == x) columnExists = true;
    }
    // Reached when no cell matched, so the edge is chosen by whether the column occurs in some
    // other row.
    if (columnExists) return m_navigationDown.Get();
    return m_navigationRight.Get();
}

void NavigationalGridLayoutGroup::Wire() {
    if (!m_setSelectableNavigation) return;
    for (engine::RectTransform* child : children) {
        engine::Selectable* s = SelectableIn(child);
        if (!s) {
            engine::Log::Error("Grid navigation wiring found no selectable control on: " + FunctionUtility::GetPath(child->transform()));
            continue;
        }
        // A control missing from the table is logged and left with its old links; the remaining
        // children are still wired.
        auto it = childrenByGrid.find(s);
        if (it == childrenByGrid.end()) {
            engine::Log::Error("Grid navigation table misses the control of: " + FunctionUtility::GetPath(child->transform()));
            continue;
        }
        engine::Vector2Int p = it->second;
        // Edits a copy and writes it back, so navigation settings not touched here survive.
        engine::Navigation nav = s->navigation;
        nav.mode = engine::Navigation::Mode::Explicit;
        nav.selectOnUp = Neighbour(p.x, p.y - 1);
        nav.selectOnDown = Neighbour(p.x, p.y + 1);
        nav.selectOnLeft = Neighbour(p.x - 1, p.y);
        nav.selectOnRight = Neighbour(p.x + 1, p.y);
        s->navigation = nav;
    }
    // The keys are raw pointers, so they are dropped before a child could be destroyed between
    // layout passes.
    childrenByGrid.clear();
}

// ---------------------------------------------------------------- SetExplicitToLast

void SetExplicitToLast::LateUpdate() {
    // An empty selection doesn't overwrite the memory, so the last real one is kept. Since this
    // runs late in the frame, a select event handled earlier still sees the previous control.
    if (auto* es = engine::EventSystem::current())
        if (auto* go = es->currentSelectedGameObject()) lastSelected = go;
}

void SetExplicitToLast::OnSelect(engine::BaseEventData&) {
    if (!selectable || !lastSelected) return;
    auto* last = lastSelected->GetComponent<engine::Selectable>();
    if (!last || !last->IsInteractable()) return;
    // All four directions lead back to the previous control; the navigation mode stays as
    // configured.
    engine::Navigation nav = selectable->navigation;
    nav.selectOnUp = last;
    nav.selectOnDown = last;
    nav.selectOnLeft = last;
    nav.selectOnRight = last;
    selectable->navigation = nav;
}

// ---------------------------------------------------------------- SkipNonInteractable

void SkipNonInteractable::OnSelect(engine::BaseEventData& e) {
    if (!element || element->IsInteractable() || !e.eventSystem) return;
    engine::MoveDirection dir = e.eventSystem->currentMoveDirection();
    engine::Selectable* next = nullptr;
    // Just vertical moves are passed on. For other directions next stays null and the selection
    // rests here.
    if (dir == engine::MoveDirection::Down) next = element->navigation.selectOnDown.Get();
    else if (dir == engine::MoveDirection::Up) next = element->navigation.selectOnUp.Get();
    if (!next) return;
    // A handle rather than the raw pointer, because the target may be destroyed before the delayed
    // action runs.
    engine::Handle<engine::Selectable> target(next);
    // Waits about one frame, so the selection isn't changed inside the select event still being
    // handled.
    FunctionUtility::ActionAfterTime(this, engine::Time::deltaTime, [target] {
        engine::EventSystem* es = engine::EventSystem::current();
        if (!es || !target) return;
        es->SetSelectedGameObject(nullptr);
        es->SetSelectedGameObject(target->gameObject());
    });
}

// ---------------------------------------------------------------- ReselectLastSelectedOnInput

void ReselectLastSelectedOnInput::Update() {
    if (navigate && navigate->WasPressedThisFrame()) OnNavigate();
}

// Keeps a usable selection as it is; otherwise selects the usable control with the lowest instance
// ID, not the one that was selected before.
void ReselectLastSelectedOnInput::OnNavigate() {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return;
    if (engine::GameObject* cur = es->currentSelectedGameObject()) {
        auto* s = cur->GetComponent<engine::Selectable>();
        // A selection without a control counts as nothing usable.
        if (cur->activeInHierarchy() && s && s->IsInteractable()) return;
    }
    auto all = engine::World::Get().FindObjectsOfType<engine::Selectable>();
    // Sorting makes the choice independent of the order in which the world returns its objects.
    std::sort(all.begin(), all.end(), [](engine::Selectable* a, engine::Selectable* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    for (auto* s : all) {
        if (!s->IsInteractable() || !s->isActiveAndEnabled()) continue;
        es->SetSelectedGameObject(s->gameObject());
        engine::Log::Info("reselect");
        return;
    }
}

}  // namespace game
