/*
 * Declares controls and behaviours that adjust focus movement at different moments: the button
 * when a neighbour is asked for, the grid during layout, and the behaviours on selection or per
 * frame. References to controls are mostly handles, which are tested before use because menu
 * objects can disappear.
 */
#pragma once
// Gamepad and keyboard navigation helpers: per-direction overrides, a grid
// that wires its cells to each other, pointing back to the previous control,
// skipping a control that is not interactable, and reselecting something
// when navigation arrives while nothing usable is selected.
#include <map>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace game {

// Each direction is independent: one without a usable override keeps the base button's search.
class NavigationalButton : public engine::Button {
public:
    engine::Handle<engine::Selectable> selectOverrideOnUp, selectOverrideOnDown, selectOverrideOnLeft, selectOverrideOnRight;
    engine::Selectable* FindSelectableOnLeft() override;
    engine::Selectable* FindSelectableOnRight() override;
    engine::Selectable* FindSelectableOnUp() override;
    engine::Selectable* FindSelectableOnDown() override;
};

class NavigationalGridLayoutGroup : public engine::GridLayoutGroup {
public:
    bool setSelectableNavigation() const { return m_setSelectableNavigation; }
    // Marks the layout dirty on a real change only, since the links are rebuilt by a layout pass.
    // Switching it off stops further wiring but leaves links already written to the children.
    void SetSetSelectableNavigation(bool v) { if (v != m_setSelectableNavigation) { m_setSelectableNavigation = v; SetDirty(); } }
    engine::Selectable* navigationUp() const { return m_navigationUp.Get(); }
    engine::Selectable* navigationDown() const { return m_navigationDown.Get(); }
    engine::Selectable* navigationLeft() const { return m_navigationLeft.Get(); }
    engine::Selectable* navigationRight() const { return m_navigationRight.Get(); }
    // The four edge setters request a new layout even when given the same target; writing the
    // fields directly does not.
    void SetNavigationUp(engine::Selectable* s) { m_navigationUp = s; SetDirty(); }
    void SetNavigationDown(engine::Selectable* s) { m_navigationDown = s; SetDirty(); }
    void SetNavigationLeft(engine::Selectable* s) { m_navigationLeft = s; SetDirty(); }
    void SetNavigationRight(engine::Selectable* s) { m_navigationRight = s; SetDirty(); }

    bool m_setSelectableNavigation = false;
    // Where focus goes when it leaves the grid on that side; an unset one gives a null link.
    engine::Handle<engine::Selectable> m_navigationUp, m_navigationDown, m_navigationLeft, m_navigationRight;
    // Working table of one layout pass, from control to column (x) and row (y). Wire empties it,
    // so it is no lasting record of the grid.
    std::map<engine::Selectable*, engine::Vector2Int> childrenByGrid;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void OnCellPlaced(engine::RectTransform* child, int index, engine::Vector2Int gridPosition) override;

private:
    // Valid only between cell placement and the end of Wire, while the table is filled.
    engine::Selectable* Neighbour(int x, int y) const;
    void Wire();
};

// Needs a control on the same object; without one, OnSelect does nothing.
class SetExplicitToLast : public engine::Behaviour, public engine::ISelectHandler {
public:
    engine::Handle<engine::GameObject> lastSelected;
    engine::Handle<engine::Selectable> selectable;
    void Awake() override { selectable = GetComponent<engine::Selectable>(); }
    void LateUpdate() override;
    void OnSelect(engine::BaseEventData& e) override;
};

class SkipNonInteractable : public engine::Behaviour, public engine::ISelectHandler {
public:
    // May be assigned beforehand; Awake falls back to the control on the same object.
    engine::Handle<engine::Selectable> element;
    void Awake() override {
        if (!element) element = GetComponent<engine::Selectable>();
    }
    void OnSelect(engine::BaseEventData& e) override;
};

class ReselectLastSelectedOnInput : public engine::Behaviour {
public:
    // Not owned here; while null, Update does nothing.
    engine::InputAction* navigate = nullptr;
    void Update() override;
    // What one navigate press does (also called directly by tests).
    void OnNavigate();
};

}  // namespace game
