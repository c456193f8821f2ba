// The game's executable: parses the command line, wires a backend into the
// engine and starts the boot scene.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/Scenes/GameScenes.h"

namespace {

constexpr const char* kUsage = "usage: quelmire [--headless] [--frames N] [--content DIR]";

struct Options {
    bool headless = false;
    long long frames = -1;  // -1: until quit
    std::string contentDir = QUELMIRE_CONTENT_DIR;
};

bool ParseArgs(int argc, char** argv, Options& opts) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            opts.headless = true;
        } else if (a == "--frames") {
            if (i + 1 >= argc) return false;
            const char* s = argv[++i];
            long long n = 0;
            auto [end, ec] = std::from_chars(s, s + std::strlen(s), n);
            if (ec != std::errc() || *end != '\0' || n < 0) return false;
            opts.frames = n;
        } else if (a == "--content") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
            opts.contentDir = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opts;
    if (!ParseArgs(argc, argv, opts)) {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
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
    if (!opts.headless) engine::Log::Info("No window backend yet; running headless");
    world.LoadSceneNow(game::BootSceneName);
    constexpr float kFrame = 1.0f / 60.0f;
    for (long long frame = 0; (opts.frames < 0 || frame < opts.frames) && !engine::Application::IsQuitRequested(); ++frame)
        world.Step(kFrame);
    world.SendApplicationQuit();
    int exitCode = engine::Application::ExitCode();
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    return exitCode;
}
