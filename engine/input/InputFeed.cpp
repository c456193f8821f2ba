/*
 * Turns raw key, mouse, gamepad and window events into control values on the devices that
 * InputSystem holds. An event comes in through one of the public functions, its enum value is
 * mapped to a control path or its key name is checked against KnownKeys, and the value is written
 * with SetControl under the device's id. The current state lives in InputSystem; the one thing
 * kept here is the constant key list. Functions that bring in new activity call
 * InputWorldSystem::Ensure first, so that a world fed with input also runs the input update.
 */
#include "engine/input/InputFeed.h"

#include <algorithm>

#include "engine/input/InputDevices.h"
#include "engine/input/InputWorldSystem.h"

namespace engine::InputFeed {

namespace {

const char* ButtonControl(GamepadButton b) {
    switch (b) {
        case GamepadButton::South: return "buttonSouth";
        case GamepadButton::East: return "buttonEast";
        case GamepadButton::West: return "buttonWest";
        case GamepadButton::North: return "buttonNorth";
        case GamepadButton::Start: return "start";
        case GamepadButton::Select: return "select";
        case GamepadButton::LeftShoulder: return "leftShoulder";
        case GamepadButton::RightShoulder: return "rightShoulder";
        case GamepadButton::LeftStickPress: return "leftStickPress";
        case GamepadButton::RightStickPress: return "rightStickPress";
        case GamepadButton::DpadUp: return "dpad/up";
        case GamepadButton::DpadDown: return "dpad/down";
        case GamepadButton::DpadLeft: return "dpad/left";
        case GamepadButton::DpadRight: return "dpad/right";
    }
    // Reached only by a value outside the cases, such as a cast integer; callers then still get a
    // usable control name and not a null pointer.
    return "buttonSouth";
}

const char* AxisControl(GamepadAxis a) {
    switch (a) {
        case GamepadAxis::LeftX: return "leftStick/x";
        case GamepadAxis::LeftY: return "leftStick/y";
        case GamepadAxis::RightX: return "rightStick/x";
        case GamepadAxis::RightY: return "rightStick/y";
        case GamepadAxis::LeftTrigger: return "leftTrigger";
        case GamepadAxis::RightTrigger: return "rightTrigger";
    }
    return "leftTrigger";
}

const char* MouseControl(MouseButton b) {
    switch (b) {
        case MouseButton::Left: return "leftButton";
        case MouseButton::Right: return "rightButton";
        case MouseButton::Middle: return "middleButton";
    }
    return "leftButton";
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The match is exact, case included: "space" and "f1" are known, "Space" and "F1" are not.
bool IsKnown(const std::string& key) {
    auto& keys = KnownKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// Built once, on first use, and constant afterwards, so the returned reference stays valid. Names
// produced by SdlInput::KeyName must appear here too, because KeyDown and KeyUp drop a name that
// is not in the list.
const std::vector<std::string>& KnownKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        // The arguments are a count and a character, so each call adds a string of one letter.
        for (char c = 'a'; c <= 'z'; ++c) k.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) k.emplace_back(1, c);
        for (int i = 1; i <= 12; ++i) k.push_back("f" + std::to_string(i));
        for (const char* n : {"space", "enter", "escape", "tab", "backspace", "leftShift", "rightShift", "leftCtrl",
                              "rightCtrl", "leftAlt", "rightAlt", "upArrow", "downArrow", "leftArrow", "rightArrow",
                              "backquote", "minus", "equals", "leftBracket", "rightBracket", "backslash", "semicolon",
                              "quote", "comma", "period", "slash", "delete", "insert", "home", "end", "pageUp",
                              "pageDown", "capsLock", "numpadEnter", "numpad0", "numpad1", "numpad2", "numpad3",
                              "numpad4", "numpad5", "numpad6", "numpad7", "numpad8", "numpad9"})
            k.emplace_back(n);
        return k;
    }();
    return keys;
}

void KeyDown(const std::string& key) {
    if (!IsKnown(key)) return;
    InputWorldSystem::Ensure();
    InputSystem::SetControl(InputSystem::Keyboard().id, key, 1);
}

void KeyUp(const std::string& key) {
    if (!IsKnown(key)) return;
    InputSystem::SetControl(InputSystem::Keyboard().id, key, 0);
}

void MouseMoved(Vector2 position) {
    InputWorldSystem::Ensure();
    InputSystem::SetMousePosition(position);
}

// The left button is written twice, to the mouse and to the touchscreen's primary touch. The touch
// takes its place from InputSystem::MousePosition, so a caller must feed MouseMoved before the
// press; otherwise the touch starts at the previous position.
void MouseButtonChanged(MouseButton button, bool down) {
    InputWorldSystem::Ensure();
    InputSystem::SetControl(InputSystem::Mouse().id, MouseControl(button), down ? 1.0f : 0.0f);
    if (button != MouseButton::Left) return;
    int touch = InputSystem::Touchscreen().id;
    // The positions go in before press becomes 1, so a touch that reads as pressed already has its
    // own start point, which OnScreenJoystick tests against its activation area. A release leaves
    // the positions as they were.
    if (down) {
        Vector2 p = InputSystem::MousePosition();
        InputSystem::SetControl(touch, "primaryTouch/position/x", p.x);
        InputSystem::SetControl(touch, "primaryTouch/position/y", p.y);
        InputSystem::SetControl(touch, "primaryTouch/startPosition/x", p.x);
        InputSystem::SetControl(touch, "primaryTouch/startPosition/y", p.y);
    }
    InputSystem::SetControl(touch, "primaryTouch/press", down ? 1.0f : 0.0f);
}

void MouseWheel(Vector2 delta) {
    int mouse = InputSystem::Mouse().id;
    InputSystem::SetControl(mouse, "scroll/x", delta.x);
    InputSystem::SetControl(mouse, "scroll/y", delta.y);
}

int GamepadAdded(int backendId, const std::string& name) {
    InputWorldSystem::Ensure();
    return InputSystem::ConnectGamepad(name, backendId);
}

void GamepadRemoved(int backendId) {
    InputWorldSystem::Ensure();
    InputSystem::DisconnectGamepad(backendId);
}

// Input from a pad that was not announced connects it on the spot, so its first button press is
// not lost. An id of 0 from GamepadDeviceId is taken to mean that the pad is unknown.
void GamepadButtonChanged(int backendId, GamepadButton button, bool down) {
    int id = InputSystem::GamepadDeviceId(backendId);
    if (!id) id = GamepadAdded(backendId, "Gamepad");
    InputWorldSystem::Ensure();
    InputSystem::SetControl(id, ButtonControl(button), down ? 1.0f : 0.0f);
}

void GamepadAxisChanged(int backendId, GamepadAxis axis, float value) {
    int id = InputSystem::GamepadDeviceId(backendId);
    if (!id) id = GamepadAdded(backendId, "Gamepad");
    InputWorldSystem::Ensure();
    // Triggers rest at 0 and sticks in the middle, hence two ranges. A stick value of -1.00003,
    // which SDL's -32768 / 32767 gives, becomes -1; a trigger value of -0.2 becomes 0.
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    InputSystem::SetControl(id, AxisControl(axis), trigger ? Clamp(value, 0, 1) : Clamp(value, -1, 1));
}

void ScreenResized(int width, int height) { InputSystem::SetScreenSize({width, height}); }

// Goes through KeyUp and MouseButtonChanged and does not write the controls itself, so letting go
// of the left button also lifts the primary touch. Controls that do not read as pressed are
// skipped.
void ReleaseAll() {
    for (auto& k : KnownKeys())
        if (InputSystem::IsPressed("<Keyboard>/" + k)) KeyUp(k);
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (InputSystem::IsPressed(std::string("<Mouse>/") + MouseControl(b))) MouseButtonChanged(b, false);
}

}  // namespace engine::InputFeed
