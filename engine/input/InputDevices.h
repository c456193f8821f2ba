#pragma once
// Input devices as plain state that a backend writes (SDL2, or a scripted
// device in tests) and the action layer reads.
//
// Controls are named by paths in the form "<Layout>/control", for example
// "<Keyboard>/space", "<Gamepad>/buttonSouth", "<Gamepad>/leftStick",
// "<Mouse>/leftButton", "<Touchscreen>/primaryTouch/press". Layouts:
// "Keyboard", "Mouse", "Gamepad" and "Touchscreen" (the mouse stands in for
// touch). "<Gamepad>" matches every connected gamepad.
//
// Frame rule: whatever is fed between two frames is seen by the next frame;
// a press and release fed before one frame still counts as "pressed this
// frame" there.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"

namespace engine {

struct InputDevice {
    int id = 0;
    std::string layout;  // "Keyboard", "Mouse", "Gamepad", "Touchscreen"
    std::string name;    // e.g. the controller's product name
    bool connected = true;
    // A more specific layout based on `layout` ("DualShockGamepad"), or empty.
    std::string variant{};
    bool operator==(const InputDevice& o) const { return id == o.id; }
};

enum class InputDeviceChange { Added, Removed, Reconnected };

// One control's state. Buttons are 0 or 1, triggers 0..1, axes -1..1.
struct ControlState {
    float value = 0;
    bool pressed = false;       // actuated at or above the press point
    int64_t pressFrame = -1;    // the frame that sees the last press
    int64_t releaseFrame = -1;  // the frame that sees the last release
    // A press taken by something else (the end of a rebind): the control
    // reads released until it is let go.
    bool consumed = false;
};

enum class GamepadButton {
    South, East, West, North, Start, Select, LeftShoulder, RightShoulder, LeftStickPress, RightStickPress,
    DpadUp, DpadDown, DpadLeft, DpadRight
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class MouseButton { Left, Right, Middle };

// Stick dead zone (radial): magnitudes below `defaultDeadzoneMin` read as 0,
// the rest is rescaled so that `defaultDeadzoneMax` and above read as 1.
struct InputSettings {
    static inline float defaultDeadzoneMin = 0.125f;
    static inline float defaultDeadzoneMax = 0.925f;
    static inline float defaultButtonPressPoint = 0.5f;
    static Vector2 ApplyStickDeadzone(Vector2 raw);
    static void Reset() {
        defaultDeadzoneMin = 0.125f;
        defaultDeadzoneMax = 0.925f;
        defaultButtonPressPoint = 0.5f;
    }
};

// Every device and its controls. Static state: reset between tests.
class InputSystem {
public:
    // Fixed devices (always present on desktop).
    static const InputDevice& Keyboard();
    static const InputDevice& Mouse();
    static const InputDevice& Touchscreen();
    // Gamepads in connection order, disconnected ones included.
    static std::vector<const InputDevice*> Gamepads();
    static const InputDevice* FindDevice(int deviceId);

    // Reading. Unknown paths read 0. A "<Gamepad>" path reads the connected
    // gamepad with the largest actuation.
    static float ReadFloat(const std::string& path);
    static Vector2 ReadVector2(const std::string& path);
    static bool IsPressed(const std::string& path);
    // The frame that sees the last press/release of the control (-1: never).
    static int64_t PressFrame(const std::string& path);
    static int64_t ReleaseFrame(const std::string& path);
    // Path must name a control of a known layout.
    static bool IsValidPath(const std::string& path);
    static std::string LayoutOf(const std::string& path);
    // The control part of a path ("<Gamepad>/dpad/up" -> "dpad/up").
    static std::string ControlOf(const std::string& path);
    // Whether `layout` is `base` or a layout based on it ("DualShockGamepad"
    // is based on "Gamepad").
    static bool IsLayoutBasedOn(const std::string& layout, const std::string& base);
    // The layout a binding's controls would come from now: for "<Gamepad>"
    // the variant of the gamepad used last (else "Gamepad"); otherwise the
    // path's own layout.
    static std::string DeviceLayoutFor(const std::string& path);
    static void SetDeviceVariant(int deviceId, const std::string& variant);
    // The press of `path` reaches no action: it reads released until let go.
    static void ConsumePress(const std::string& path);
    // Texts for people: "<Keyboard>/leftShift" -> "Left Shift".
    static std::string DisplayName(const std::string& path);

    // Device notifications (hot-plug), raised when the next frame starts.
    static Event<const InputDevice&, InputDeviceChange>& onDeviceChange();

    // Activity: a control that was pressed (or a stick pushed past the dead
    // zone), in feed order. Consumed by the per-frame input update.
    struct Activity {
        int deviceId;
        std::string path;  // the control, e.g. "<Gamepad>/buttonSouth"
    };

    // Runs once per frame before behaviours update (a world system calls it):
    // publishes device changes, then hands the frame's activity to
    // listeners (control-scheme switching, rebinding).
    static void Update();
    static Event<const std::vector<Activity>&>& onActivity();

    static void Reset();

    // --- Writing (backends; see InputFeed.h for the documented entry points)
    static void SetControl(int deviceId, const std::string& control, float value);
    static int ConnectGamepad(const std::string& name, int backendId);
    static void DisconnectGamepad(int backendId);
    static int GamepadDeviceId(int backendId);  // 0 when unknown
    static void MarkActivity(int deviceId, const std::string& path);
    static void SetMousePosition(Vector2 position);
    static Vector2 MousePosition();
    static void SetScreenSize(Vector2Int size);
    static Vector2Int ScreenSize();
};

}  // namespace engine
