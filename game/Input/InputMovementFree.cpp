/*
 * Turns joystick or move input into a direction, either in screen space or on the ground relative
 * to the camera. GetFrameInput picks the source anew on each call and leaves the raw or normalised
 * input in frameInput.
 */
#include "game/Input/InputMovementFree.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "game/Settings/GameSettings.h"

namespace game {

namespace {
// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float kZero = 1e-10f;

engine::Vector3 Normalised(engine::Vector3 v) {
    float m = v.magnitude();
    return m > 1e-5f ? v / m : engine::Vector3{};
}
engine::Vector2 Normalised(engine::Vector2 v) {
    float m = v.magnitude();
    return m > 1e-5f ? v / m : engine::Vector2{};
}
}  // namespace

engine::OnScreenJoystick* InputMovementFree::GetJoystick() const {
    bool dynamic = gameSettings && gameSettings->dynamicJoystick;
    return dynamic ? dynamicJoystick : floatingJoystick;
}

void InputMovementFree::Start() {
    if (!playerCamera)
        if (auto* cam = engine::Camera::main()) playerCamera = cam->transform();
    // GetFrameInput reads the camera only through this handle, so assigning playerCamera after
    // Start has no effect.
    cameraHandle.Reset(playerCamera);
}

engine::Vector3 InputMovementFree::GetFrameInput(bool rotated) {
    engine::OnScreenJoystick* stick = GetJoystick();
    engine::Vector2 dir = stick ? stick->Direction() : engine::Vector2{};
    if (dir.sqrMagnitude() < kZero) dir = moveInput ? engine::Vector2{moveInput->value.x, moveInput->value.y} : engine::Vector2{};
    frameInput = dir;
    if (frameInput.sqrMagnitude() < kZero) return {};
    // A half-pushed stick of (0.3, 0.4) becomes (0.6, 0.8). This matters only for the rotated
    // result, as the local one is normalised anyway.
    if (gameSettings && gameSettings->alwaysMaxSpeed) frameInput = Normalised(frameInput);
    if (rotated) {
        engine::Vector3 forward{0, 0, 1}, right{1, 0, 0};  // world axes unless a camera says otherwise
        if (engine::Transform* cam = cameraHandle.Get()) {
            engine::Vector3 f = cam->forward(), r = cam->right();
            f.y = 0;
            r.y = 0;
            // Normalised after flattening, so a tilted camera does not slow movement: (0, -0.6,
            // 0.8) becomes (0, 0, 1).
            f = Normalised(f);
            r = Normalised(r);
            // Looking straight down leaves no ground forward: keep the world axes.
            if (f.sqrMagnitude() >= kZero && r.sqrMagnitude() >= kZero) {
                forward = f;
                right = r;
            }
        }
        return forward * frameInput.y + right * frameInput.x;
    }
    return Normalised(engine::Vector3{frameInput.x, frameInput.y, 0});
}

}  // namespace game
