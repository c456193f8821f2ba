#pragma once
// A scripted device for tests: presses, releases, sticks and touches by
// control path, fed through the same entry points as the SDL backend.
//   ScriptedInput in;
//   in.Press("<Keyboard>/space"); world.Step(1/64.f); in.Release("<Keyboard>/space");
#include <string>

#include "engine/core/Vector.h"

namespace engine {

class ScriptedInput {
public:
    // "<Keyboard>/key", "<Mouse>/leftButton", "<Gamepad>/buttonSouth",
    // "<Gamepad>/dpad/up", "<Gamepad>/leftTrigger". A gamepad path connects
    // the scripted pad first when it is not connected.
    void Press(const std::string& path);
    void Release(const std::string& path);
    // "<Gamepad>/leftStick" or "<Gamepad>/rightStick"; up is +y.
    void SetStick(const std::string& stickPath, Vector2 value);

    // Returns the pad's device id.
    int ConnectGamepad(const std::string& name = "Scripted Gamepad");
    void DisconnectGamepad();
    bool GamepadConnected() const { return padConnected; }

    // The mouse standing in for a finger, in window pixels.
    void TouchDown(Vector2 position);
    void TouchMove(Vector2 position);
    void TouchUp();

private:
    static constexpr int kPadBackendId = 9001;
    bool padConnected = false;
};

}  // namespace engine
