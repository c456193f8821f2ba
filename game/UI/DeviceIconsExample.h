#pragma once
// Puts a device icon in place of a rebinding row's control text: the
// PlayStation set for pads based on "DualShockGamepad", the Xbox set for
// other pads, mouse icons for the mouse; the text stays for anything else.
#include <string>

#include "engine/scene/Behaviour.h"

namespace game {

class RebindActionUI;

class DeviceIconsExample : public engine::Behaviour {
public:
    struct GamepadIcons {
        std::string buttonSouth, buttonNorth, buttonEast, buttonWest, startButton, selectButton, leftTrigger,
            rightTrigger, leftShoulder, rightShoulder, dpad, dpadUp, dpadDown, dpadLeft, dpadRight, leftStick,
            rightStick, leftStickPress, rightStickPress;
        // The sprite of exactly this control path, empty for any other.
        std::string GetSprite(const std::string& controlPath) const;
    };
    struct MouseIcons {
        std::string leftButton, rightButton, middleButton, forwardButton, backButton, scrollUp, scrollDown;
        std::string GetSprite(const std::string& controlPath) const;
    };

    GamepadIcons xbox, ps4;
    MouseIcons mouse;

    void OnEnable() override;
    void OnUpdateBindingDisplay(RebindActionUI* widget, const std::string& displayString,
                                const std::string& deviceLayoutName, const std::string& controlPath);
};

}  // namespace game
