/*
 * Runs an SDL window from start to shutdown: Open builds the window and renderer, PumpEvents
 * spreads each event to input, the world and the display events, and Present uploads a finished
 * frame through one streaming texture. Close undoes whatever part of Open succeeded, so it serves
 * failed starts and the destructor alike. The fullscreen flag records the last switch that worked,
 * and Modes, SetResolution and the toggle key all depend on it.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/SdlInput.h"
#include "engine/scene/World.h"

namespace engine {

SdlPlatform::~SdlPlatform() { Close(); }

bool SdlPlatform::DisplayConfigured() {
    auto set = [](const char* n) {
        const char* v = std::getenv(n);
        // A variable that is set but empty counts as unset.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

bool SdlPlatform::Open(const WindowOptions& options, std::string* whyNot) {
    // The message, including SDL_GetError, is built before Close runs, because the SDL calls in
    // Close could replace the error text.
    auto fail = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        Close();
        return false;
    };
    if (!DisplayConfigured()) return fail("no display is configured (DISPLAY and WAYLAND_DISPLAY are unset)");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return fail(std::string("SDL could not start its video: ") + SDL_GetError());
    // Set as soon as SDL_Init succeeds, so that a later failure in Open still makes Close shut SDL
    // down.
    sdlStarted = true;
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = options.width > 0 ? options.width : 1280, h = options.height > 0 ? options.height : 720;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) return fail(std::string("SDL could not open a window: ") + SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a usable accelerated driver the window still works through SDL's software renderer.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return fail(std::string("SDL could not create a renderer: ") + SDL_GetError());
    fullscreen = options.fullscreen;
    SDL_SetWindowMinimumSize(window, 320, 180);
    int fw = 0, fh = 0;
    SDL_GetRendererOutputSize(renderer, &fw, &fh);
    // A hand-made size event gives the input side the starting size by the same route as later
    // changes. It carries renderer pixels, which can exceed the window size on high-DPI screens.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = fw;
    resized.window.data2 = fh;
    SdlInput::HandleEvent(resized);
    return true;
}

// Goes from dependent to owner: the texture belongs to the renderer, and the renderer to the
// window. Cleared pointers and sdlStarted make a second call do nothing, and the subsystem flags
// match those in Open because SDL counts starts and quits.
void SdlPlatform::Close() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    textureW = textureH = 0;
    if (sdlStarted) {
        SdlInput::Shutdown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
        sdlStarted = false;
    }
}

void SdlPlatform::HandleWindowEvent(int windowEvent) {
    auto& world = World::Get();
    switch (windowEvent) {
        case SDL_WINDOWEVENT_CLOSE: quit = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            world.SendApplicationFocus(false);
            // The flag limits pause messages to real changes: a second focus loss in a row sends
            // focus false again but no second pause.
            if (!paused) {
                paused = true;
                world.SendApplicationPause(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SendApplicationFocus(true);
            if (paused) {
                paused = false;
                world.SendApplicationPause(false);
            }
            break;
        default: break;
    }
}

bool SdlPlatform::PumpEvents() {
    if (!sdlStarted) return !quit;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Input sees each event first, including those the switch below also handles.
        SdlInput::HandleEvent(e);
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window.event); break;
            case SDL_TEXTINPUT: Display::OnTextInput().Invoke(std::string(e.text.text)); break;
            case SDL_KEYDOWN:
                // Key repeats count here, so holding backspace keeps erasing. The full screen
                // toggle below ignores them, or a held F11 would flip back and forth.
                if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) Display::OnTextBackspace().Invoke();
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                                      (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                {
                    SetFullscreen(!fullscreen);
                    // Sends the state actually reached, which is the old one if SDL refused the
                    // switch.
                    Display::OnFullScreenToggled().Invoke(fullscreen);
                }
                break;
            default: break;
        }
    }
    return !quit;
}

int SdlPlatform::FrameWidth() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return w > 0 ? w : 1280;
}

int SdlPlatform::FrameHeight() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return h > 0 ? h : 720;
}

void SdlPlatform::Present(const Surface& frame) {
    if (!renderer || frame.width() == 0 || frame.height() == 0) return;
    // The texture is reused until the frame size changes. If creation fails the pointer stays
    // null, so the next frame tries again.
    if (!texture || textureW != frame.width() || textureH != frame.height()) {
        if (texture) SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
        if (!texture) {
            Log::Error(std::string("Could not create the frame texture: ") + SDL_GetError());
            return;
        }
        textureW = frame.width();
        textureH = frame.height();
    }
    // The last argument is the row length in bytes, at four bytes a pixel: a 1280-wide frame has
    // rows of 5120.
    SDL_UpdateTexture(texture, nullptr, frame.Data(), frame.width() * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void SdlPlatform::SetFullscreen(bool on) {
    if (!window) return;
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Could not switch full screen: ") + SDL_GetError());
        return;
    }
    fullscreen = on;
}

namespace {
// Window sizes offered besides the display's own modes, when they fit.
constexpr int kStandardSizes[][2] = {{3840, 2160}, {2560, 1440}, {1920, 1080}, {1600, 900}, {1366, 768},
                                     {1280, 720}, {1024, 576}, {960, 540}, {800, 450}, {640, 360}};
}  // namespace

std::vector<Resolution> SdlPlatform::Modes() const {
    std::vector<Resolution> out;
    if (!window) return out;
    int index = SDL_GetWindowDisplayIndex(window);
    if (index < 0) index = 0;
    int count = SDL_GetNumDisplayModes(index);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(index, i, &m) == 0) out.push_back({m.w, m.h, m.refresh_rate});
    }
    // Standard sizes are offered only for a window, where no matching display mode is needed. On a
    // 1920x1080 desktop the two larger entries drop out and eight remain, some perhaps repeating a
    // display mode.
    if (!fullscreen) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(index, &desktop) == 0)
            for (auto& size : kStandardSizes)
                if (size[0] <= desktop.w && size[1] <= desktop.h) out.push_back({size[0], size[1], desktop.refresh_rate});
    }
    return out;
}

Resolution SdlPlatform::CurrentResolution() const {
    Resolution r;
    if (!window) return r;
    SDL_GetWindowSize(window, &r.width, &r.height);
    r.refreshRate = static_cast<int>(RefreshRate());
    return r;
}

bool SdlPlatform::SetResolution(int width, int height, bool fullScreen) {
    if (!window || width <= 0 || height <= 0) return false;
    // The list depends on the present state: from full screen, 960x540 is accepted only if the
    // display itself reports it.
    std::vector<Resolution> modes = Modes();
    bool listed = false;
    for (auto& m : modes) listed = listed || (m.width == width && m.height == height);
    if (!listed) return false;
    Resolution before = CurrentResolution();
    bool wasFull = fullscreen;
    // Full screen is left before the old size is set, since that size applies to the window.
    auto restore = [&] {
        SDL_SetWindowFullscreen(window, wasFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        fullscreen = wasFull;
        if (!wasFull) SDL_SetWindowSize(window, before.width, before.height);
    };
    if (fullScreen) {
        SDL_DisplayMode mode{};
        mode.w = width;
        mode.h = height;
        SDL_DisplayMode closest{};
        int index = std::max(0, SDL_GetWindowDisplayIndex(window));
        // The order matters: SDL uses the window's display mode when it enters real full screen,
        // so the mode is set first. Any failing step stops the chain and rolls back.
        if (!SDL_GetClosestDisplayMode(index, &mode, &closest) || SDL_SetWindowDisplayMode(window, &closest) != 0 ||
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
            restore();
            return false;
        }
        fullscreen = true;
    } else {
        // Nothing has changed yet if leaving full screen fails, so no rollback is needed.
        if (fullscreen && SDL_SetWindowFullscreen(window, 0) != 0) return false;
        fullscreen = false;
        SDL_SetWindowSize(window, width, height);
    }
    // A call that succeeds may still give another size, for instance when the closest mode is
    // larger than asked or the window manager limits the window, so the result is read back.
    Resolution after = CurrentResolution();
    if (after.width != width || after.height != height) {
        restore();
        return false;
    }
    return true;
}

void SdlPlatform::SetVSync(bool on) {
    // Because vsync starts at -1, the first call with a renderer gets through for either value;
    // later calls pass only on a change.
    if (!renderer || vsync == (on ? 1 : 0)) return;
    vsync = on ? 1 : 0;
    SDL_RenderSetVSync(renderer, on ? 1 : 0);
}

double SdlPlatform::RefreshRate() const {
    SDL_DisplayMode mode{};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    // SDL reports a rate of 0 when it does not know it, which would be useless for frame timing.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

std::string SdlPlatform::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running.
    return d ? d : "none";
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name) return info.name;
    return "none";
}

}  // namespace engine
