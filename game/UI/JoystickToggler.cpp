/*
 * Shows one joystick and hides the other according to the dynamicJoystick setting, on enable and
 * after each settings change.
 */
#include "game/UI/JoystickToggler.h"

#include "game/Settings/SettingsManager.h"

namespace game {

void JoystickToggler::OnEnable() {
    enabledSubscriptions += SettingsManager::OnSettingsChanged.Subscribe([this] { Apply(); });
    // The subscription reports later changes only, so the current setting is applied here.
    Apply();
}

void JoystickToggler::Apply() {
    if (!settings) return;
    ToggleJoystick(dynamicJoystick.Get(), settings->dynamicJoystick);
    ToggleJoystick(floatingJoystick.Get(), !settings->dynamicJoystick);
}

void JoystickToggler::ToggleJoystick(engine::CanvasGroup* group, bool value) {
    if (!group) return;
    group->alpha = value ? 1.0f : 0.0f;
    // Alpha alone would leave an invisible stick that still takes touches.
    group->interactable = value;
    group->blocksRaycasts = value;
}

}  // namespace game
