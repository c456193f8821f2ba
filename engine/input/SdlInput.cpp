/*
 * Translates SDL events into InputFeed calls, one event per HandleEvent call. Keys go through
 * KeyName, controller buttons through ButtonOf, and mouse positions through ToEngine, which also
 * refreshes the screen size. Open controllers are kept in one map by SDL's instance id, filled
 * when a pad is added and emptied on removal or in Shutdown; the same id goes to InputFeed as the
 * backend id. HandleEvent returns true for the kinds of event it deals with, even if the key or
 * button has no counterpart, and false for the rest.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputFeed.h"

namespace engine::SdlInput {

namespace {

// Holds the open controller handles. Each entry stands for one SDL_GameControllerOpen that must be
// matched by one close, so an entry is closed whenever it is dropped.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> c;
    return c;
}

// Maps by position, not by label: A, the bottom button on an Xbox pad, becomes South. On false,
// out is left unwritten, so the caller must check the result before using it.
bool ButtonOf(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Select; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStickPress; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStickPress; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;
    }
}

// SDL counts y from the top; the engine from the bottom.
Vector2 ToEngine(Uint32 windowId, Sint32 x, Sint32 y) {
    int w = 0, h = 0;
    // The lookup gives null when no window has this id; the flip then uses the last height
    // InputSystem was told.
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) {
        SDL_GetWindowSize(win, &w, &h);
        InputFeed::ScreenResized(w, h);
    } else {
        h = InputSystem::ScreenSize().y;
    }
    // The extra 1 makes the bottom pixel row 0: with a height of 720, y = 719 gives 0 and y = 0
    // gives 719.
    return {static_cast<float>(x), static_cast<float>(h - 1 - y)};
}

}  // namespace

// Returns null for a key without a name. Otherwise the pointer leads into a static map that is not
// changed once built, so it stays valid. Scancodes stand for physical places on the keyboard, so
// "q" is the key where a US layout has Q, whatever layout the user has set.
const char* KeyName(int scancode) {
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> m;
        for (int i = 0; i < 26; ++i) m[SDL_SCANCODE_A + i] = std::string(1, static_cast<char>('a' + i));
        // Zero is set on its own because SDL numbers it after 9, not before 1; the keypad digits
        // below follow the same order.
        for (int i = 0; i < 9; ++i) m[SDL_SCANCODE_1 + i] = std::string(1, static_cast<char>('1' + i));
        m[SDL_SCANCODE_0] = "0";
        for (int i = 0; i < 12; ++i) m[SDL_SCANCODE_F1 + i] = "f" + std::to_string(i + 1);
        for (int i = 0; i < 9; ++i) m[SDL_SCANCODE_KP_1 + i] = "numpad" + std::to_string(i + 1);
        m[SDL_SCANCODE_KP_0] = "numpad0";
        m[SDL_SCANCODE_KP_ENTER] = "numpadEnter";
        m[SDL_SCANCODE_SPACE] = "space";
        m[SDL_SCANCODE_RETURN] = "enter";
        m[SDL_SCANCODE_ESCAPE] = "escape";
        m[SDL_SCANCODE_TAB] = "tab";
        m[SDL_SCANCODE_BACKSPACE] = "backspace";
        m[SDL_SCANCODE_LSHIFT] = "leftShift";
        m[SDL_SCANCODE_RSHIFT] = "rightShift";
        m[SDL_SCANCODE_LCTRL] = "leftCtrl";
        m[SDL_SCANCODE_RCTRL] = "rightCtrl";
        m[SDL_SCANCODE_LALT] = "leftAlt";
        m[SDL_SCANCODE_RALT] = "rightAlt";
        m[SDL_SCANCODE_UP] = "upArrow";
        m[SDL_SCANCODE_DOWN] = "downArrow";
        m[SDL_SCANCODE_LEFT] = "leftArrow";
        m[SDL_SCANCODE_RIGHT] = "rightArrow";
        m[SDL_SCANCODE_GRAVE] = "backquote";
        m[SDL_SCANCODE_MINUS] = "minus";
        m[SDL_SCANCODE_EQUALS] = "equals";
        m[SDL_SCANCODE_LEFTBRACKET] = "leftBracket";
        m[SDL_SCANCODE_RIGHTBRACKET] = "rightBracket";
        m[SDL_SCANCODE_BACKSLASH] = "backslash";
        m[SDL_SCANCODE_SEMICOLON] = "semicolon";
        m[SDL_SCANCODE_APOSTROPHE] = "quote";
        m[SDL_SCANCODE_COMMA] = "comma";
        m[SDL_SCANCODE_PERIOD] = "period";
        m[SDL_SCANCODE_SLASH] = "slash";
        m[SDL_SCANCODE_DELETE] = "delete";
        m[SDL_SCANCODE_INSERT] = "insert";
        m[SDL_SCANCODE_HOME] = "home";
        m[SDL_SCANCODE_END] = "end";
        m[SDL_SCANCODE_PAGEUP] = "pageUp";
        m[SDL_SCANCODE_PAGEDOWN] = "pageDown";
        m[SDL_SCANCODE_CAPSLOCK] = "capsLock";
        return m;
    }();
    auto it = names.find(scancode);
    return it == names.end() ? nullptr : it->second.c_str();
}

bool HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeated key-down events. Dropping them leaves one KeyDown for each
            // real press.
            if (e.key.repeat) return true;
            if (const char* k = KeyName(e.key.keysym.scancode)) {
                if (e.type == SDL_KEYDOWN) InputFeed::KeyDown(k);
                else InputFeed::KeyUp(k);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            InputFeed::MouseMoved(ToEngine(e.motion.windowID, e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton b;
            if (e.button.button == SDL_BUTTON_LEFT) b = MouseButton::Left;
            else if (e.button.button == SDL_BUTTON_RIGHT) b = MouseButton::Right;
            else if (e.button.button == SDL_BUTTON_MIDDLE) b = MouseButton::Middle;
            else return true;
            // The position is fed before the button because a left press copies it into the
            // touch's start point. A click can thus land correctly even when no motion event came
            // before it.
            InputFeed::MouseMoved(ToEngine(e.button.windowID, e.button.x, e.button.y));
            InputFeed::MouseButtonChanged(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL:
            InputFeed::MouseWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            return true;
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event, which is a device index, good for opening the pad. The removal,
            // button and axis events carry the instance id instead, so that id is read from the
            // joystick and used as the key.
            SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which);
            if (!gc) {
                Log::Warning(std::string("Could not open a game controller: ") + SDL_GetError());
                return true;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
            auto& c = Controllers();
            // Opening a pad that is already open gives the same handle with its reference count
            // raised. The close undoes just that extra open, and the handle in the map stays
            // usable.
            if (c.count(id)) {
                SDL_GameControllerClose(gc);  // already open: SDL reports start-up pads twice at times
                return true;
            }
            c[id] = gc;
            const char* name = SDL_GameControllerName(gc);
            // SDL may have no name for the pad and return null, which must not reach the
            // std::string parameter. The result is the engine's device id, which SetDeviceVariant
            // needs in place of SDL's id.
            int device = InputFeed::GamepadAdded(id, name ? name : "Gamepad");
            // PlayStation pads show their own button glyphs.
            SDL_GameControllerType type = SDL_GameControllerGetType(gc);
            if (type == SDL_CONTROLLER_TYPE_PS3 || type == SDL_CONTROLLER_TYPE_PS4 || type == SDL_CONTROLLER_TYPE_PS5)
                InputSystem::SetDeviceVariant(device, "DualShockGamepad");
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto& c = Controllers();
            auto it = c.find(e.cdevice.which);
            if (it != c.end()) {
                SDL_GameControllerClose(it->second);
                c.erase(it);
            }
            // Called even when the map has no such pad, because InputFeed may have connected it by
            // itself on an early button or axis event.
            InputFeed::GamepadRemoved(e.cdevice.which);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (ButtonOf(e.cbutton.button, b))
                InputFeed::GamepadButtonChanged(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's sticks run from -32768 to 32767, so a full positive push is exactly 1 and
            // 16384 is about 0.5. The negative end comes out just past -1, or just past 1 once y
            // is flipped, and GamepadAxisChanged clamps it.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            GamepadAxis a;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: a = GamepadAxis::LeftX; break;
                case SDL_CONTROLLER_AXIS_LEFTY: a = GamepadAxis::LeftY; v = -v; break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX: a = GamepadAxis::RightX; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: a = GamepadAxis::RightY; v = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: a = GamepadAxis::LeftTrigger; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: a = GamepadAxis::RightTrigger; break;
                // Leaving here ignores axes the engine has no name for and also keeps the unset a
                // from being read below.
                default: return true;
            }
            InputFeed::GamepadAxisChanged(e.caxis.which, a, v);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                InputFeed::ReleaseAll();
                return true;
            }
            // SDL sends this one for size changes made by the program as well as by the user;
            // data1 is the new width and data2 the new height.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                InputFeed::ScreenResized(e.window.data1, e.window.data2);
                return true;
            }
            // Other window events, such as a close request, are left to the caller.
            return false;
        default:
            return false;
    }
}

// Must run while SDL's controller subsystem is still up, since the handles belong to it. Clearing
// the map means a second call finds nothing to close.
void Shutdown() {
    for (auto& [id, gc] : Controllers()) SDL_GameControllerClose(gc);
    Controllers().clear();
}

}  // namespace engine::SdlInput
