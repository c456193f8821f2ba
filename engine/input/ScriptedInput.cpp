/*
 * Plays device input from code by turning control paths into InputFeed calls. Press and Release
 * share Set, which splits a path into layout and control and picks the feed function for that
 * layout; sticks and touches have methods of their own. The only state is whether the scripted pad
 * is connected, which decides if it must be connected before use. Values are fed at once, so a
 * pressed control needs a matching release.
 */
#include "engine/input/ScriptedInput.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/input/InputFeed.h"

namespace engine {

namespace {

// The names must agree with those ButtonControl in InputFeed.cpp returns. Triggers are missing
// because they are axes, which Set tries next. On false, out is left unwritten and must not be
// read.
bool PadButton(const std::string& c, GamepadButton& out) {
    static const std::map<std::string, GamepadButton> m = {
        {"buttonSouth", GamepadButton::South},       {"buttonEast", GamepadButton::East},
        {"buttonWest", GamepadButton::West},         {"buttonNorth", GamepadButton::North},
        {"start", GamepadButton::Start},             {"select", GamepadButton::Select},
        {"leftShoulder", GamepadButton::LeftShoulder}, {"rightShoulder", GamepadButton::RightShoulder},
        {"leftStickPress", GamepadButton::LeftStickPress}, {"rightStickPress", GamepadButton::RightStickPress},
        {"dpad/up", GamepadButton::DpadUp},          {"dpad/down", GamepadButton::DpadDown},
        {"dpad/left", GamepadButton::DpadLeft},      {"dpad/right", GamepadButton::DpadRight}};
    auto it = m.find(c);
    if (it == m.end()) return false;
    out = it->second;
    return true;
}

void Set(ScriptedInput& self, bool padConnected, const std::string& path, bool down) {
    auto close = path.find(">/");
    if (path.empty() || path[0] != '<' || close == std::string::npos) {
        Log::Warning("ScriptedInput: bad control path '" + path + "'");
        return;
    }
    // In "<Gamepad>/dpad/up" the ">/" is found at index 8, so the layout is the 7 characters from
    // index 1, "Gamepad", and the control starts at index 10, "dpad/up". Later slashes stay in the
    // control.
    std::string layout = path.substr(1, close - 1), control = path.substr(close + 2);
    if (layout == "Keyboard") {
        down ? InputFeed::KeyDown(control) : InputFeed::KeyUp(control);
    } else if (layout == "Mouse") {
        MouseButton b = control == "rightButton" ? MouseButton::Right
                        : control == "middleButton" ? MouseButton::Middle
                                                     : MouseButton::Left;
        InputFeed::MouseButtonChanged(b, down);
    } else if (layout == "Gamepad") {
        if (!padConnected) self.ConnectGamepad();
        GamepadButton b;
        // The id 9001 must equal kPadBackendId, which is private to the class and cannot be named
        // in this free function.
        if (PadButton(control, b)) InputFeed::GamepadButtonChanged(9001, b, down);
        else if (control == "leftTrigger") InputFeed::GamepadAxisChanged(9001, GamepadAxis::LeftTrigger, down ? 1.0f : 0.0f);
        else if (control == "rightTrigger") InputFeed::GamepadAxisChanged(9001, GamepadAxis::RightTrigger, down ? 1.0f : 0.0f);
        else Log::Warning("ScriptedInput: not a gamepad button '" + path + "'");
    } else if (layout == "Touchscreen") {
        // The control name is not looked at: a touchscreen path acts through the left button,
        // which InputFeed mirrors to the primary touch.
        InputFeed::MouseButtonChanged(MouseButton::Left, down);
    } else {
        Log::Warning("ScriptedInput: unknown layout in '" + path + "'");
    }
}

}  // namespace

void ScriptedInput::Press(const std::string& path) { Set(*this, padConnected, path, true); }
void ScriptedInput::Release(const std::string& path) { Set(*this, padConnected, path, false); }

// A path that does not end in "rightStick" moves the left stick. The axes are fed and clamped one
// by one, so (1, 1) is not shortened to length 1 on the way.
void ScriptedInput::SetStick(const std::string& stickPath, Vector2 value) {
    if (!padConnected) ConnectGamepad();
    bool right = stickPath.ends_with("rightStick");
    InputFeed::GamepadAxisChanged(kPadBackendId, right ? GamepadAxis::RightX : GamepadAxis::LeftX, value.x);
    InputFeed::GamepadAxisChanged(kPadBackendId, right ? GamepadAxis::RightY : GamepadAxis::LeftY, value.y);
}

int ScriptedInput::ConnectGamepad(const std::string& name) {
    padConnected = true;
    return InputFeed::GamepadAdded(kPadBackendId, name);
}

void ScriptedInput::DisconnectGamepad() {
    padConnected = false;
    InputFeed::GamepadRemoved(kPadBackendId);
}

void ScriptedInput::TouchDown(Vector2 position) {
    // The move has to come first, because the press copies the current mouse position into the
    // touch's start.
    InputFeed::MouseMoved(position);
    InputFeed::MouseButtonChanged(MouseButton::Left, true);
}
void ScriptedInput::TouchMove(Vector2 position) { InputFeed::MouseMoved(position); }
void ScriptedInput::TouchUp() { InputFeed::MouseButtonChanged(MouseButton::Left, false); }

}  // namespace engine
