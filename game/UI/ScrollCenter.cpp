/*
 * Decides when a selected list entry should be brought to the middle of its scroll view, then
 * leaves the movement to one shared smooth-scroll helper. The dropdown does it once after
 * starting, the element on each accepted selection.
 */
#include "engine/scene/GameObject.h"
#include "game/Input/InputManager.h"
#include "game/UI/ScrollCenterDropdown.h"
#include "game/UI/ScrollCenterElement.h"
#include "game/UI/UIExtensions.h"

namespace game {

engine::Routine ScrollCenterDropdown::ScrollToSelected() {
    // The list and its selection are read a frame later, not while the list is still being
    // started.
    co_await engine::NextFrame{};
    if (!_scrollRect || !_scrollRect->content) co_return;
    _selectables = _scrollRect->content->gameObject()->GetComponentsInChildren<engine::Selectable>();
    engine::EventSystem* es = engine::EventSystem::current();
    // With one entry or none there is nothing to scroll between.
    if (_selectables.size() <= 1 || !es || !es->currentSelectedGameObject()) co_return;
    engine::GameObject* sel = es->currentSelectedGameObject();
    if (!sel->GetComponent<engine::Selectable>()) co_return;
    UIExtensions::SmoothScrollToCenter(_scrollRect.Get(), sel->GetComponent<engine::RectTransform>(), 0.08f);
}

void ScrollCenterElement::OnSelect(engine::BaseEventData&) {
    // The flag is set while the pointer is over this entry, whichever control scheme is active.
    if (ignoreSelect) return;
    InputManager* im = InputManager::Instance();
    if (!im || !im->playerInput || im->playerInput->currentControlScheme() != "Gamepad") return;
    CenterScrollRect();
}

void ScrollCenterElement::CenterScrollRect() {
    // The search starts at the parent, so an entry without one simply does not scroll.
    auto* parent = transform()->parent();
    engine::ScrollRect* scroll = parent ? parent->gameObject()->GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (!scroll) return;
    UIExtensions::SmoothScrollToCenter(scroll, gameObject()->GetComponent<engine::RectTransform>(), 0.08f);
}

}  // namespace game
