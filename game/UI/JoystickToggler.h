#pragma once
// Exactly one of the two on-screen joysticks is usable: the dynamic one while
// its setting is on, else the floating one.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "game/Settings/GameSettings.h"

namespace game {

class JoystickToggler : public engine::Behaviour {
public:
    GameSettings* settings = nullptr;  // configured
    engine::Handle<engine::CanvasGroup> dynamicJoystick;
    engine::Handle<engine::CanvasGroup> floatingJoystick;

    void OnEnable() override;
    void Apply();
    static void ToggleJoystick(engine::CanvasGroup* group, bool value);
};

}  // namespace game
