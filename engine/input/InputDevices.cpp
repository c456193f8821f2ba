/*
 * Keeps a table of input devices with the last value and press state of each control fed to them,
 * and answers reads by path. SetControl stores a raw value at once, derives stick and dpad views
 * from it, and stamps presses and releases with the number of the frame that will see them. Reads
 * split the path, visit the connected devices of that layout and keep the strongest value or the
 * latest frame. Device changes and activity are different: they wait in queues until Update hands
 * them to listeners. All of this lives in one State object reached through S(), which Reset
 * empties and refills in place.
 */
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"

namespace engine {

namespace {

// Fixed devices have ids 1 to 3 and gamepads count up from 10, so 0 is free to mean "no gamepad"
// in lastGamepad and GamepadDeviceId.
constexpr int kKeyboardId = 1;
constexpr int kMouseId = 2;
constexpr int kTouchscreenId = 3;
constexpr int kFirstGamepadId = 10;

struct DeviceEntry {
    InputDevice device;
    // The backend's own number for a gamepad, separate from device.id; it stays -1 for the fixed
    // devices.
    int backendId = -1;
    std::map<std::string, ControlState> controls;
};

// Holds a copy of the device as it was when the change happened, so a later change before the next
// Update does not alter what listeners are told.
struct PendingChange {
    InputDevice device;
    InputDeviceChange change;
};

struct State {
    // Entries are held by pointer so their addresses stay put while the vector grows. The
    // references and pointers handed out by Keyboard(), Gamepads() and FindDevice() rely on this,
    // and they end when Reset clears the list.
    std::vector<std::unique_ptr<DeviceEntry>> devices;
    // Id of the gamepad whose control was pressed last; 0 until one is pressed. It may name a pad
    // that has since been disconnected, so users check that.
    int lastGamepad = 0;
    std::vector<PendingChange> changes;
    std::vector<InputSystem::Activity> activity;
    Vector2 mouse;
    Vector2Int screen{1280, 720};
    int nextGamepadId = kFirstGamepadId;
    // Long-lived so subscriptions survive a state reset.
    Event<const InputDevice&, InputDeviceChange> deviceChange;
    Event<const std::vector<InputSystem::Activity>&> activityEvent;

    State() {
        Add(kKeyboardId, "Keyboard", "Keyboard");
        Add(kMouseId, "Mouse", "Mouse");
        Add(kTouchscreenId, "Touchscreen", "Touchscreen");
    }
    void Add(int id, const char* layout, const char* name) {
        auto e = std::make_unique<DeviceEntry>();
        e->device = {id, layout, name, true};
        devices.push_back(std::move(e));
    }
    DeviceEntry* Find(int id) {
        for (auto& d : devices)
            if (d->device.id == id) return d.get();
        return nullptr;
    }
};

State& S() {
    static State s;
    return s;
}

const std::set<std::string>& GamepadControls() {
    static const std::set<std::string> c = {
        "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "start", "select", "leftShoulder", "rightShoulder",
        "leftStickPress", "rightStickPress", "leftTrigger", "rightTrigger", "dpad", "dpad/up", "dpad/down",
        "dpad/left", "dpad/right", "leftStick", "leftStick/x", "leftStick/y", "leftStick/up", "leftStick/down",
        "leftStick/left", "leftStick/right", "rightStick", "rightStick/x", "rightStick/y", "rightStick/up",
        "rightStick/down", "rightStick/left", "rightStick/right"};
    return c;
}
const std::set<std::string>& MouseControls() {
    static const std::set<std::string> c = {"leftButton", "rightButton", "middleButton", "position", "position/x",
                                            "position/y", "scroll", "scroll/x", "scroll/y"};
    return c;
}
const std::set<std::string>& TouchControls() {
    static const std::set<std::string> c = {"primaryTouch/press", "primaryTouch/position", "primaryTouch/position/x",
                                            "primaryTouch/position/y", "primaryTouch/startPosition", "press", "position"};
    return c;
}

// Splits "<Gamepad>/dpad/up" into "Gamepad" and "dpad/up", cutting at the first '>' only, so the
// control may hold further slashes. Text without the "<Layout>/" form, such as "2DVector" or
// "<Mouse>/", gives false. Whether the layout or control exists is not checked here; IsValidPath
// does that.
bool SplitPath(const std::string& path, std::string& layout, std::string& control) {
    if (path.size() < 4 || path[0] != '<') return false;
    auto close = path.find('>');
    if (close == std::string::npos || close + 2 > path.size() || path[close + 1] != '/') return false;
    layout = path.substr(1, close - 1);
    control = path.substr(close + 2);
    // Aliases the touchscreen answers to.
    if (layout == "Touchscreen") {
        // Reads go through this rename but SetControl does not, so touch input must be written
        // under the full "primaryTouch/..." name to be found.
        if (control == "press") control = "primaryTouch/press";
        else if (control == "position") control = "primaryTouch/position";
    }
    return !layout.empty() && !control.empty();
}

// Expects a control already split by SplitPath, with its aliases resolved. The answer decides
// whether ReadFloat and ReadVector2 work from axes or from a single value.
bool IsVectorControl(const std::string& layout, const std::string& control) {
    if (layout == "Gamepad") return control == "leftStick" || control == "rightStick" || control == "dpad";
    if (layout == "Mouse") return control == "position" || control == "scroll";
    if (layout == "Touchscreen") return control == "primaryTouch/position" || control == "primaryTouch/startPosition";
    return false;
}

// A control that was never fed has no entry and reads 0; find is used so that reading does not
// create one.
float Get(DeviceEntry& d, const std::string& control) {
    auto it = d.controls.find(control);
    return it == d.controls.end() ? 0.0f : it->second.value;
}

// No dead zone is applied here. The dpad has no axes of its own, so its vector comes from four
// buttons: right and up held give (1, 1), while left and right together cancel to 0.
Vector2 RawVector(DeviceEntry& d, const std::string& control) {
    if (control == "dpad")
        return {Get(d, "dpad/right") - Get(d, "dpad/left"), Get(d, "dpad/up") - Get(d, "dpad/down")};
    return {Get(d, control + "/x"), Get(d, control + "/y")};
}

// The devices a layout reads from.
std::vector<DeviceEntry*> DevicesFor(const std::string& layout) {
    // Matches the base layout, not the variant, so a pad with variant "DualShockGamepad" is still
    // found under "Gamepad".
    std::vector<DeviceEntry*> out;
    for (auto& d : S().devices)
        if (d->device.layout == layout && d->device.connected) out.push_back(d.get());
    return out;
}

// Input fed after frame 41 and before frame 42 is stamped 42. A press and release in that gap both
// get 42, so the press is still noticed although the control is already up.
int64_t SeenFrame() { return Time::frameCount + 1; }

// Updates the button view of a control and stamps its edges.
void UpdatePressed(DeviceEntry& d, const std::string& control, float actuation) {
    // Only a change across the press point counts as an edge: sending 1 again for a held key
    // stamps no new frame and adds no activity.
    auto& c = d.controls[control];
    bool now = actuation >= InputSettings::defaultButtonPressPoint;
    if (now && !c.pressed) {
        c.pressFrame = SeenFrame();
        if (d.device.layout == "Gamepad") S().lastGamepad = d.device.id;
        S().activity.push_back({d.device.id, "<" + d.device.layout + ">/" + control});
    } else if (!now && c.pressed) {
        c.releaseFrame = SeenFrame();
        // Letting go ends a consumed press, so the next press reads normally.
        c.consumed = false;
    }
    // Stored last, because the tests above compare the new state with the previous one.
    c.pressed = now;
}

// Runs for every change of either axis, since the dead zone depends on both. With the default
// settings a raw stick of (0.725, 0) scales to 0.75, so the stick and its "right" view become
// pressed, while "left" gets -0.75 and is released.
void UpdateStickViews(DeviceEntry& d, const std::string& stick) {
    Vector2 v = InputSettings::ApplyStickDeadzone(RawVector(d, stick));
    d.controls[stick].value = v.magnitude();
    UpdatePressed(d, stick, v.magnitude());
    UpdatePressed(d, stick + "/up", v.y);
    UpdatePressed(d, stick + "/down", -v.y);
    UpdatePressed(d, stick + "/left", -v.x);
    UpdatePressed(d, stick + "/right", v.x);
}

// Starts a new word at each slash or inner capital: "leftShift" gives "Left Shift" and "dpad/up"
// gives "Dpad Up". The casts to unsigned char are needed because isupper and toupper are undefined
// for negative values.
std::string Humanise(const std::string& control) {
    std::string out;
    for (size_t i = 0; i < control.size(); ++i) {
        char ch = control[i];
        if (ch == '/') {
            out += ' ';
            continue;
        }
        if (std::isupper(static_cast<unsigned char>(ch)) && i > 0 && control[i - 1] != '/') out += ' ';
        if (out.empty() || out.back() == ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        else out += ch;
    }
    return out;
}

}  // namespace

Vector2 InputSettings::ApplyStickDeadzone(Vector2 raw) {
    float m = raw.magnitude();
    float lo = defaultDeadzoneMin, hi = defaultDeadzoneMax;
    // The second test avoids a division by zero below when the minimum is set to 0 and the stick
    // is at rest.
    if (m < lo || m <= 0) return {};
    // With the defaults a magnitude of 0.725 gives (0.725 - 0.125) / 0.8 = 0.75. If the maximum is
    // not above the minimum, whatever passes the dead zone counts as full tilt.
    float scaled = hi > lo ? (m - lo) / (hi - lo) : 1.0f;
    if (scaled > 1) scaled = 1;
    // Only the length changes; the direction of the raw vector is kept.
    return raw * (scaled / m);
}

// Find is used without a null check in these three, which holds because both the State constructor
// and Reset add the fixed devices.
const InputDevice& InputSystem::Keyboard() { return S().Find(kKeyboardId)->device; }
const InputDevice& InputSystem::Mouse() { return S().Find(kMouseId)->device; }
const InputDevice& InputSystem::Touchscreen() { return S().Find(kTouchscreenId)->device; }

std::vector<const InputDevice*> InputSystem::Gamepads() {
    std::vector<const InputDevice*> out;
    for (auto& d : S().devices)
        if (d->device.layout == "Gamepad") out.push_back(&d->device);
    return out;
}

const InputDevice* InputSystem::FindDevice(int deviceId) {
    auto* e = S().Find(deviceId);
    return e ? &e->device : nullptr;
}

bool InputSystem::IsValidPath(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return false;
    if (layout == "Keyboard") {
        auto& keys = InputFeed::KnownKeys();
        return std::find(keys.begin(), keys.end(), control) != keys.end();
    }
    if (layout == "Gamepad") return GamepadControls().count(control) > 0;
    if (layout == "Mouse") return MouseControls().count(control) > 0;
    if (layout == "Touchscreen") return TouchControls().count(control) > 0;
    return false;
}

std::string InputSystem::LayoutOf(const std::string& path) {
    std::string layout, control;
    return SplitPath(path, layout, control) ? layout : std::string();
}

std::string InputSystem::ControlOf(const std::string& path) {
    std::string layout, control;
    return SplitPath(path, layout, control) ? control : std::string();
}

bool InputSystem::IsLayoutBasedOn(const std::string& layout, const std::string& base) {
    if (layout.empty() || base.empty()) return false;
    if (layout == base) return true;
    // The relation runs one way: "DualShockGamepad" is based on "Gamepad", but not the reverse.
    return layout == "DualShockGamepad" && base == "Gamepad";
}

std::string InputSystem::DeviceLayoutFor(const std::string& path) {
    std::string layout = LayoutOf(path);
    if (layout != "Gamepad") return layout;
    auto& s = S();
    const DeviceEntry* pick = s.lastGamepad ? s.Find(s.lastGamepad) : nullptr;
    // When no pad was used yet, or the last one is disconnected, the first connected pad in
    // connection order is taken. With none connected, the plain "Gamepad" is returned.
    if (!pick || !pick->device.connected)
        for (auto& d : s.devices)
            if (d->device.layout == "Gamepad" && d->device.connected) {
                pick = d.get();
                break;
            }
    return pick && !pick->device.variant.empty() ? pick->device.variant : layout;
}

void InputSystem::SetDeviceVariant(int deviceId, const std::string& variant) {
    if (auto* d = S().Find(deviceId)) d->device.variant = variant;
}

void InputSystem::ConsumePress(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return;
    for (auto* d : DevicesFor(layout)) {
        auto it = d->controls.find(control);
        // Only held controls are marked. The flag is cleared on release, so setting it on a
        // released control would swallow the next press.
        if (it != d->controls.end() && it->second.pressed) it->second.consumed = true;
    }
}

std::string InputSystem::DisplayName(const std::string& path) {
    std::string layout, control;
    // Text that is not a control path comes back unchanged.
    if (!SplitPath(path, layout, control)) return path;
    return Humanise(control);
}

Vector2 InputSystem::ReadVector2(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return {};
    Vector2 best;
    for (auto* d : DevicesFor(layout)) {
        Vector2 v;
        if (IsVectorControl(layout, control)) {
            v = RawVector(*d, control);
            // Sticks are stored raw, so the dead zone is applied on reading; dpad, mouse and touch
            // vectors are passed through as they are.
            if (layout == "Gamepad" && control != "dpad") v = InputSettings::ApplyStickDeadzone(v);
        } else {
            // A plain control becomes the x part: a held key reads (1, 0). ReadFloat comes back
            // here only for vector controls, so the two do not call each other endlessly.
            v = {ReadFloat(path), 0};
        }
        if (v.sqrMagnitude() > best.sqrMagnitude()) best = v;
    }
    return best;
}

float InputSystem::ReadFloat(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return 0;
    if (IsVectorControl(layout, control)) return ReadVector2(path).magnitude();
    float best = 0;
    for (auto* d : DevicesFor(layout)) {
        float v;
        auto it = d->controls.find(control);
        if (it == d->controls.end() || it->second.consumed) continue;
        // Stick directions read through the dead zone, like the stick.
        bool derived = control.find("Stick/") != std::string::npos && control.back() != 'x' && control.back() != 'y';
        // Direction views store no value of their own, so they read as 1 or 0 from their pressed
        // state. "leftStick/x" and "leftStick/y" return the raw axis instead.
        v = derived ? (it->second.pressed ? 1.0f : 0.0f) : it->second.value;
        // Compares sizes but keeps the sign, so -0.8 on one pad wins over 0.5 on another.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

bool InputSystem::IsPressed(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return false;
    for (auto* d : DevicesFor(layout)) {
        auto it = d->controls.find(control);
        if (it != d->controls.end() && it->second.pressed && !it->second.consumed) return true;
    }
    return false;
}

int64_t InputSystem::PressFrame(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return -1;
    int64_t best = -1;
    for (auto* d : DevicesFor(layout)) {
        auto it = d->controls.find(control);
        // The latest press among the connected pads wins; a consumed one is left out, so it does
        // not show up as a new press.
        if (it != d->controls.end() && !it->second.consumed) best = std::max(best, it->second.pressFrame);
    }
    return best;
}

int64_t InputSystem::ReleaseFrame(const std::string& path) {
    std::string layout, control;
    if (!SplitPath(path, layout, control)) return -1;
    int64_t best = -1;
    for (auto* d : DevicesFor(layout)) {
        auto it = d->controls.find(control);
        if (it != d->controls.end()) best = std::max(best, it->second.releaseFrame);
    }
    return best;
}

Event<const InputDevice&, InputDeviceChange>& InputSystem::onDeviceChange() { return S().deviceChange; }
Event<const std::vector<InputSystem::Activity>&>& InputSystem::onActivity() { return S().activityEvent; }

void InputSystem::Update() {
    auto& s = S();
    // The queue is moved out and emptied before listeners run, so a change they cause waits for
    // the next Update instead of altering the list being walked.
    auto changes = std::move(s.changes);
    s.changes.clear();
    for (auto& c : changes) s.deviceChange.Invoke(c.device, c.change);
    // Taken after the device changes were delivered, so activity added by those listeners still
    // goes out in this batch.
    auto activity = std::move(s.activity);
    s.activity.clear();
    if (!activity.empty()) s.activityEvent.Invoke(activity);
}

void InputSystem::Reset() {
    auto& s = S();
    // Ends every device pointer and reference given out earlier. The State itself is not replaced,
    // because it also holds the two events and their subscribers.
    s.devices.clear();
    s.changes.clear();
    s.activity.clear();
    s.mouse = {};
    s.screen = {1280, 720};
    s.nextGamepadId = kFirstGamepadId;
    s.lastGamepad = 0;
    s.Add(kKeyboardId, "Keyboard", "Keyboard");
    s.Add(kMouseId, "Mouse", "Mouse");
    s.Add(kTouchscreenId, "Touchscreen", "Touchscreen");
    InputSettings::Reset();
}

void InputSystem::SetControl(int deviceId, const std::string& control, float value) {
    auto* d = S().Find(deviceId);
    // Input for an unknown or disconnected device is dropped, so late events from an unplugged pad
    // cannot refill its cleared controls.
    if (!d || !d->device.connected) return;
    d->controls[control].value = value;
    const std::string& layout = d->device.layout;
    if (layout == "Gamepad") {
        auto slash = control.find('/');
        // "leftStick/x" yields "leftStick" and refreshes all the stick's views; "leftStickPress"
        // has no slash, stays whole and is handled as a button below.
        std::string stick = slash == std::string::npos ? control : control.substr(0, slash);
        if (stick == "leftStick" || stick == "rightStick") {
            UpdateStickViews(*d, stick);
            return;
        }
        UpdatePressed(*d, control, value);
        // The single direction is updated first, then the dpad as a whole from all four. Up and
        // down held together cancel, so the whole dpad reads released while both directions read
        // pressed.
        if (control.rfind("dpad/", 0) == 0) {
            Vector2 v = RawVector(*d, "dpad");
            d->controls["dpad"].value = v.magnitude();
            UpdatePressed(*d, "dpad", v.magnitude());
        }
        return;
    }
    // The slash matters: "position/x" is an axis, but the keyboard keys "x" and "y" must still go
    // on to the press handling.
    if (IsVectorControl(layout, control) || control.ends_with("/x") || control.ends_with("/y"))
        return;  // positions carry no press
    UpdatePressed(*d, control, value);
}

int InputSystem::ConnectGamepad(const std::string& name, int backendId) {
    auto& s = S();
    for (auto& d : s.devices) {
        if (d->device.layout == "Gamepad" && d->backendId == backendId) {
            if (d->device.connected) return d->device.id;
            // A returning pad reuses its entry, keeping its id, name, variant and place in the
            // list, so the name passed in is ignored. Its controls start empty, and the flag is
            // set before the copy is queued so listeners see it as connected.
            d->device.connected = true;
            d->controls.clear();
            s.changes.push_back({d->device, InputDeviceChange::Reconnected});
            return d->device.id;
        }
    }
    auto e = std::make_unique<DeviceEntry>();
    e->device = {s.nextGamepadId++, "Gamepad", name.empty() ? std::string("Gamepad") : name, true};
    e->backendId = backendId;
    // Read before the entry is moved into the list, since e is empty afterwards.
    int id = e->device.id;
    s.changes.push_back({e->device, InputDeviceChange::Added});
    s.devices.push_back(std::move(e));
    return id;
}

void InputSystem::DisconnectGamepad(int backendId) {
    auto& s = S();
    for (auto& d : s.devices) {
        if (d->device.layout == "Gamepad" && d->backendId == backendId && d->device.connected) {
            // The entry stays in the list for a later reconnect. The flag is cleared before the
            // device is copied into the queue, so listeners get it marked as disconnected.
            d->device.connected = false;
            d->controls.clear();
            s.changes.push_back({d->device, InputDeviceChange::Removed});
        }
    }
}

// Also finds pads that are disconnected at the moment.
int InputSystem::GamepadDeviceId(int backendId) {
    for (auto& d : S().devices)
        if (d->device.layout == "Gamepad" && d->backendId == backendId) return d->device.id;
    return 0;
}

// Joins the same queue as presses, in call order, without changing any control's state.
void InputSystem::MarkActivity(int deviceId, const std::string& path) { S().activity.push_back({deviceId, path}); }

void InputSystem::SetMousePosition(Vector2 position) {
    auto& s = S();
    s.mouse = position;
    auto* m = s.Find(kMouseId);
    m->controls["position/x"].value = position.x;
    m->controls["position/y"].value = position.y;
    auto* t = s.Find(kTouchscreenId);
    // The touch position follows the mouse only while the touch is pressed, and keeps its last
    // place after release.
    if (t->controls["primaryTouch/press"].pressed) {
        t->controls["primaryTouch/position/x"].value = position.x;
        t->controls["primaryTouch/position/y"].value = position.y;
    }
}

Vector2 InputSystem::MousePosition() { return S().mouse; }
void InputSystem::SetScreenSize(Vector2Int size) {
    // A size with a zero or negative side is ignored and the previous one stays, so ScreenSize()
    // is positive in both directions.
    if (size.x > 0 && size.y > 0) S().screen = size;
}
Vector2Int InputSystem::ScreenSize() { return S().screen; }

QUELMIRE_STATIC_RESET(InputSystem) { InputSystem::Reset(); }

}  // namespace engine
