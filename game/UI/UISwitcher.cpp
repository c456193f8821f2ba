#include "game/UI/UISwitcher.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Input/InputManager.h"
#include "game/UI/DeviceSpecific.h"

namespace game {

void UISwitcher::OnEnable() {
    deviceSub = InputManager::NewInputDevice().Subscribe([this] { SetInput(); });
}

void UISwitcher::OnDisable() { deviceSub = {}; }

// By the scheme in use, not by whether a touchscreen exists: a desktop always has one.
void UISwitcher::SetInput() {
    const std::string scheme = DeviceSpecific::CurrentScheme();
    EnableUI(scheme == "Touchscreen" ? mobileRoot : scheme == "Gamepad" ? controllerRoot : desktopRoot);
}

void UISwitcher::EnableUI(engine::RectTransform* chosen) {
    for (engine::RectTransform* r : {mobileRoot, desktopRoot, controllerRoot})
        if (r) r->gameObject()->SetActive(r == chosen);
}

}  // namespace game
