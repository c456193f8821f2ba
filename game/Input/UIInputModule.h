#pragma once
// Feeds the "UI" action map into the event system: the pointer moves and
// clicks, arrows and sticks navigate, submit and cancel press the selected
// control. So mouse, keyboard and gamepad reach every button the same way.
#include "engine/core/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class InputActionAsset;
}

namespace game {

class UIInputModule : public engine::Behaviour {
public:
    engine::InputActionAsset* actions = nullptr;  // configured: "UINavigation"
    // Seconds between repeated moves while a direction is held.
    float repeatDelay = 0.35f;

    void Update() override;
    void OnEnable() override;

private:
    engine::Vector2 lastPointer{-1, -1};
    float moveCooldown = 0;
    bool moveHeld = false;
};

}  // namespace game
