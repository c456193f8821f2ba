/*
 * Times three interface jobs: opening the settings screen, rebinding a key, and a frame with or
 * without the developer overlays. Each calls FreshSettingsScene, which empties the world and the
 * asset registry before loading a small scene, so a benchmark creates its own objects and assets
 * after that call. Work that only prepares the next round runs with the timer paused. At the end
 * each puts back the process-wide state it replaced, such as the installed display or the
 * developer mode.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessDisplay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"
#include "game/Debug/BetaInfo.h"
#include "game/Debug/DebugConsole.h"
#include "game/Debug/DebugMenu.h"
#include "game/Debug/DeveloperMode.h"
#include "game/Settings/GameSettings.h"
#include "game/Settings/SettingsManager.h"
#include "game/Templates/DeveloperToolsTemplate.h"
#include "game/Templates/SettingsScreenTemplate.h"
#include "game/UI/RebindActionUI.h"

namespace {

// A scene of its own with a settings manager on fresh settings.
game::GameSettings* FreshSettingsScene() {
    // Pointers to earlier world objects and assets are dead after these two resets. The settings
    // returned below belong to the new registry and last until its next reset.
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    auto* settings = engine::AssetRegistry::Get().Create<game::GameSettings>("PlayerSettings");
    auto* defaults = engine::AssetRegistry::Get().Create<game::GameSettings>("Defaults");
    // Captures the two pointers by value, because the scene function runs later, when LoadSceneNow
    // builds the scene.
    engine::World::Get().RegisterScene("Bench", [settings, defaults] {
        auto* m = engine::GameObject::Create("Settings")->AddComponent<game::SettingsManager>();
        m->playerSettings = settings;
        m->defaultSettings.mobile = defaults;
    });
    engine::World::Get().LoadSceneNow("Bench");
    engine::World::Get().Step(1.0f / 60.0f);
    return settings;
}

}  // namespace

// The settings screen built, every control bound (one frame for the binders'
// start) and its draw list made, on a display listing 30 modes.
static void BM_OpenSettingsScreen(benchmark::State& state) {
    engine::HeadlessDisplay display;
    display.modes.clear();
    // All modes are 16:9, from 640 x 360 up to 2496 x 1404; index 10, made current below, is 1280
    // x 720.
    for (int i = 0; i < 30; ++i) display.modes.push_back({640 + 64 * i, 360 + 36 * i, 60});
    display.current = display.modes[10];
    game::GameSettings* settings = FreshSettingsScene();
    engine::Display::Install(&display);
    auto& world = engine::World::Get();
    for (auto _ : state) {
        // Declared outside the template so that the build function can fill it and it stays in
        // scope for the whole iteration.
        game::SettingsScreen screen;
        engine::GameObject* root = world.Instantiate(engine::Template{"Screen", [&](engine::GameObject& go) {
            screen = game::SettingsScreenTemplate::Build(go.transform(), settings);
        }});
        world.Step(1.0f / 60.0f);
        auto items = engine::BuildUIDrawList();
        benchmark::DoNotOptimize(items.data());
        state.PauseTiming();
        // The screen is removed and one more frame run while the timer is paused, so screens do
        // not pile up and each iteration opens just one.
        engine::Destroy(root);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    // The installed display is a local, so it has to be uninstalled before this function returns.
    engine::Display::Install(nullptr);
    engine::World::Reset();
}
BENCHMARK(BM_OpenSettingsScreen)->Unit(benchmark::kMillisecond);

// One rebind on the main thread: listen, a key offered, the duplicate check,
// the override, every row of the map refreshed, the overrides serialised and
// handed to the writer thread.
static void BM_RebindRound(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "quelmire-bench-rebind").string();
    std::filesystem::create_directories(dir);
    ::setenv("QUELMIRE_DATA_DIR", dir.c_str(), 1);
    // Follows the change of the data folder, so that prefs start over with the temporary one.
    engine::Prefs::Reset();
    FreshSettingsScene();
    std::string text = R"({"type":"InputActionAsset","name":"BenchControls","maps":[{"name":"Ingame","actions":[)";
    for (int a = 0; a < 12; ++a) {
        char id[64];
        // Pads the index to 12 digits, so 3 ends in 000000000003. The row loop below formats its
        // ids the same way, which is how each row finds its binding.
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", a);
        if (a) text += ",";
        // Action A0 is bound to f1 and A11 to f12, so every action starts on a different key.
        text += R"({"name":"A)" + std::to_string(a) + R"(","bindings":[{"id":")" + id + R"(","path":"<Keyboard>/f)" +
                std::to_string(a + 1) + R"(","groups":"Keyboard"}]})";
    }
    text += "]}]}";
    engine::ContentErrors errors;
    engine::AssetRegistry::Get().LoadText(text, "input/bench.json", errors);
    auto* asset = engine::AssetRegistry::Get().Find<engine::InputActionAsset>("BenchControls");
    std::vector<game::RebindActionUI*> rows;
    for (int a = 0; a < 12; ++a) {
        auto* go = engine::GameObject::Create("Row");
        auto* row = go->AddComponent<game::RebindActionUI>();
        row->m_BindingText = go->AddComponent<engine::Text>();
        row->SetActionReference(asset, "Ingame/A" + std::to_string(a));
        char id[64];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", a);
        row->SetBindingId(id);
        rows.push_back(row);
    }
    bool flip = false;
    for (auto _ : state) {
        // Alternates y and x, so each round really changes the binding. No other row uses either
        // key, so the duplicate check goes through without a conflict.
        const char* key = flip ? "x" : "y";
        flip = !flip;
        rows[0]->StartInteractiveRebind();
        engine::InputFeed::KeyDown(key);
        engine::InputSystem::Update();
        benchmark::DoNotOptimize(rows[0]->m_BindingText->text.data());
        state.PauseTiming();
        // The release is fed and processed untimed, so the next round starts with no key held.
        engine::InputFeed::KeyUp(key);
        engine::InputSystem::Update();
        state.ResumeTiming();
    }
    // The writer thread must be finished before prefs are reset and its folder is deleted.
    engine::Prefs::WaitForBackgroundWrites();
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    engine::Prefs::Reset();
    std::filesystem::remove_all(dir);
    ::unsetenv("QUELMIRE_DATA_DIR");
}
BENCHMARK(BM_RebindRound)->Unit(benchmark::kMicrosecond);

// A headless frame with the developer overlays: /1 with --developer (49
// console lines, the build overlay, the menu open), /0 without. The counter
// overlay_work is the overlays' updates plus their draw items.
static void BM_DebugOverlayFrame(benchmark::State& state) {
    bool developer = state.range(0) != 0;
    FreshSettingsScene();
    // Set before the tools are built, so the template sees the mode. The parts are tested for null
    // below, since a build may leave some out.
    game::DeveloperMode::Set(developer);
    auto& world = engine::World::Get();
    game::DeveloperTools tools;
    engine::GameObject* root = world.Instantiate(engine::Template{"Managers", [&](engine::GameObject& go) {
        tools = game::DeveloperToolsTemplate::Build(go);
    }});
    world.Step(1.0f / 60.0f);
    // 60 lines are more than the 49 the console shows, so its text is full.
    for (int i = 0; i < 60; ++i) game::DebugConsole::Log("Cloud save line " + std::to_string(i));
    if (tools.menu) tools.menu->ToggleMenu(true);
    if (tools.betaInfo) tools.betaInfo->gameObject()->SetActive(true);
    if (tools.console) tools.console->debugText->canvas()->SetEnabled(developer);
    world.Step(1.0f / 60.0f);
    size_t work = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        auto items = engine::BuildUIDrawList();
        // Cleared each frame, so after the loop it holds the last frame's items and not a sum over
        // all iterations.
        work = 0;
        // An item counts if its graphic sits under the Managers root, which leaves out whatever
        // else is drawn; items without a graphic are passed over.
        for (auto& item : items)
            if (item.graphic && item.graphic->transform()->root() == root->transform()) ++work;
        benchmark::DoNotOptimize(items.data());
    }
    // Behaviours of the overlays that update every frame.
    work += world.FindObjectsOfType<game::BetaInfo>(false).size() + world.FindObjectsOfType<game::DebugMenu>(false).size();
    // With 12 overlay items and two updating behaviours the counter reads 14.
    state.counters["overlay_work"] = static_cast<double>(work);
    // The mode is process-wide, so it is reset to keep the /1 run from affecting later benchmarks.
    game::DeveloperMode::Reset();
    engine::World::Reset();
}
BENCHMARK(BM_DebugOverlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
