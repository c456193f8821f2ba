/*
 * Times how the game reacts to achievement events, how long a camp frame takes, and what it costs
 * to open the achievement list and the skill tree. The benchmarks share the process-wide world,
 * asset registry and statics, which EnterCamp rebuilds and Leave tears down. EnterCamp therefore
 * has to succeed before anything is looked up, and pointers obtained after it are dead once Leave
 * has run. A skipped benchmark returns without Leave, and a following EnterCamp begins with the
 * same resets.
 */
#include <benchmark/benchmark.h>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/scene/World.h"
#include "game/Achievements/AchievementManager.h"
#include "game/Achievements/AchievementUI.h"
#include "engine/render/Spline.h"
#include "game/Camp/CampCharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/Skills/SkillPanel.h"
#include "game/Skills/SkillUnlockPanel.h"
#include "game/Skills/SkillsDatabase.h"
#include "game/Templates/AchievementListTemplate.h"
#include "game/Templates/SkillTreeTemplate.h"
#include "game/UI/UIFactory.h"
#include "game/Loot/Inventory.h"
#include "game/Loot/ItemScriptableObject.h"
#include "game/Scenes/GameScenes.h"
#include "game/Saving/GameData.h"
#include "game/Variables/BoolVariable.h"
#include "game/Variables/IntVariable.h"

namespace {

// The shipped content and the camp scene (which holds the persistent managers,
// so every achievement is wired), signed out, the tutorial done.
bool EnterCamp() {
    // World objects can point at assets, so they are destroyed before the registry deletes what
    // they point to.
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    engine::ResetAllStatics();
    engine::ContentErrors errors;
    // The collected errors are dropped here; the benchmark shows up as skipped with "no camp".
    if (!engine::AssetRegistry::Get().LoadDirectory(QUELMIRE_CONTENT_DIR, errors)) return false;
    auto* data = engine::AssetRegistry::Get().Find<game::GameData>("GameData");
    // The story flags and the saving switch are set before the scene is loaded, so its objects
    // find them in place when they start.
    data->storyStates.hasSeenTutorial->SetValue(true);
    data->storyStates.hasFinishedIntro->SetValue(true);
    data->disableSaving = true;
    // The scene is loaded by name on the next line, so the names must be registered first.
    game::RegisterGameScenes();
    engine::World::Get().LoadSceneNow(game::CampSceneName);
    // Sixty steps of 1/64 s, a little under one simulated second, let the scene start and settle
    // outside the measurement.
    for (int i = 0; i < 60; ++i) engine::World::Get().Step(1.0f / 64.0f);
    // The manager comes with the scene, so its presence is the test that the camp really came up.
    return game::AchievementManager::Instance() != nullptr;
}

// Same order as at the start of EnterCamp: objects first, then the assets they refer to.
void Leave() {
    engine::World::Reset();
    engine::AssetRegistry::Reset();
    engine::ResetAllStatics();
}

// One counter +1 with every achievement's condition listening.
void BM_AchievementEvent_counter(benchmark::State& state) {
    // Declared before EnterCamp, so the capture also covers loading and, at the end, Leave.
    engine::ScopedLogCapture quiet;
    if (!EnterCamp()) return state.SkipWithError("no camp");
    auto* floors = engine::AssetRegistry::Get().Find<game::IntVariable>("TotalFloorCount");
    // The value stays within 1 to 50: 49 becomes 50 and 50 becomes 1. It differs from the previous
    // value each time, so no iteration is a set to the same number.
    for (auto _ : state) floors->SetValue(floors->Value() % 50 + 1);
    Leave();
}
BENCHMARK(BM_AchievementEvent_counter)->Name("BM_AchievementEvent/counter")->Unit(benchmark::kMicrosecond);

// An inventory add's events (item added, inventory updated) with every
// condition listening.
void BM_AchievementEvent_item(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    if (!EnterCamp()) return state.SkipWithError("no camp");
    auto& reg = engine::AssetRegistry::Get();
    auto* bag = reg.Find<game::Inventory>("PlayerInventory");
    auto* ore = reg.Find<game::ItemScriptableObject>("Item CopperOre");
    // The events are raised directly, so the loop itself puts nothing in the bag and the cost does
    // not grow with the iteration count.
    for (auto _ : state) {
        bag->OnAddItem.Invoke(ore, 1);
        bag->OnUpdateInventory.Invoke();
    }
    Leave();
}
BENCHMARK(BM_AchievementEvent_item)->Name("BM_AchievementEvent/item")->Unit(benchmark::kMicrosecond);

// One headless camp frame: the signs, the area machine, the dialogue panel,
// the story, the managers, the decor and the character walking.
void BM_CampFrame(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    if (!EnterCamp()) return state.SkipWithError("no camp");
    auto characters = engine::World::Get().FindObjectsOfType<game::CampCharacterController>();
    if (characters.empty()) return state.SkipWithError("no camp character");
    game::CampCharacterController* c = characters.front();
    bool out = false;
    for (auto _ : state) {
        // Keep it walking: out to the forge, back to the fire, again.
        if (!c->splineAnimator->isPlaying() && !c->Waiting()) {
            // The flag starts false and flips before use, so the first trip is to the blacksmith
            // and the second back to the main spot.
            out = !out;
            if (out) c->SwitchBlacksmith();
            else c->SwitchMain();
        }
        engine::World::Get().Step(1.0f / 64.0f);
    }
    Leave();
}
BENCHMARK(BM_CampFrame)->Unit(benchmark::kMicrosecond);

// Opening the achievement list: every content achievement's row built and
// refreshed, then sorted.
void BM_OpenAchievementList(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    if (!EnterCamp()) return state.SkipWithError("no camp");
    auto* data = engine::AssetRegistry::Get().Find<game::GameData>("GameData");
    engine::Canvas* canvas = game::UIFactory::ScreenCanvas("BenchCanvas", 0);
    // The list is built once, outside the timing; the loop measures filling it.
    game::AchievementUI* ui = game::AchievementListTemplate::Build(canvas->transform(), data->achievementDatabase);
    for (auto _ : state) {
        ui->Setup();
        ui->Refresh();
        // Replaced rows are cleared away by a world step. Without one they would pile up from
        // iteration to iteration, and the pause keeps that step out of the result.
        state.PauseTiming();
        engine::World::Get().Step(1.0f / 64.0f);  // the old rows go
        state.ResumeTiming();
    }
    // Read before Leave, which destroys the world that holds the list.
    state.counters["rows"] = static_cast<double>(ui->panels.size());
    Leave();
}
BENCHMARK(BM_OpenAchievementList)->Unit(benchmark::kMillisecond);

// Opening the skill tree: every node and connector built and refreshed.
void BM_OpenSkillTree(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    if (!EnterCamp()) return state.SkipWithError("no camp");
    auto* data = engine::AssetRegistry::Get().Find<game::GameData>("GameData");
    engine::Canvas* canvas = game::UIFactory::ScreenCanvas("BenchCanvas", 0);
    size_t nodes = 0;
    for (auto _ : state) {
        // A complete new tree is built on each pass, so construction is part of the measured time.
        game::SkillTreeTemplate::Tree tree = game::SkillTreeTemplate::Build(
            canvas->transform(), data->skillsDatabase->skills, data->skillsDatabase, data->achievementDatabase, nullptr);
        for (game::SkillPanel* n : tree.nodes) n->Refresh();
        tree.details->Refresh();
        // The tree is local to the iteration, so its size is copied out for the counter set after
        // the loop.
        nodes = tree.nodes.size();
        state.PauseTiming();
        // The step after Destroy lets the old tree go before the next one is built, so the canvas
        // holds one tree at a time.
        engine::Destroy(tree.root);
        engine::World::Get().Step(1.0f / 64.0f);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nodes);
    Leave();
}
BENCHMARK(BM_OpenSkillTree)->Unit(benchmark::kMillisecond);

}  // namespace
