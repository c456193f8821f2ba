// The grid pipeline of one floor (every FullGenerate step up to the light
// map) at the default size and larger.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Managers/LevelManager.h"

namespace {
// A square floor of the benchmark's size on a clean grid and generator.
struct BenchFloor {
    engine::ScopedLogCapture quiet;
    game::GenerationSettingsScriptableObject settings;
    game::RoomGenerator generator;
    explicit BenchFloor(int size) {
        engine::Random::Reset();
        game::LevelManager::ResetStatics();
        settings.mapWidth = size;
        settings.mapHeight = size;
        generator.settings = &settings;
        generator.randomSeed = true;
    }
    ~BenchFloor() { game::LevelManager::ResetStatics(); }
};
}  // namespace

static void BM_GenerateFloor(benchmark::State& state) {
    BenchFloor floor(static_cast<int>(state.range(0)));
    floor.settings.secretRoomChance = 1;
    floor.settings.flowerSpawnChance = 0.5f;
    game::RoomGenerator& generator = floor.generator;
    for (auto _ : state) {
        generator.FullGenerate(false);
        benchmark::DoNotOptimize(game::LevelManager::entrance);
    }
    state.counters["cells"] = static_cast<double>(state.range(0) * state.range(0));
}
BENCHMARK(BM_GenerateFloor)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The carving alone: walkers draw several numbers per step and need more
// steps per cell on larger grids, so this phase grows faster than the cells.
static void BM_CarveWithWalkers(benchmark::State& state) {
    BenchFloor floor(static_cast<int>(state.range(0)));
    game::RoomGenerator& generator = floor.generator;
    auto carve = [&] {
        generator.ClearRoom();
        generator.ResetRoom();
        generator.InitGrid(game::LevelManager::LevelGrid);
        generator.WalkerStart();
    };
    for (auto _ : state) carve();
    // One more floor through a recording source, to report its draws.
    auto recorder = std::make_shared<engine::ScriptedRandomSource>();
    engine::Random::SetSource(recorder);
    carve();
    state.counters["draws"] = static_cast<double>(recorder->Calls().size());
    engine::Random::Reset();
}
BENCHMARK(BM_CarveWithWalkers)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
