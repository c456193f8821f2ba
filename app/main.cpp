// The game's executable: parses the command line, wires a backend into the
// engine and starts the boot scene. With a display it opens an SDL2 window
// (drawn by the software renderer, sound through the SDL2 mixer); without
// one, or with --headless, it runs the same frames with no window.
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputWorldSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/Scenes/GameScenes.h"

namespace {

constexpr const char* kUsage =
    "usage: quelmire [--headless] [--frames N] [--content DIR] [--fullscreen] [--resolution WxH] "
    "[--screenshot FILE] [--script FILE]";

struct Options {
    bool headless = false;
    long long frames = -1;  // -1: until quit
    std::string contentDir = QUELMIRE_CONTENT_DIR;
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string screenshot;  // PNG of the last frame
    std::string script;      // scripted input, for tests
};

bool ParseCount(const char* s, long long& out) {
    auto [end, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *end == '\0' && out >= 0;
}

bool ParseResolution(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseCount(s.substr(0, x).c_str(), a) || !ParseCount(s.substr(x + 1).c_str(), b)) return false;
    if (a < 320 || b < 180 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool ParseArgs(int argc, char** argv, Options& opts) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            out = argv[++i];
            return true;
        };
        if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--frames") {
            if (i + 1 >= argc || !ParseCount(argv[++i], opts.frames)) return false;
        } else if (a == "--content") {
            if (!value(opts.contentDir)) return false;
        } else if (a == "--fullscreen") {
            opts.fullscreen = true;
        } else if (a == "--resolution") {
            std::string r;
            if (!value(r) || !ParseResolution(r, opts.width, opts.height)) return false;
        } else if (a == "--screenshot") {
            if (!value(opts.screenshot)) return false;
        } else if (a == "--script") {
            if (!value(opts.script)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Scripted input for tests: lines "<frame> key-down <key>", "<frame> key-up
// <key>", "<frame> close" (closes the window) and "<frame> screenshot <file>".
// In a window the keys go through SDL's own event queue, so they take the
// same path as a real keyboard.
struct ScriptLine {
    long long frame = 0;
    std::string command, arg;
};

bool LoadScript(const std::string& path, std::vector<ScriptLine>& out) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("Cannot read the input script " + path);
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        ScriptLine s;
        if (!(ss >> s.frame >> s.command) || s.frame < 0 ||
            (s.command != "key-down" && s.command != "key-up" && s.command != "close" && s.command != "screenshot")) {
            engine::Log::Error("Input script " + path + " line " + std::to_string(number) + " is not understood: " + line);
            return false;
        }
        ss >> s.arg;
        if (s.command != "close" && s.arg.empty()) {
            engine::Log::Error("Input script " + path + " line " + std::to_string(number) + " lacks its argument");
            return false;
        }
        out.push_back(s);
    }
    return true;
}

int ScancodeOf(const std::string& key) {
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        if (const char* n = engine::SdlInput::KeyName(sc); n && key == n) return sc;
    return -1;
}

void PushKey(const std::string& key, bool down) {
    int sc = ScancodeOf(key);
    if (sc < 0) {
        engine::Log::Warning("Input script names an unknown key '" + key + "'");
        return;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    SDL_PushEvent(&e);
}

void PushClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

// Reports what the action maps saw, so a script run shows input arriving.
void LogActionPresses() {
    for (auto* asset : engine::AssetRegistry::Get().All<engine::InputActionAsset>())
        for (auto& map : asset->maps)
            for (auto& action : map.actions)
                if (action.WasPressedThisFrame()) engine::Log::Info("Input action " + map.name + "/" + action.name + " pressed");
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    if (!ParseArgs(argc, argv, opts)) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    std::vector<ScriptLine> script;
    if (!opts.script.empty() && !LoadScript(opts.script, script)) return 2;
    // Broken content would only fail later and somewhere less obvious: refuse
    // to start, naming every bad file and field.
    engine::ContentErrors contentErrors;
    if (!engine::AssetRegistry::Get().LoadDirectory(opts.contentDir, contentErrors)) {
        contentErrors.LogAll();
        engine::Log::Error("The game cannot start: " + std::to_string(contentErrors.Count()) +
                           " content error(s) in " + opts.contentDir);
        return 1;
    }
    engine::Random::InitState(engine::Random::EntropySeed());
    auto& world = engine::World::Get();
    game::RegisterGameScenes();

    engine::SdlPlatform platform;
    bool windowed = false;
    if (opts.headless) {
        engine::Log::Info("Running headless (--headless)");
    } else {
        engine::WindowOptions w;
        w.width = opts.width;
        w.height = opts.height;
        w.fullscreen = opts.fullscreen;
        std::string why;
        if (platform.Open(w, &why)) {
            windowed = true;
            engine::Log::Info("Display: SDL2 window " + std::to_string(platform.FrameWidth()) + "x" +
                              std::to_string(platform.FrameHeight()) + " (video driver " + platform.VideoDriver() +
                              ", renderer " + platform.RendererName() + ")");
            engine::Application::SetRefreshRate(platform.RefreshRate());
            engine::AudioEngine::UseSdlDevice();
        } else {
            engine::Log::Warning("No display available: " + why + "; running headless");
        }
    }

    engine::Subscription activityLog;
    if (!script.empty()) {
        engine::InputWorldSystem::Ensure();
        for (auto* asset : engine::AssetRegistry::Get().All<engine::InputActionAsset>())
            for (auto& map : asset->maps) map.Enable();
        activityLog = engine::InputSystem::onActivity().Subscribe([](const std::vector<engine::InputSystem::Activity>& list) {
            for (auto& a : list) engine::Log::Info("Input: " + a.path);
        });
    }

    world.LoadSceneNow(game::BootSceneName);
    engine::SoftwareRenderer renderer;
    engine::Surface frame;
    auto render = [&](int w, int h) {
        if (frame.width() != w || frame.height() != h) frame.Resize(w, h);
        renderer.RenderFrame(frame);
    };
    auto writeShot = [&](const std::string& path) {
        render(windowed ? platform.FrameWidth() : opts.width, windowed ? platform.FrameHeight() : opts.height);
        if (frame.WritePng(path)) engine::Log::Info("Screenshot written to " + path);
    };

    constexpr float kFrame = 1.0f / 60.0f;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool closedByWindow = false;
    for (long long n = 0; (opts.frames < 0 || n < opts.frames) && !engine::Application::IsQuitRequested(); ++n) {
        for (auto& s : script) {
            if (s.frame != n) continue;
            if (s.command == "screenshot") {
                writeShot(s.arg);
            } else if (s.command == "close") {
                if (windowed) PushClose();
                else engine::Application::Quit(0);
            } else if (windowed) {
                PushKey(s.arg, s.command == "key-down");
            } else if (s.command == "key-down") {
                engine::InputFeed::KeyDown(s.arg);
            } else {
                engine::InputFeed::KeyUp(s.arg);
            }
        }
        if (windowed && !platform.PumpEvents()) {
            // Closing the window takes the game's own quit path.
            closedByWindow = true;
            engine::Application::Quit(0);
            break;
        }
        float delta = kFrame;
        if (windowed) {
            platform.SetVSync(engine::Application::vSyncCount > 0);
            // The game's target frame rate; unpaced and without vsync, the
            // screen's refresh rate, so an idle menu does not spin a core.
            double interval = engine::Application::FrameInterval();
            if (interval <= 0 && engine::Application::vSyncCount <= 0) interval = 1.0 / engine::Application::RefreshRate();
            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - last) / freq;
            if (elapsed < interval) SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            delta = static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
            if (delta > 0.1f) delta = 0.1f;  // a stall must not fling the game forward
        }
        // The interface lays out on the window's drawable size.
        if (windowed && (engine::Screen::width != platform.FrameWidth() || engine::Screen::height != platform.FrameHeight()))
            engine::Screen::SetSize(platform.FrameWidth(), platform.FrameHeight());
        world.Step(delta);
        if (!script.empty()) LogActionPresses();
        if (windowed) {
            // A lower render scale draws fewer pixels; the window scales them up.
            float scale = std::clamp(engine::RenderPipeline::renderScale, 0.25f, 2.0f);
            render(std::max(1, static_cast<int>(static_cast<float>(platform.FrameWidth()) * scale)),
                   std::max(1, static_cast<int>(static_cast<float>(platform.FrameHeight()) * scale)));
            platform.Present(frame);
        }
    }
    if (closedByWindow) engine::Log::Info("Window closed; quitting");
    if (!opts.screenshot.empty()) writeShot(opts.screenshot);
    world.SendApplicationQuit();
    int exitCode = engine::Application::ExitCode();
    activityLog = {};
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    engine::AudioEngine::CloseDevice();
    engine::Fonts::Shutdown();
    platform.Close();
    SDL_Quit();
    return exitCode;
}
