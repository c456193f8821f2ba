#pragma once
// The entry points by which a platform backend feeds raw device events into
// the input devices. Call them from the event pump, between frames, on the
// main thread. What is fed before a frame is seen by that frame.
//
// The SDL2 backend (SdlInput.h) does all of this from one call per event:
//     engine::SdlInput::HandleEvent(event);
// Use these functions directly only for another backend or a tool.
//
// Keys are named by their control names: "a".."z", "0".."9", "space",
// "enter", "escape", "tab", "backspace", "leftShift", "rightShift",
// "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "upArrow", "downArrow",
// "leftArrow", "rightArrow", "f1".."f12" and the rest listed by
// InputFeed::KnownKeys(). Unknown names are ignored.
//
// Gamepads: the backend's own id (SDL's joystick instance id) names a pad.
// Axes run -1..1 with up and right positive (flip SDL's y); triggers 0..1.
// The mouse's left button also drives the touchscreen's primary touch, so a
// mouse drag works as a finger on the on-screen joystick.
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/input/InputDevices.h"

namespace engine::InputFeed {

void KeyDown(const std::string& key);
void KeyUp(const std::string& key);
const std::vector<std::string>& KnownKeys();

// Position in window pixels from the bottom left (the cameras' screen
// convention; the SDL backend flips SDL's top-left y).
void MouseMoved(Vector2 position);
void MouseButtonChanged(MouseButton button, bool down);
void MouseWheel(Vector2 delta);

// Hot-plug. Returns the engine device id of the pad. Adding a pad that is
// already connected does nothing; a pad that comes back is reconnected.
int GamepadAdded(int backendId, const std::string& name);
void GamepadRemoved(int backendId);
void GamepadButtonChanged(int backendId, GamepadButton button, bool down);
void GamepadAxisChanged(int backendId, GamepadAxis axis, float value);

// The window's drawable size in pixels (touch and joystick maths use it).
void ScreenResized(int width, int height);
// The window lost focus: every held key and button is released, so nothing
// stays stuck down.
void ReleaseAll();

}  // namespace engine::InputFeed
