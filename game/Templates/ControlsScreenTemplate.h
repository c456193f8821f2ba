#pragma once
// The controls page: a rebinding row per Keyboard and Gamepad binding of
// every in-game action (Move: its keyboard parts only), the menu's Navigate
// parts and Submit, device icons, a reset per scheme, and a Touch tab that
// says touch controls cannot be rebound.
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class InputActionAsset;
class Transform;
}  // namespace engine

namespace game {

class Popup;
class RebindActionUI;
class TabManager;

struct ControlsScreen {
    Popup* popup = nullptr;
    TabManager* tabs = nullptr;
    std::vector<RebindActionUI*> keyboardRows, gamepadRows;
    engine::GameObject* overlay = nullptr;
    engine::CanvasGroup* duplicateNotice = nullptr;
    engine::Button* resetKeyboard = nullptr;
    engine::Button* resetGamepad = nullptr;
    engine::Button* backButton = nullptr;
    // The row of one binding (action "Map/Action" and part name, or "" for a plain binding).
    RebindActionUI* Row(const std::string& action, const std::string& part, const std::string& scheme) const;
};

class ControlsScreenTemplate {
public:
    static ControlsScreen Build(engine::Transform* parent, engine::InputActionAsset* playerControls,
                                engine::InputActionAsset* menuNavigation, int order = 90);
};

}  // namespace game
