/*
 * Switches each root on or off by comparing the input manager's current scheme with the root's
 * flags. This happens once in Start and again on each new-device event while the component is
 * enabled.
 */
#include "game/UI/DeviceSpecific.h"

#include "engine/core/Prefs.h"
#include "engine/input/PlayerInput.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Input/InputManager.h"

namespace game {

std::string DeviceSpecific::CurrentScheme() {
    InputManager* m = InputManager::Instance();
    return m && m->playerInput ? m->playerInput->currentControlScheme() : std::string();
}

void DeviceSpecific::OnEnable() {
    deviceSub = InputManager::NewInputDevice().Subscribe([this] { SetInput(); });
}

void DeviceSpecific::OnDisable() { deviceSub = {}; }

void DeviceSpecific::SetInput() {
    const std::string scheme = CurrentScheme();
    const bool touchPreferred = engine::Prefs::GetInt(TouchControlsPreference, 0) != 0;
    for (const UIRoot& r : roots) {
        if (!r.root) continue;
        // The cases are joined by "or", so a root flagged for several schemes shows in each.
        // Without a manager or player input the scheme is empty, and only the touch preference can
        // show a root.
        const bool show = (scheme == "Touchscreen" && r.showOnMobile) || (scheme == "Gamepad" && r.showOnController) ||
                          (scheme == "Keyboard" && r.showOnDesktop) || (touchPreferred && r.showOnMobile);
        r.root->gameObject()->SetActive(show);
    }
}

}  // namespace game
