// The physical cave: a whole floor built and baked, one tile broken up to
// the walk rebuild, and a frame of a floor strewn with drops.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/GenerationSettingsScriptableObject.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Loot/LootObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Managers/LootManager.h"
#include "game/Tiles/TileDestroyable.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace {

// The cave scene's generator with its builder and baker over the game's
// content, at the benchmark's floor size.
struct BenchCave {
    // As the first member it is built before the constructor body loads content and destroyed
    // after the destructor body, so logging is captured throughout.
    engine::ScopedLogCapture quiet;
    // A fallback for when the content has no "GenerationSettings Default". The generator may point
    // at it, so it lives as long as the cave does.
    game::GenerationSettingsScriptableObject settings;
    game::RoomGenerator* generator = nullptr;
    game::LootManager* loot = nullptr;

    explicit BenchCave(int size) {
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::ResetAllStatics();
        engine::Random::Reset();
        engine::ContentErrors errors;
        // A failed load is printed to stderr and does not stop the run; the lookups below then
        // work with whatever was loaded.
        if (!engine::AssetRegistry::Get().LoadDirectory(QUELMIRE_CONTENT_DIR, errors))
            std::fprintf(stderr, "content: %s\n", errors.ToString().c_str());
        auto* go = engine::GameObject::Create("Cave");
        generator = game::RoomGenerator::AddToCaveScene(*go);
        auto* shipped = engine::AssetRegistry::Get().Find<game::GenerationSettingsScriptableObject>("GenerationSettings Default");
        game::GenerationSettingsScriptableObject* s = shipped ? shipped : &settings;
        // This changes the loaded record itself, not a copy. The registry reset in the destructor
        // keeps the size from reaching the next benchmark.
        s->mapWidth = s->mapHeight = size;
        generator->settings = s;
        generator->caveData = engine::AssetRegistry::Get().Find<game::CaveDataScriptableObject>("Cave Data Default");
        // With random seeding off, the seed given to Generate decides the floor.
        generator->randomSeed = false;
        loot = engine::GameObject::Create("LootManager")->AddComponent<game::LootManager>();
        if (generator->floorNumber) generator->floorNumber->SetValue(1);
    }
    ~BenchCave() {
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::ResetAllStatics();
    }
    void Generate(int seed) {
        // The seed must be set before FullGenerate, which takes none itself. Generating again
        // replaces the floor, so tile pointers from before should be fetched anew.
        generator->seed = seed;
        generator->FullGenerate(false);
    }
    std::vector<game::TileDestroyable*> Tiles() const {
        std::vector<game::TileDestroyable*> out;
        // The cast drops empty handles and tiles of other kinds, and CanBeDamaged drops those that
        // cannot be mined.
        for (auto& [cell, handle] : game::LevelManager::Tiles)
            if (auto* t = dynamic_cast<game::TileDestroyable*>(handle.Get()); t && t->CanBeDamaged()) out.push_back(t);
        return out;
    }
};

}  // namespace

// FullGenerate with building and both bakes, the pools already grown.
static void BM_WholeFloor(benchmark::State& state) {
    BenchCave cave(static_cast<int>(state.range(0)));
    // Builds the same eight floors that the loop will cycle through, so the pools have already met
    // the largest of them.
    for (int seed = 1; seed <= 8; ++seed) cave.Generate(seed);
    int seed = 1;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        cave.Generate(seed);
        allocations += bench::AllocationCount() - before;
        // Runs 1 to 8 and then starts over, as 8 % 8 + 1 = 1. The average thus covers several
        // layouts and not a single one.
        seed = seed % 8 + 1;
        benchmark::DoNotOptimize(game::LevelManager::Tiles.Count());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeFloor)->Arg(50)->Unit(benchmark::kMillisecond);

// From the breaking hit (loot, drops, the channel) to the walk rebuild in
// effect at the start of the next frame.
static void BM_BreakOneTile(benchmark::State& state) {
    BenchCave cave(50);
    cave.Generate(7);
    std::vector<game::TileDestroyable*> tiles = cave.Tiles();
    // With no tiles, regenerating would bring none either, and the loop would index an empty
    // vector.
    if (tiles.empty()) {
        state.SkipWithError("the floor has no minable tile");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        if (next == tiles.size()) {
            state.PauseTiming();
            // Drops from the broken tiles are removed before the same floor is rebuilt, so they do
            // not pile up over the rounds.
            cave.loot->DeleteLoot();
            cave.Generate(7);
            // The old pointers belong to the floor just replaced, so the list is collected again.
            tiles = cave.Tiles();
            next = 0;
            engine::World::Get().Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
        game::TileDestroyable* t = tiles[next++];
        // Critical damage is used so that a single hit breaks the tile.
        t->OnDamage(game::TileDestroyable::CRIT_DAMAGE);
        cave.generator->UpdateNavMesh();
        // Waits for the rebuild that UpdateNavMesh asked for, so its whole cost falls into this
        // iteration and does not spill into the next.
        engine::NavMesh::CompletePendingBuilds();
        benchmark::DoNotOptimize(engine::NavMesh::Version());
    }
}
BENCHMARK(BM_BreakOneTile)->Unit(benchmark::kMicrosecond);

// One headless frame of a built 50 x 50 floor with drops resting out of reach.
static void BM_DropsOnFloor(benchmark::State& state) {
    BenchCave cave(50);
    cave.Generate(11);
    if (auto* player = engine::AssetRegistry::Get().Find<game::Vector3Variable>("PlayerPosition"))
        player->SetValue({-1000, 0, -1000});
    auto* gem = engine::AssetRegistry::Get().Find<game::ItemScriptableObject>("Item Amethyst");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // If no tile is found, the drop lands at the origin, so the requested number is still
        // spawned.
        game::Cell* c = game::LevelManager::GetRandomTile();
        cave.loot->SpawnObject(c ? c->WorldPosition() : engine::Vector3{}, gem, 1, 0.3f, 0);
    }
    // Let the bursts end and the drops settle.
    for (int i = 0; i < 120; ++i) engine::World::Get().Step(1.0f / 60.0f);
    for (auto _ : state) engine::World::Get().Step(1.0f / 60.0f);
    // Counted after the loop, so drops that were picked up or lost along the way show as a number
    // below the argument.
    state.counters["drops"] = static_cast<double>(cave.loot->activeObjects.size());
}
BENCHMARK(BM_DropsOnFloor)->Arg(100)->Unit(benchmark::kMicrosecond);
