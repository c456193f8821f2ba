/*
 * Runs the interactive controls: shared state, tint and directional navigation, with buttons,
 * toggles, sliders, scrollbars, dropdowns and text fields built on top. Enabled controls sit in
 * one shared list, which FindSelectable() searches for a neighbour. Pointer and selection handlers
 * set flags, and ApplyState() turns them into a tint. Value setters pass through a Set() that
 * cleans the value, stores it, refreshes the visuals and then raises the event if asked. Sliders,
 * scrollbars and open dropdowns use moves to change their value or highlight, and otherwise leave
 * them to Selectable::OnMove().
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Created on first use, so it does not depend on the order in which statics are initialised. It
// holds plain pointers, which is why OnDisable() has to take each control out again.
std::vector<Selectable*>& Registry() {
    static std::vector<Selectable*> list;
    return list;
}

// Value controls refresh their visuals on every set but only report a real change.
template <typename T, typename Refresh, typename Changed>
void StoreValue(T& current, T v, bool notify, Refresh refresh, Changed& onValueChanged) {
    // Stores first, refreshes second and notifies last, so a listener finds the new value and
    // matching visuals already in place.
    const bool changed = !(v == current);
    if (changed) current = v;
    refresh();
    if (changed && notify) onValueChanged.Invoke(current);
}

// Where a screen point falls along a rect's axis, 0 at its start; unclamped.
float AxisFraction(const Rect& r, Vector2 screen, bool horizontal) {
    // For a rect starting at 100 and 200 wide, x = 150 gives 0.25 and x = 350 gives 1.25. A rect
    // without extent gives 0 instead of dividing by zero.
    if (horizontal) return r.width > 0 ? (screen.x - r.x) / r.width : 0;
    return r.height > 0 ? (screen.y - r.y) / r.height : 0;
}
}  // namespace

QUELMIRE_STATIC_RESET(Selectables) { Registry().clear(); }

Navigation Navigation::Explicit(Selectable* up, Selectable* down, Selectable* left, Selectable* right, bool wrap) {
    Navigation n;
    n.mode = Mode::Explicit;
    n.wrapAround = wrap;
    n.selectOnUp = up;
    n.selectOnDown = down;
    n.selectOnLeft = left;
    n.selectOnRight = right;
    return n;
}

// Hands out the live list, not a copy. Enabling or disabling a control while looping over it
// invalidates the loop's iterators.
const std::vector<Selectable*>& Selectable::allSelectables() { return Registry(); }

void Selectable::Awake() {
    RectTransform::Ensure(gameObject());
    // A graphic that is already assigned wins; otherwise the one on the same object is tinted.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    auto& r = Registry();
    // Keeps each control in the list at most once, so it is scored once per search.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    ApplyState();
}

void Selectable::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Dropped here so that a control switched off in the middle of a press does not come back
    // looking pressed.
    hovering = pressing = false;
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectiveInteractable(gameObject()); }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) {
        pressing = false;
        // Gives up the selection if this control holds it, so that moves and submits do not keep
        // going to a disabled control.
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    ApplyState();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: a control that is selected, hovered and pressed shows as pressed,
    // and a selected one shows as selected even under the pointer.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (hasSelection) return SelectionState::Selected;
    if (hovering) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// Recomputes the tint from the current flags. The handlers call it after changing a flag, and a
// new handler has to do the same or the old colour stays.
void Selectable::ApplyState() {
    if (transition != Transition::ColorTint || !targetGraphic) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    targetGraphic->tintColor = c * colors.colorMultiplier;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Does nothing while a selection change is already under way, so a handler running inside that
    // change cannot start another.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

// Scores the other enabled controls by how near and how straight ahead they lie, and returns the
// best one, or null when nothing lies that way.
Selectable* Selectable::FindSelectable(Vector2 dir) {
    dir = dir.normalized();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return nullptr;
    Rect r = rt->ScreenRect();
    Vector2 center = r.center();
    // Start from the edge facing the direction.
    Vector2 from{center.x + dir.x * r.width * 0.5f, center.y + dir.y * r.height * 0.5f};
    float best = -std::numeric_limits<float>::infinity();
    Selectable* bestSel = nullptr;
    for (Selectable* s : Registry()) {
        if (s == this || !s->IsInteractable() || !s->isActiveAndEnabled() || s->navigation.mode == Navigation::Mode::None) continue;
        auto* ort = s->GetComponent<RectTransform>();
        if (!ort) continue;
        Vector2 to = ort->ScreenRect().center() - from;
        float dot = Vector2::Dot(dir, to);
        // Zero or less means beside or behind the starting edge. A positive value also means `to`
        // has a length, so the division below has a divisor.
        if (dot <= 0) continue;
        // This equals the cosine of the angle divided by the distance. Heading right, a centre at
        // (100, 0) scores 0.01 and one at (200, 0) scores 0.005, while (50, 50) scores 50 / 5000 =
        // 0.01: nearer but off to the side. On a tie the control earlier in the list wins.
        float score = dot / to.sqrMagnitude();
        if (score > best) {
            best = score;
            bestSel = s;
        }
    }
    return bestSel;
}

Selectable* Selectable::FindSelectableOnLeft() {
    // An explicit setup is final: an empty target returns null and does not fall back to the
    // search.
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.Get();
    if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic) return FindSelectable({-1, 0});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.Get();
    if (navigation.mode == Navigation::Mode::Horizontal || navigation.mode == Navigation::Mode::Automatic) return FindSelectable({1, 0});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnUp() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.Get();
    // Screen y points up here, so up is +1.
    if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic) return FindSelectable({0, 1});
    return nullptr;
}
Selectable* Selectable::FindSelectableOnDown() {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.Get();
    if (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Automatic) return FindSelectable({0, -1});
    return nullptr;
}

void Selectable::Navigate(AxisEventData& e, Selectable* target) {
    // An explicit target skips the checks made in FindSelectable(), so its active state is tested
    // here. Without a usable target the event stays unused.
    if (target && target->isActiveAndEnabled()) {
        e.Use();
        target->Select();
    }
}

void Selectable::OnMove(AxisEventData& e) {
    switch (e.moveDir) {
        case MoveDirection::Left: Navigate(e, FindSelectableOnLeft()); break;
        case MoveDirection::Right: Navigate(e, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(e, FindSelectableOnUp()); break;
        case MoveDirection::Down: Navigate(e, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovering = true;
    ApplyState();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovering = false;
    ApplyState();
}
void Selectable::OnPointerDown(PointerEventData&) {
    // A disabled control takes neither the press nor the selection.
    if (!IsInteractable()) return;
    // A press selects the control (navigation continues from it).
    if (navigation.mode != Navigation::Mode::None) Select();
    pressing = true;
    ApplyState();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // No interactable check, so a press is also released when the control was disabled in the
    // meantime.
    pressing = false;
    ApplyState();
}
void Selectable::OnSelect(BaseEventData&) {
    hasSelection = true;
    ApplyState();
}
void Selectable::OnDeselect(BaseEventData&) {
    hasSelection = false;
    ApplyState();
}

// ---------------------------------------------------------------- Button

void Button::Press() {
    // Click and submit both come through here, so the two routes share one check.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}
void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}
void Button::OnSubmit(BaseEventData&) { Press(); }

// ---------------------------------------------------------------- Toggle

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group) {
        auto& list = group->toggles;
        // The list survives disabling, so a toggle enabled again must not be added twice.
        if (std::find(list.begin(), list.end(), Handle<Toggle>(this)) == list.end()) list.push_back(this);
    }
    if (graphic) graphic->color.a = isOn ? 1.0f : 0.0f;
}

void Toggle::Set(bool value, bool notify) {
    // Setting the same value again stops here, before the group or any listener hears of it.
    if (isOn == value) return;
    if (!value && group && !group->allowSwitchOff) {
        // The last toggle on in a group stays on.
        bool other = false;
        // Turning off is refused unless another live toggle in the group is on. With A on and B
        // off, switching A off leaves A on and raises no event.
        for (auto& t : group->toggles)
            if (t && t.Get() != this && t->isOn) other = true;
        if (!other) return;
    }
    isOn = value;
    if (graphic) graphic->color.a = isOn ? 1.0f : 0.0f;
    // isOn is already set at this point, so the group has its new choice before the old one goes
    // off. The others' listeners therefore run before this toggle's own.
    if (isOn && group) group->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(isOn);
}
void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }
void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button == 0 && IsInteractable()) SetIsOn(!isOn);
}
void Toggle::OnSubmit(BaseEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

// Switches off every other toggle in the group that is on. The listeners run inside this loop, so
// they must not add members to or remove them from the list being walked.
void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (auto& t : toggles)
        if (t && t.Get() != on && t->isOn) {
            t->isOn = false;
            if (t->graphic) t->graphic->color.a = 0;
            t->onValueChanged.Invoke(false);
        }
}
bool ToggleGroup::AnyTogglesOn() const {
    // Handles whose toggle is gone count as off.
    return std::any_of(toggles.begin(), toggles.end(), [](const Handle<Toggle>& t) { return t && t->isOn; });
}

// ---------------------------------------------------------------- Slider

float Slider::normalizedValue() const {
    // An empty range has no fraction to work out, so it reports 0.
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, current);
}
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }
// A tenth of the range per move: 5 for a range of 0 to 50.
float Slider::StepSize() const { return wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f; }

void Slider::Set(float v, bool notify) {
    // Sorted so that a range given with its maximum below its minimum still clamps properly.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    StoreValue(current, v, notify, [this] { UpdateVisuals(); }, onValueChanged);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Horizontal() ? 0 : 1;
    if (fillRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        // The fill spans the anchors from its starting end to the value. At n = 0.3 it covers 0 to
        // 0.3, or 0.7 to 1 when reversed.
        if (Reversed()) (axis == 0 ? mn.x : mn.y) = 1 - n;
        else (axis == 0 ? mx.x : mx.y) = n;
        fillRect->anchorMin = mn;
        fillRect->anchorMax = mx;
    }
    if (handleRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Both anchors sit at the same point along the axis, so the handle's length there comes
        // from its own sizeDelta, while across the axis it stretches with its parent.
        float p = Reversed() ? 1 - n : n;
        (axis == 0 ? mn.x : mn.y) = p;
        (axis == 0 ? mx.x : mx.y) = p;
        handleRect->anchorMin = mn;
        handleRect->anchorMax = mx;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    // Clamping lets a drag run past the ends and hold the limit. For a slider 200 pixels wide
    // starting at 100, a pointer at 150 gives 0.25; reversed that is 0.75, or 7.5 in a range of 0
    // to 10.
    float n = Mathf::Clamp01(AxisFraction(r, screen, Horizontal()));
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Asked again because the base handler returns without saying whether it accepted the press.
    if (IsInteractable()) SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnMove(AxisEventData& e) {
    if (!IsInteractable()) {
        Selectable::OnMove(e);
        return;
    }
    bool h = Horizontal();
    float sign = Reversed() ? -1.0f : 1.0f;
    // Along the slider's axis a move steps the value, unless an explicit target takes it away.
    auto stepOrMove = [&](bool alongAxis, const Handle<Selectable>& explicitTarget, bool increase) {
        // In explicit mode a direction with no target still steps the value, so leaving a side
        // empty does not make that key dead.
        if (alongAxis && (navigation.mode != Navigation::Mode::Explicit || !explicitTarget)) {
            float step = StepSize() * sign;
            // On a reversed slider the sign turns around: with a step of 0.1, a move to the right
            // lowers the value by 0.1. Set() clamps at the ends.
            SetValue(increase ? current + step : current - step);
        } else {
            Selectable::OnMove(e);
        }
    };
    switch (e.moveDir) {
        case MoveDirection::Left: stepOrMove(h, navigation.selectOnLeft, false); break;
        case MoveDirection::Right: stepOrMove(h, navigation.selectOnRight, true); break;
        // Up and down count as along the axis only for a vertical slider; on a horizontal one they
        // move the selection.
        case MoveDirection::Up: stepOrMove(!h, navigation.selectOnUp, true); break;
        case MoveDirection::Down: stepOrMove(!h, navigation.selectOnDown, false); break;
        case MoveDirection::None: break;
    }
}

// Along its own axis a slider changes its value instead of moving away.
Selectable* Slider::FindSelectableOnLeft() {
    // Applies to automatic mode only. Explicit and single-axis modes still go to the base search.
    if (navigation.mode == Navigation::Mode::Automatic && Horizontal()) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() {
    if (navigation.mode == Navigation::Mode::Automatic && Horizontal()) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() {
    if (navigation.mode == Navigation::Mode::Automatic && !Horizontal()) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() {
    if (navigation.mode == Navigation::Mode::Automatic && !Horizontal()) return nullptr;
    return Selectable::FindSelectableOnDown();
}

// ---------------------------------------------------------------- Scrollbar

void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    // Snaps to evenly spaced stops that include both ends. With 5 steps, 0.3 becomes round(1.2) /
    // 4 = 0.25. With 0 or 1 steps the value stays continuous, which also avoids dividing by zero.
    if (numberOfSteps > 1) v = Mathf::Round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    StoreValue(current, v, notify, [this] { UpdateVisuals(); }, onValueChanged);
}
void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    bool horizontal = Horizontal();
    float s = Mathf::Clamp01(size);
    float v = Reversed() ? 1 - current : current;
    // The handle covers `size` of the track and travels over the rest. With size 0.25 and value
    // 0.5 it spans 0.375 to 0.625; with size 1 it fills the track at any value.
    float start = v * (1 - s);
    Vector2 mn{0, 0}, mx{1, 1};
    (horizontal ? mn.x : mn.y) = start;
    (horizontal ? mx.x : mx.y) = start + s;
    handleRect->anchorMin = mn;
    handleRect->anchorMax = mx;
}

void Scrollbar::OnMove(AxisEventData& e) {
    bool horizontal = Horizontal();
    // One move equals one stop, 0.25 with 5 steps, so the rounding in Set() neither swallows nor
    // doubles it.
    float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
    if (IsInteractable() && horizontal && (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)) {
        SetValue(current + (e.moveDir == MoveDirection::Right ? step : -step));
    } else if (IsInteractable() && !horizontal && (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down)) {
        SetValue(current + (e.moveDir == MoveDirection::Up ? step : -step));
    } else {
        Selectable::OnMove(e);
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    float n = AxisFraction(rt->ScreenRect(), e.position, Horizontal());
    // The fraction may lie outside 0 to 1 when the pointer leaves the bar; Set() clamps it.
    SetValue(Reversed() ? 1 - n : n);
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::Set(int v, bool notify) {
    // Handled apart because the upper bound below would be -1 for an empty list.
    if (options.empty()) v = 0;
    else v = Mathf::Clamp(v, 0, static_cast<int>(options.size()) - 1);
    StoreValue(current, v, notify, [this] { RefreshShownValue(); }, onValueChanged);
}
void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::RefreshShownValue() {
    // The index is checked again because the option list can shrink or be empty while `current`
    // stays put. The caption is then cleared.
    const Option* o = current >= 0 && current < static_cast<int>(options.size()) ? &options[static_cast<size_t>(current)] : nullptr;
    if (captionText) captionText->text = o ? o->text : "";
    if (captionImage) captionImage->sprite = o ? o->image : "";
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, ""});
    // The index does not change, but it may point at an option only now, as when the first ones
    // are added.
    RefreshShownValue();
}
void Dropdown::ClearOptions() {
    options.clear();
    // Back to the first index without raising onValueChanged.
    current = 0;
    RefreshShownValue();
}
void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    expanded = true;
    // Moves change only the highlight. The value follows on submit, so cancelling needs nothing
    // restored.
    highlight = current;
}
void Dropdown::Hide() { expanded = false; }
void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    // A second click closes the list and leaves the value as it was.
    expanded ? Hide() : Show();
}
void Dropdown::OnSubmit(BaseEventData&) {
    if (!expanded) {
        Show();
        return;
    }
    // The listeners run while the list still counts as open; it closes afterwards.
    SetValue(highlight);
    Hide();
}
void Dropdown::OnCancel(BaseEventData&) { Hide(); }
void Dropdown::OnMove(AxisEventData& e) {
    if (!expanded) {
        Selectable::OnMove(e);
        return;
    }
    // An open list uses up every move, sideways ones included, so the selection cannot wander off
    // behind it.
    e.Use();
    int n = static_cast<int>(options.size());
    // Stops at the last entry and, below, at the first; it does not wrap round.
    if (e.moveDir == MoveDirection::Down) highlight = std::min(n - 1, highlight + 1);
    if (e.moveDir == MoveDirection::Up) highlight = std::max(0, highlight - 1);
}

// ---------------------------------------------------------------- InputField

namespace {
// Splits UTF-8 text into characters, so that limits, the caret and deletion never cut one in half.
std::vector<std::string> CodePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes.
        // A byte that fits no pattern is taken alone, so the loop always advances, and substr()
        // stops at the end of the text if a character is cut short.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}
}  // namespace

void InputField::Set(const std::string& t, bool notify) {
    std::string filtered;
    int count = 0;
    for (auto& cp : CodePoints(t)) {
        // Counts the characters kept, not bytes and not those filtered out. A limit of 0 or less
        // means no limit.
        if (characterLimit > 0 && count >= characterLimit) break;
        // Characters of several bytes become 0 here and so fail the number and alphanumeric tests.
        char c = cp.size() == 1 ? cp[0] : 0;
        bool ok = true;
        switch (contentType) {
            // The minus sign is judged against what has been kept so far: "a-5" gives "-5", while
            // "5-5" gives "55".
            case ContentType::IntegerNumber: ok = (c >= '0' && c <= '9') || (c == '-' && filtered.empty()); break;
            case ContentType::DecimalNumber:
                // Only the first point survives: "1.2.3" gives "1.23".
                ok = (c >= '0' && c <= '9') || (c == '-' && filtered.empty()) || (c == '.' && filtered.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric: ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); break;
            case ContentType::Name:
            case ContentType::Standard: ok = cp != "\n" && cp != "\r" && cp != "\t"; break;
        }
        if (!ok) continue;
        filtered += cp;
        ++count;
    }
    if (filtered == value) {
        // The components may still need updating even though the value is the same.
        Refresh();
        return;
    }
    value = filtered;
    // The new value may be shorter, so the caret is pulled back inside it before any listener
    // runs.
    SetCaretPosition(caret);
    Refresh();
    if (notify) onValueChanged.Invoke(value);
}
void InputField::SetText(const std::string& t) { Set(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Set(t, false); }
void InputField::Refresh() {
    // Typed text is shown as typed, never as markup.
    if (textComponent) textComponent->text = RichText::Escape(value);
    if (placeholder) placeholder->SetEnabled(value.empty());
}
void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // Only when focus is gained, so activating a field already being edited leaves the caret
    // alone.
    if (!focused) MoveCaretToEnd();
    focused = true;
}
void InputField::DeactivateInputField() {
    // Submit, cancel and deselection can follow one another. This check keeps onEndEdit to one
    // call per edit.
    if (!focused) return;
    focused = false;
    onEndEdit.Invoke(value);
}
// Positions count characters from 0 to the length, the last being after the final character.
// Values outside are pulled to the nearest end.
void InputField::SetCaretPosition(int position) {
    int length = static_cast<int>(CodePoints(value).size());
    caret = position < 0 ? 0 : position > length ? length : position;
}
void InputField::TypeText(const std::string& utf8) {
    if (!focused) return;
    auto cps = CodePoints(value);
    // Brings the caret within the current text before it is used to split it.
    SetCaretPosition(caret);
    std::string before, after;
    for (size_t i = 0; i < cps.size(); ++i) (static_cast<int>(i) < caret ? before : after) += cps[i];
    // Taken before SetText() changes the value; the caret sum below needs the difference.
    int oldLength = static_cast<int>(cps.size());
    SetText(before + utf8 + after);
    // The caret follows what was kept of the typed text.
    SetCaretPosition(caret + static_cast<int>(CodePoints(value).size()) - oldLength);
}
void InputField::Backspace() {
    if (!focused || value.empty()) return;
    SetCaretPosition(caret);
    if (caret == 0) return;
    auto cps = CodePoints(value);
    // Removes the whole character before the caret, however many bytes it has.
    cps.erase(cps.begin() + (caret - 1));
    std::string t;
    for (auto& c : cps) t += c;
    // Worked out before SetText(), which may itself move the caret when the text gets shorter.
    int keep = caret - 1;
    SetText(t);
    SetCaretPosition(keep);
}
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSubmit(BaseEventData&) {
    if (!focused) {
        ActivateInputField();
        return;
    }
    // Copied first because onEndEdit listeners run during deactivation and could change the text.
    // onSubmit then reports what was actually submitted, after onEndEdit.
    std::string v = value;
    DeactivateInputField();
    onSubmit.Invoke(v);
}
void InputField::OnCancel(BaseEventData&) { DeactivateInputField(); }
void InputField::OnDeselect(BaseEventData& e) {
    // Ends the edit before the base class clears the selected state, so onEndEdit listeners still
    // see the field as selected.
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

}  // namespace engine
