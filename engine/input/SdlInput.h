#pragma once
// SDL2 input backend: turns SDL events into device state.
//
// Wiring, in the window backend:
//   SDL_Init(... | SDL_INIT_GAMECONTROLLER);   // needed for gamepads
//   while (SDL_PollEvent(&e)) { engine::SdlInput::HandleEvent(e); ... }
//   ...
//   engine::SdlInput::Shutdown();              // before SDL_Quit
// Controllers plugged in before start arrive as SDL_CONTROLLERDEVICEADDED
// events, so hot-plug and start-up take the same path.
union SDL_Event;

namespace engine::SdlInput {

// Feeds keyboard, mouse (also as touch), controller (with hot-plug) and
// window focus/size events. Returns true when the event was an input event.
bool HandleEvent(const SDL_Event& event);
// The control name of an SDL scancode ("space", "leftShift"), or nullptr.
const char* KeyName(int scancode);
// Closes every opened controller.
void Shutdown();

}  // namespace engine::SdlInput
