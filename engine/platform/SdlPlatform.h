#pragma once
// The SDL2 desktop platform: a resizable window (full screen and a chosen
// resolution), the event pump and presenting software frames.
//
// The pump feeds keyboard, mouse (also as touch) and controllers (with
// hot-plug) to the input devices through SdlInput, and turns window events
// into the world's application notifications: focus lost sends focus false
// and pause true, focus gained the reverse; closing the window (or any quit
// request) ends the pump. F11 and Alt+Enter toggle full screen.
#include <string>
#include <vector>

#include "engine/platform/Display.h"
#include "engine/render/Surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct WindowOptions {
    std::string title = "Quelmire";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
};

class SdlPlatform : public Display {
public:
    SdlPlatform() = default;
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Whether the environment names a display at all (DISPLAY,
    // WAYLAND_DISPLAY or SDL_VIDEODRIVER), checked before starting SDL.
    static bool DisplayConfigured();

    // Starts SDL's video, controllers and events and opens the window.
    // False, with the reason in `whyNot`, when there is no usable display.
    bool Open(const WindowOptions& options, std::string* whyNot = nullptr);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    // Handles every pending event. Returns false once quitting was asked
    // (the window was closed).
    bool PumpEvents();
    bool QuitRequested() const { return quit; }
    void RequestQuit() { quit = true; }

    // Size in pixels that frames should have (the window's drawable size).
    int FrameWidth() const;
    int FrameHeight() const;
    // Shows a frame, scaled to the window when sizes differ.
    void Present(const Surface& frame);

    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen; }

    // The display service: the window's display modes (windowed, also the
    // standard sizes that fit the desktop), its size, and switching. A size
    // the display does not list, or that reads back different, is refused
    // and the window goes back to what it was.
    std::vector<Resolution> Modes() const override;
    Resolution CurrentResolution() const override;
    bool IsFullScreen() const override { return fullscreen; }
    bool SetResolution(int width, int height, bool fullScreen) override;
    void SetVSync(bool on);
    // Hertz of the window's display (60 when unknown).
    double RefreshRate() const;
    std::string VideoDriver() const;
    std::string RendererName() const;

private:
    void HandleWindowEvent(int windowEvent);
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    bool quit = false;
    bool fullscreen = false;
    bool paused = false;
    bool sdlStarted = false;
    int vsync = -1;  // unknown
};

}  // namespace engine
