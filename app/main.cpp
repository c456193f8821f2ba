// The game's executable: parses the command line, wires a backend into the
// engine and starts the boot scene. With a display it opens an SDL2 window
// (drawn by the software renderer, sound through the SDL2 mixer); without
// one, or with --headless, it runs the same frames with no window.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <charconv>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputWorldSystem.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Display.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/Debug/DeveloperMode.h"
#include "game/Debug/ScriptedRun.h"
#include "game/Managers/DataManager.h"
#include "game/Scenes/GameScenes.h"

namespace {

// The folder a file would be written into must already exist: a typo in a
// path should fail at start, not create folders or lose the picture at exit.
std::string FolderProblem(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return "the folder '" + folder.string() + "' does not exist";
    return {};
}

std::string SceneProblem(const std::string& name) {
    for (const auto& known : game::GameSceneNames())
        if (known == name) return {};
    return "no scene is named '" + name + "'";
}

std::string FloorProblem(const std::string& n) {
    int v = 0;
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    if (ec != std::errc() || end != n.data() + n.size() || v < 1) return "wait-floor takes a floor number from 1, got '" + n + "'";
    return {};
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

// SIGINT and SIGTERM take the game's own quit path (quit notification,
// saves), polled once a frame; the handler only records which arrived.
volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int signal) { quitSignal = signal; }

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // SDL would otherwise turn them into its own quit event in a window only.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

// Sleeps out the rest of the frame the game's target frame rate asks for
// (unpaced and without vsync: the screen's refresh rate, so an idle menu does
// not spin a core) and gives the real time the frame took.
class FramePacer {
public:
    float Wait() {
        double interval = engine::Application::FrameInterval();
        if (interval <= 0 && engine::Application::vSyncCount <= 0) interval = 1.0 / engine::Application::RefreshRate();
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / freq;
        if (elapsed < interval) SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000.0));
        now = SDL_GetPerformanceCounter();
        float delta = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        return std::min(delta, 0.1f);  // a stall must not fling the game forward
    }

private:
    Uint64 last = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
};

// Leak reports name the library of each frame, and the suppression file
// (app/lsan-suppressions.txt) matches system libraries by those names. A
// library unloaded before exit (SDL drops its GL and sound libraries on quit)
// would show as "<unknown module>" and match nothing, so in sanitizer builds
// every library loaded by now stays loaded to the end.
void KeepLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) ::dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    std::string error;
    if (!CommandLine::Parse(argc, argv, opts, error)) {
        std::fprintf(stderr, "quelmire: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (opts.help) {
        std::printf("%s", CommandLine::Usage().c_str());
        return 0;
    }
    if (opts.version) {
        std::printf("quelmire %s\n", engine::Application::version().c_str());
        return 0;
    }
    if (!opts.screenshot.empty())
        if (std::string why = FolderProblem(opts.screenshot); !why.empty()) {
            engine::Log::Error("--screenshot " + opts.screenshot + ": " + why);
            return 1;
        }
    InstallQuitSignals();

    // Filled in below once the window is known; the script reads them when it runs.
    engine::SdlPlatform platform;
    bool windowed = false;
    bool shotFailed = false;
    engine::SoftwareRenderer renderer;
    // Frames for the window are drawn in bands on worker threads; headless
    // runs draw on this thread alone.
    if (windowed) {
        renderer.SetThreads(engine::SoftwareRenderer::ConfiguredThreads());
        engine::Log::Info("Drawing frames on " + std::to_string(renderer.Threads()) + " thread(s)");
    }
    engine::Surface frame;
    auto render = [&](int w, int h) {
        if (frame.width() != w || frame.height() != h) frame.Resize(w, h);
        renderer.RenderFrame(frame);
    };
    auto writeShot = [&](const std::string& path) {
        render(windowed ? platform.FrameWidth() : opts.width, windowed ? platform.FrameHeight() : opts.height);
        if (frame.WritePng(path)) engine::Log::Info("Screenshot written to " + path);
        else shotFailed = true;
    };

    InputScript script;
    script.Add({"key-down", "KEY", [&](const std::string& key) {
                    if (windowed) PushKey(key, true);
                    else engine::InputFeed::KeyDown(key);
                }, {}, {}});
    script.Add({"key-up", "KEY", [&](const std::string& key) {
                    if (windowed) PushKey(key, false);
                    else engine::InputFeed::KeyUp(key);
                }, {}, {}});
    script.Add({"close", "", [&](const std::string&) {
                    if (windowed) PushClose();
                    else engine::Application::Quit(0);
                }, {}, {}});
    script.Add({"screenshot", "FILE", writeShot, FolderProblem, {}});
    // The game's own steps: waits hold the script until they are met.
    script.Add({"wait-scene", "NAME", [](const std::string&) {}, SceneProblem,
                [](const std::string& name) { return game::ScriptedRun::SceneIs(name); }});
    script.Add({"wait-floor", "N", [](const std::string&) {}, FloorProblem,
                [](const std::string& n) { return game::ScriptedRun::FloorReached(std::stoi(n)); }});
    // The player walks there; a walk that cannot start or finish fails the run.
    script.Add({"walk-to", "exit|lever", [](const std::string& target) {
                    if (!game::ScriptedRun::WalkTo(target)) engine::Application::Quit(1);
                }, game::ScriptedRun::CheckWalkTarget, [](const std::string&) {
                    if (!game::ScriptedRun::WalkStep()) return false;
                    if (game::ScriptedRun::WalkFailed()) engine::Application::Quit(1);
                    return true;
                }});
    script.Add({"raise", "CHANNEL", [](const std::string& name) { game::ScriptedRun::Raise(name); }, {}, {}});
    script.Add({"click", "NAME", [](const std::string& name) { game::ScriptedRun::Click(name); }, {}, {}});
    script.Add({"give", "ITEM N", [](const std::string& arg) { game::ScriptedRun::Give(arg); },
                game::ScriptedRun::CheckGive, {}});
    // A check: the interface's selection must be the object NAME, else the run fails.
    script.Add({"expect-selected", "NAME", [](const std::string& name) {
                    auto* es = engine::EventSystem::current();
                    engine::GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
                    std::string got = selected ? selected->name : "nothing";
                    if (got == name) {
                        engine::Log::Info("Selected: " + name);
                        return;
                    }
                    engine::Log::Error("Expected '" + name + "' to be selected, but " + got + " is");
                    engine::Application::Quit(1);
                }, {}, {}});
    if (!opts.script.empty() && !script.Load(opts.script, error)) {
        engine::Log::Error(error);
        return 2;
    }

    // Broken content would only fail later and somewhere less obvious: refuse
    // to start, naming every bad file and field.
    engine::ContentErrors contentErrors;
    bool contentOk = engine::AssetRegistry::Get().LoadDirectory(opts.contentDir, contentErrors);
    if (std::filesystem::is_directory(opts.contentDir))
        contentOk = engine::Localization::LoadContent(opts.contentDir + "/locales", contentErrors) && contentOk;
    if (!contentOk) {
        contentErrors.LogAll();
        engine::Log::Error("The game cannot start: " + std::to_string(contentErrors.Count()) +
                           " content error(s) in " + opts.contentDir);
        return 1;
    }
    // Where saves go, said once; a folder that cannot be used means play
    // without saving rather than an error at every save.
    if (std::string note = engine::Files::DataPathNote(); !note.empty())
        engine::Log::Warning(note + ". Set QUELMIRE_DATA_DIR to choose the folder.");
    if (auto r = engine::Files::CheckDataFolder(); !r)
        engine::Log::Error("The data folder " + engine::Files::DataPath() + " cannot be used (" + r.error +
                           "); the game runs without saving. Set QUELMIRE_DATA_DIR to choose another folder.");
    // One seed and one script repeat a run: every draw comes from this generator.
    const int seed = opts.hasSeed ? opts.seed : engine::Random::EntropySeed();
    if (opts.hasSeed) engine::Log::Info("Random seed " + std::to_string(seed) + " (--seed)");
    engine::Random::InitState(seed);
    auto& world = engine::World::Get();
    game::DeveloperMode::Set(opts.developer);
    if (opts.developer) engine::Log::Info("Developer tools on (--developer): F1 menu, F2 overlays");
    game::RegisterGameScenes();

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
            engine::Display::Install(&platform);
            engine::Display::SetCommandLineChoice(opts.resolutionGiven || opts.fullscreen);
            engine::AudioEngine::UseSdlDevice();
        } else {
            engine::Log::Warning("No display available: " + why + "; running headless");
        }
    }

    engine::Subscription activityLog;
    if (!script.Empty()) {
        engine::InputWorldSystem::Ensure();
        for (auto* asset : engine::AssetRegistry::Get().All<engine::InputActionAsset>())
            for (auto& map : asset->maps) map.Enable();
        activityLog = engine::InputSystem::onActivity().Subscribe([](const std::vector<engine::InputSystem::Activity>& list) {
            for (auto& a : list) engine::Log::Info("Input: " + a.path);
        });
    }
    engine::Subscription quitLog = engine::Application::quitting().Subscribe([] { engine::Log::Info("Quit notification sent"); });

    engine::Subscription sceneLog = world.sceneLoaded.Subscribe(
        [](engine::Scene scene, engine::LoadSceneMode) { engine::Log::Info("Scene loaded: " + scene.name); });
    // Started on another scene, the boot's load never runs: load the save
    // here, so play uses the player's data and saves write a loaded record.
    const bool directStart = !opts.scene.empty() && opts.scene != game::BootSceneName;
    const bool uncomparedNewGame = directStart && game::DataManager::LoadForDirectStart();
    world.LoadSceneNow(directStart ? opts.scene : game::BootSceneName);
    // A new game nobody compared with the cloud is not pushed this session.
    if (uncomparedNewGame)
        if (auto* dm = game::DataManager::Instance()) dm->pushToCloud = false;

    constexpr float kFrame = 1.0f / 60.0f;
    // A run with a frame count is a test or a benchmark: as fast as it goes.
    const bool paced = windowed || opts.frames < 0;
    FramePacer pacer;
    bool closedByWindow = false;
    for (long long n = 0; (opts.frames < 0 || n < opts.frames) && !engine::Application::IsQuitRequested(); ++n) {
        if (quitSignal) {
            engine::Log::Info(std::string("Received ") + (quitSignal == SIGINT ? "SIGINT" : "SIGTERM") + "; quitting");
            engine::Application::Quit(0);
            break;
        }
        script.RunFrame(n);
        if (windowed && !platform.PumpEvents()) {
            // Closing the window takes the game's own quit path.
            closedByWindow = true;
            engine::Application::Quit(0);
            break;
        }
        if (windowed) platform.SetVSync(engine::Application::vSyncCount > 0);
        float delta = paced ? pacer.Wait() : kFrame;
        // The interface lays out on the window's drawable size.
        if (windowed && (engine::Screen::width != platform.FrameWidth() || engine::Screen::height != platform.FrameHeight()))
            engine::Screen::SetSize(platform.FrameWidth(), platform.FrameHeight());
        world.Step(delta);
        if (!script.Empty()) LogActionPresses();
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
    // A picture that was asked for and not written fails the run.
    if (exitCode == 0 && shotFailed) exitCode = 1;
    quitLog = {};
    sceneLog = {};
    activityLog = {};
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    KeepLoadedLibraries();
    engine::AudioEngine::CloseDevice();
    engine::Fonts::Shutdown();
    engine::Display::Install(nullptr);
    platform.Close();
    SDL_Quit();
    return exitCode;
}
