#pragma once
// Draws an on-screen joystick: the ring where the stick sits (for a dynamic
// stick: where the finger went down, shown only while held) and the handle
// pushed toward the finger.
#include "engine/scene/Behaviour.h"

namespace engine {
class OnScreenJoystick;
class RectTransform;
}  // namespace engine

namespace game {

class JoystickVisual : public engine::Behaviour {
public:
    engine::OnScreenJoystick* joystick = nullptr;
    engine::RectTransform* ring = nullptr;    // a child of this object
    engine::RectTransform* handle = nullptr;  // a child of the ring

    void LateUpdate() override;
};

}  // namespace game
