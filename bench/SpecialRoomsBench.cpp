// Special floors, traps and hazards: a bomb or memory floor built from
// scratch, one world frame of a trapped floor with the cold meter running,
// and one lava area drawn and checked.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/assets/ContentErrors.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/CellSync.h"
#include "game/Generation/RoomGenerator.h"
#include "game/Generation/SpecialRoomScriptableObject.h"
#include "game/Gimmicks/FrozenMeter.h"
#include "game/Gimmicks/LavaErruption.h"
#include "game/Managers/LevelManager.h"
#include "game/Templates/GimmickTemplates.h"
#include "game/Templates/TemplateRegistry.h"
#include "game/Tiles/TileTemporary.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace {

using game::Cell;
using game::LevelManager;

// The member quiet is constructed before the constructor body and destroyed after the destructor
// body, so it spans both the content load and the unload.
struct Content {
    engine::ScopedLogCapture quiet;
    Content() {
        // The world goes first because its objects can hold raw pointers to assets, as the meter
        // below does, and the registry reset deletes those assets.
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::ResetAllStatics();
        engine::Random::Reset();
        engine::ContentErrors errors;
        // When this returns false the registry is still empty, so later lookups give null. The
        // text goes straight to stderr, not through the log.
        if (!engine::AssetRegistry::Get().LoadDirectory(QUELMIRE_CONTENT_DIR, errors))
            std::fprintf(stderr, "content: %s\n", errors.ToString().c_str());
    }
    ~Content() {
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::ResetAllStatics();
    }
    // Gives null both for an unknown name and for an asset of another type, since the registry
    // casts dynamically.
    template <class T>
    T* Find(const char* name) { return engine::AssetRegistry::Get().Find<T>(name); }
};

// An open 50 x 50 floor walled round, its inner ring the main room's edge.
void OpenFloor() {
    LevelManager::NewGrid(50, 50);
    // The entries are made from addresses of grid cells, so those of an earlier grid have to go
    // before the new ones are added.
    LevelManager::edgeTiles.clear();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            Cell& c = LevelManager::LevelGrid.At(x, y);
            // Index 0 and 49 are wall, which leaves 48 x 48 = 2304 floor cells. The ring at 1 and
            // 48 gives 4 * 48 - 4 = 188 edge tiles, each corner pushed once.
            const bool wall = x == 0 || y == 0 || x == 49 || y == 49;
            c.Type = wall ? Cell::Types::Wall : Cell::Types::Floor;
            if (!wall && (x == 1 || y == 1 || x == 48 || y == 48)) LevelManager::edgeTiles.push_back(&c);
        }
}

}  // namespace

// ClearRoom and FullGenerate(true) of a special floor, building and the
// navigation bake included.
static void BM_SpecialFloor(benchmark::State& state) {
    // As the first local it is destroyed last, and its cleanup also runs when the benchmark is
    // skipped below.
    Content content;
    // The benchmark argument is an index here: 0 builds the bomb room and 1 the memory room.
    const char* rooms[] = {"SpecialRoom Bomb", "SpecialRoom Memory"};
    auto* room = content.Find<game::SpecialRoomScriptableObject>(rooms[state.range(0)]);
    if (!room) {
        state.SkipWithError("the room asset is missing");
        return;
    }
    state.SetLabel(rooms[state.range(0)]);
    auto* go = engine::GameObject::Create("Cave");
    game::RoomGenerator* generator = game::RoomGenerator::AddToCaveScene(*go);
    generator->settings = room;
    generator->specialSettings = room->ResolvedSettings();
    generator->caveData = content.Find<game::CaveDataScriptableObject>("Cave Data Default");
    // The seed is assigned by hand before each build, so runs work through the same four floors.
    generator->randomSeed = false;
    if (generator->floorNumber) generator->floorNumber->SetValue(6);
    // One untimed build for each of the seeds used below, so first-use work and buffer growth stay
    // out of the measured loop.
    for (int seed = 1; seed <= 4; ++seed) {
        generator->seed = seed;
        generator->FullGenerate(true);
    }
    int seed = 1;
    std::size_t allocations = 0;
    for (auto _ : state) {
        // The counter runs on for the whole process, so the difference around the call charges
        // only what is allocated during the build.
        const std::size_t before = bench::AllocationCount();
        generator->seed = seed;
        generator->FullGenerate(true);
        allocations += bench::AllocationCount() - before;
        // Cycles 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 = 1; these are the seeds already built
        // in the warm-up.
        seed = seed % 4 + 1;
        benchmark::DoNotOptimize(LevelManager::Tiles.Count());
    }
    // The total is divided by the iteration count when reported: 3000 allocations over 10
    // iterations show as 300.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpecialFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One 1/60 s world frame: 50 traps (10 of each temporary kind), the cold
// meter running, a "Player" collider crossing them; nothing drawn.
static void BM_TrapHazardTick(benchmark::State& state) {
    Content content;
    OpenFloor();
    game::CellSync::InstallPhysics();
    // Has to come before the traps are made, because the result of TemplateRegistry::Find is
    // dereferenced without a test.
    game::GimmickTemplates::Register();
    LevelManager::CaveVariant = LevelManager::CaveVariants::Frozen;
    const char* kinds[] = {game::GimmickTemplates::DartTrap, game::GimmickTemplates::GasBush, game::GimmickTemplates::TrapBush,
                           game::GimmickTemplates::SawBlade, game::GimmickTemplates::ExplosiveBarrel};
    std::vector<engine::Vector3> spots;
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 10; ++i) {
            // Columns run from 3 to 39 in steps of 4 and rows from 4 to 36 in steps of 8, so the
            // traps all stand inside the walls and no two share a cell.
            const int x = 3 + i * 4, y = 4 + k * 8;
            // The cell is marked before the trap is created and its Init runs, so code that looks
            // at the grid from there finds it taken.
            LevelManager::LevelGrid.At(x, y).Tile = Cell::Tiles::Temporary;
            const engine::Vector3 at = LevelManager::GetWorldPosition(x, y);
            engine::GameObject* trap = engine::World::Get().Instantiate(*game::TemplateRegistry::Find(kinds[k]), at);
            // Init is called by hand on templates that carry this component; the others are used
            // as instantiated.
            if (auto* t = trap->GetComponent<game::TileTemporary>()) t->Init();
            spots.push_back(at);
        }
    auto* meterGo = engine::GameObject::Create("FrozenMeter");
    auto* meter = meterGo->AddComponent<game::FrozenMeter>();
    meter->currentFloor = content.Find<game::IntVariable>("FloorNumber");
    auto* player = engine::GameObject::Create("Player");
    player->layer = engine::Layers::Player;
    // Kinematic, because the loop places the body itself and the simulation must not push it off
    // its path.
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    player->AddComponent<engine::BoxCollider>()->size = {0.5f, 1, 0.5f};
    auto* position = content.Find<game::Vector3Variable>("PlayerPosition");
    // Two simulated seconds pass untimed, so start-up work is over before measuring begins.
    for (int i = 0; i < 120; ++i) engine::World::Get().Step(1.0f / 60.0f);
    // The player walks the row of dart plates back and forth.
    float t = 0;
    std::size_t allocations = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // The sine is mapped to 0..1, so x swings between 3 and 39, the first and last trap
        // column, starting near 21. A full swing takes 2 * pi / 0.5, about 12.6 simulated seconds
        // or 754 frames.
        const float x = 3 + 36 * (0.5f + 0.5f * std::sin(t * 0.5f));
        const engine::Vector3 p = LevelManager::GetWorldPosition(0, 4) + engine::Vector3{x, 0, 0};
        player->transform()->SetPosition(p);
        // The shared variable is kept equal to the transform, so code reading either one sees the
        // same place. It is skipped when the asset was not found.
        if (position) position->SetValue(p);
        // Allocations are counted for the world step alone, while the measured time covers the
        // whole loop body.
        const std::size_t before = bench::AllocationCount();
        engine::World::Get().Step(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
        // Runs after the allocation count is taken but is still timed. The threshold keeps it to
        // the frames where the fill has passed 90.
        if (meter->currentFill > 90) meter->GenerateHeat(50);
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrapHazardTick)->Unit(benchmark::kMicrosecond);

// SetLava on a 50 x 50 floor, the lava marked and one damage check.
static void BM_LavaEruptionArea(benchmark::State& state) {
    Content content;
    OpenFloor();
    LevelManager::CaveVariant = LevelManager::CaveVariants::Lava;
    auto* go = engine::GameObject::Create("Lava");
    auto* lava = go->AddComponent<game::LavaErruption>();
    game::Vector3Variable player;
    player.SetValue(LevelManager::GetWorldPosition(1, 1));
    lava->playerPosition = &player;
    // One frame first, so the new component has been started before its methods are called
    // directly.
    engine::World::Get().Step(1.0f / 60.0f);
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        lava->SetLava();
        // The references are resolved against the current grid, and one that gives no cell is
        // passed over.
        for (const game::CellRef& r : lava->lavaTiles)
            if (Cell* c = r.Get(LevelManager::LevelGrid)) c->isLava = true;
        // Zeroed on each pass, so the check starts from the same timer value whatever the previous
        // check left there.
        lava->damageTimer = 0;
        lava->CheckDamage();
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(lava->lavaTiles.size());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LavaEruptionArea)->Unit(benchmark::kMicrosecond);
