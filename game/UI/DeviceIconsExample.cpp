/*
 * Swaps the binding text of rebind rows for a device icon where one is configured. OnEnable
 * subscribes to the rows below this object, then has each one refresh. The handler picks an icon
 * set from the device layout, looks up the control path in it, and shows either the icon or the
 * text. An empty sprite name stands for "no icon" from the lookup through to the display.
 */
#include "game/UI/DeviceIconsExample.h"

#include <utility>

#include "engine/input/InputDevices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/UI/RebindActionUI.h"

namespace game {

// Paths must match in full, so "dpad" and "dpad/up" are separate entries; an unlisted path gives
// an empty name and the row keeps its text.
std::string DeviceIconsExample::GamepadIcons::GetSprite(const std::string& p) const {
    // The table holds pointers to the members, so it reflects their current values and only the
    // matching string is copied.
    const std::pair<const char*, const std::string*> table[] = {
        {"buttonSouth", &buttonSouth}, {"buttonNorth", &buttonNorth}, {"buttonEast", &buttonEast},
        {"buttonWest", &buttonWest}, {"start", &startButton}, {"select", &selectButton},
        {"leftTrigger", &leftTrigger}, {"rightTrigger", &rightTrigger}, {"leftShoulder", &leftShoulder},
        {"rightShoulder", &rightShoulder}, {"dpad", &dpad}, {"dpad/up", &dpadUp}, {"dpad/down", &dpadDown},
        {"dpad/left", &dpadLeft}, {"dpad/right", &dpadRight}, {"leftStick", &leftStick},
        {"rightStick", &rightStick}, {"leftStickPress", &leftStickPress}, {"rightStickPress", &rightStickPress},
    };
    for (auto& [path, sprite] : table)
        if (p == path) return *sprite;
    return {};
}

// Scrolling has entries for up and down only, so a plain "scroll" path finds no icon.
std::string DeviceIconsExample::MouseIcons::GetSprite(const std::string& p) const {
    const std::pair<const char*, const std::string*> table[] = {
        {"leftButton", &leftButton}, {"rightButton", &rightButton}, {"middleButton", &middleButton},
        {"forwardButton", &forwardButton}, {"backButton", &backButton}, {"scroll/up", &scrollUp},
        {"scroll/down", &scrollDown},
    };
    for (auto& [path, sprite] : table)
        if (p == path) return *sprite;
    return {};
}

void DeviceIconsExample::OnEnable() {
    // Passing true includes inactive rows, so those on a hidden page are wired before they are
    // shown.
    for (RebindActionUI* row : gameObject()->GetComponentsInChildren<RebindActionUI>(true)) {
        enabledSubscriptions += row->updateBindingUIEvent().Subscribe(
            [this](RebindActionUI* w, const std::string& d, const std::string& l, const std::string& p) {
                OnUpdateBindingDisplay(w, d, l, p);
            });
        // Comes after the subscription so that the event it raises reaches the handler; in the
        // other order the icon would wait for the next binding change.
        row->UpdateBindingDisplay();
    }
}

void DeviceIconsExample::OnUpdateBindingDisplay(RebindActionUI* widget, const std::string&,
                                                const std::string& layout, const std::string& controlPath) {
    // Without a layout or path there is nothing to look up, and the row keeps whatever it was
    // showing.
    if (!widget || layout.empty() || controlPath.empty()) return;
    std::string sprite;
    // The more specific layout is tested first: a DualShock pad is also a Gamepad, so the reverse
    // order would give it the xbox icons.
    if (engine::InputSystem::IsLayoutBasedOn(layout, "DualShockGamepad")) sprite = ps4.GetSprite(controlPath);
    else if (engine::InputSystem::IsLayoutBasedOn(layout, "Gamepad")) sprite = xbox.GetSprite(controlPath);
    else if (engine::InputSystem::IsLayoutBasedOn(layout, "Mouse")) sprite = mouse.GetSprite(controlPath);
    engine::Text* text = widget->m_BindingText.Get();
    // The icon is looked for among the text's siblings, so a text without a parent has none to
    // find.
    if (!text || !text->transform()->parent()) return;
    engine::Image* icon = nullptr;
    engine::Transform* parent = text->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name == "ActionBindingIcon")
            icon = parent->GetChild(i)->gameObject()->GetComponent<engine::Image>();
    if (!icon) return;
    // The text and icon get opposite states, so one replaces the other. This also hides the icon
    // of an earlier binding when the new one has no sprite.
    bool hasSprite = !sprite.empty();
    text->gameObject()->SetActive(!hasSprite);
    if (hasSprite) icon->sprite = sprite;
    icon->gameObject()->SetActive(hasSprite);
}

}  // namespace game
