/*
 * Works out an on-screen stick from the touchscreen's primary touch each time it is asked, storing
 * nothing between calls. IsHeld decides whether the touch counts, CenterPixels gives the origin,
 * and Direction scales the offset between them.
 */
#include "engine/input/OnScreenJoystick.h"

#include "engine/input/InputDevices.h"

namespace engine {

namespace {
Vector2 ToPixels(Vector2 fraction) {
    Vector2Int s = InputSystem::ScreenSize();
    return {fraction.x * static_cast<float>(s.x), fraction.y * static_cast<float>(s.y)};
}
}  // namespace

bool OnScreenJoystick::IsHeld() const {
    if (!isActiveAndEnabled() || !InputSystem::IsPressed("<Touchscreen>/primaryTouch/press")) return false;
    Vector2 start = InputSystem::ReadVector2("<Touchscreen>/primaryTouch/startPosition");
    Vector2Int s = InputSystem::ScreenSize();
    Vector2 frac{start.x / static_cast<float>(s.x), start.y / static_cast<float>(s.y)};
    // The start of the touch is tested, so a drag that leaves the area keeps the stick held.
    return activationArea.Contains(frac);
}

Vector2 OnScreenJoystick::CenterPixels() const {
    if (dynamic && IsHeld()) return InputSystem::ReadVector2("<Touchscreen>/primaryTouch/startPosition");
    return ToPixels(center);
}

Vector2 OnScreenJoystick::Direction() const {
    if (!IsHeld() || handleRange <= 0) return {};
    Vector2 touch = InputSystem::ReadVector2("<Touchscreen>/primaryTouch/position");
    // With a range of 100, a touch 50 pixels right of the centre gives (0.5, 0), 200 pixels is cut
    // to length 1, and 5 pixels falls inside a dead zone of 0.1.
    Vector2 d = (touch - CenterPixels()) / handleRange;
    d = Vector2::ClampMagnitude(d, 1.0f);
    return d.magnitude() < deadZone ? Vector2{} : d;
}

}  // namespace engine
