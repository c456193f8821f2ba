#pragma once
// The player's movement vector: the on-screen joystick's direction while it
// is touched, else the move input. Local: the screen-space direction of unit
// length. Rotated: turned onto the ground relative to the camera, or along
// the world axes when there is no camera or it looks straight down.
#include <functional>

#include "engine/core/Vector.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "game/Variables/Vector3Variable.h"

namespace game {

class GameSettings;

class InputMovementFree : public engine::Behaviour {
public:
    // Read for dynamicJoystick and alwaysMaxSpeed; unset: both off.
    GameSettings* gameSettings = nullptr;
    engine::OnScreenJoystick* floatingJoystick = nullptr;
    engine::OnScreenJoystick* dynamicJoystick = nullptr;
    // Taken from the main camera before the first frame when not set.
    engine::Transform* playerCamera = nullptr;
    Vector3Variable* moveInput = nullptr;
    engine::Vector2 frameInput;

    engine::OnScreenJoystick* GetJoystick() const;
    engine::Vector3 GetFrameInput(bool rotated);

    void Start() override;

private:
    engine::Handle<engine::Transform> cameraHandle;
};

}  // namespace game
