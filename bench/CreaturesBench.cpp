/*
 * Times a frame of creatures, a spawn wave, a projectile step and an explosion, and reports
 * allocations per iteration beside each time. Every benchmark starts from a CreatureCave, which
 * resets the engine, fixes the random seeds and installs a small cave with a target and one
 * creature type. Warm-up runs before the loop, and cleanup inside it runs with the timer paused.
 * Pausing does not stop the allocation counter, so each loop with a pause either counts around the
 * measured call or subtracts what the pause allocated.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "BenchCaves.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "game/Audio/AudioEventSO.h"
#include "game/Audio/AudioLibrarySO.h"
#include "game/Audio/AudioManager.h"
#include "game/Debug/StandInTarget.h"
#include "game/Enemy/Enemy.h"
#include "game/Enemy/EnemyAI.h"
#include "game/Enemy/EnemyAttributesScriptableObject.h"
#include "game/Enemy/EnemySpawnRatesScriptableObject.h"
#include "game/Enemy/EnemySpawner.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/Explosion.h"
#include "game/Enemy/Projectile.h"
#include "game/Generation/CaveDataScriptableObject.h"
#include "game/Generation/TileScriptableObject.h"
#include "game/Managers/LevelManager.h"
#include "game/Scenes/CreatureTestFloor.h"
#include "game/Templates/CreatureTemplates.h"
#include "game/Tiles/TileDestroyable.h"

using namespace game;
using engine::Vector2Int;
using engine::Vector3;
using Attr = EnemyAttributesScriptableObject;

namespace {

// A power of two, so the step is exact in a float and 64 of them add up to exactly one second.
constexpr float kFrame = 1.0f / 64.0f;

// A 50 x 50 cave (a smoothed random fill inside a wall border), its mesh
// baked, the stand-in target and one walking creature type.
struct CreatureCave {
    static constexpr int W = 50, H = 50;
    // World positions of the open cells, in row order. FarCell, the target and the tile placement
    // all pick from this list.
    std::vector<Vector3> open;
    // The table points at this type, the cave data at the table and LevelManager at the cave data,
    // so all three must stay alive while creatures spawn or run.
    std::unique_ptr<Attr> type = std::make_unique<Attr>();
    std::unique_ptr<EnemySpawnRatesScriptableObject> table = std::make_unique<EnemySpawnRatesScriptableObject>();
    std::unique_ptr<CaveDataScriptableObject> cave = std::make_unique<CaveDataScriptableObject>();
    StandInTarget* target = nullptr;

    CreatureCave() {
        engine::World::Reset();
        engine::ResetAllStatics();
        engine::Random::InitState(5);
        std::vector<uint8_t> solid = bench::SmoothedCaveWalls(W, H, 11);
        std::vector<Vector2Int> walls, openCells;
        // The outermost ring is skipped, so its cells go into neither list. That leaves 48 x 48 =
        // 2,304 cells to sort into walls and open ground.
        for (int y = 1; y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x) {
                if (solid[static_cast<size_t>(x + y * W)]) walls.push_back({x, y});
                else openCells.push_back({x, y});
            }
        // Needs at least one open cell, as front() on an empty vector is undefined. The grid is
        // installed before the next line turns cell coordinates into world positions.
        CreatureTestFloor::InstallGrid(W, H, walls, openCells.front());
        for (Vector2Int c : openCells) open.push_back(LevelManager::GetWorldPosition(c.x, c.y));
        type->name = "Bench Creature";
        type->agentType = "EnemyWalk";
        type->passiveBehaviour = Attr::PassiveBehaviour::Idle;
        // A mask with the walls bit alone, so other layers do not count as obstructions.
        type->targetObstructions = engine::LayerMask(1 << engine::Layers::Walls);
        type->visionCone = true;
        // The sole entry, so a wave drawn from this table consists of this creature type.
        table->spawnRates = {{type.get(), {10, 10}}};
        cave->enemySpawnRates = table.get();
        LevelManager::CaveData = cave.get();
        target = CreatureTestFloor::CreateTarget(open[open.size() / 2]);
        target->invulnerabilityWindow = 1e9f;  // struck once, then out of reach: attacks keep running
    }
    // Init has to follow Instantiate, as it gives the new creature its type and its target. The
    // world owns the object; callers just hold the pointer.
    Enemy* Spawn(Vector3 at) {
        engine::GameObject* go = engine::World::Get().Instantiate(CreatureTemplates::Enemy(), at, {});
        Enemy* e = go->GetComponent<Enemy>();
        e->Init(type.get(), target->transform());
        return e;
    }
    // An open cell at least `minDistance` from the target.
    Vector3 FarCell(std::mt19937& rng, float minDistance) const {
        // Draws random cells until one is far enough away. There is no limit on the tries, so a
        // distance that no open cell reaches would loop forever; callers ask for 8 and 3.
        for (;;) {
            Vector3 p = open[rng() % open.size()];
            if (Vector3::Distance(p, target->transform()->position()) >= minDistance) return p;
        }
    }
};

// `before` must be read right before the loop, since everything allocated after it is spread over
// the iterations.
void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// One frame: 20 unaware creatures drawing their cones, 10 chasing or attacking.
void BM_CreaturesFrame30(benchmark::State& state) {
    CreatureCave cave;
    std::mt19937 rng(3);
    // Placed at least 8 units off, so that these twenty stay unaware of the target.
    for (int i = 0; i < 20; ++i) cave.Spawn(cave.FarCell(rng, 8));
    Vector3 t = cave.target->transform()->position();
    // The x offset cycles through -0.6, 0 and 0.6, which puts four creatures in the first spot and
    // three in each of the others. ForceAgro spares them from having to notice the target first.
    for (int i = 0; i < 10; ++i) cave.Spawn(t + Vector3{0.6f * static_cast<float>(i % 3) - 0.6f, 0, 0.6f})->ForceAgro();
    // Exactly one second of warm-up, so the creatures are moving, chasing or attacking before the
    // first timed frame.
    for (int i = 0; i < 64; ++i) engine::World::Get().Step(kFrame);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) engine::World::Get().Step(kFrame);
    ReportAllocations(state, before);
}
BENCHMARK(BM_CreaturesFrame30)->Unit(benchmark::kMicrosecond);

// SpawnEnemies(10): ten creatures from the cave's table, placed and set up.
void BM_SpawnWave10(benchmark::State& state) {
    CreatureCave cave;
    engine::GameObject* go = engine::World::Get().Instantiate(CreatureTemplates::EnemySpawner());
    auto* spawner = go->GetComponent<EnemySpawner>();
    spawner->defaultTarget = cave.target->transform();
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        spawner->SpawnEnemies(10);
        // Counted around SpawnEnemies alone, so allocations made by the reset and the frame that
        // follow are left out.
        allocs += bench::AllocationCount() - before;
        state.PauseTiming();
        // A whole frame between waves, as a floor reset has: the creatures go
        // and their finished tweens and routines are let go.
        spawner->OnLevelReset();
        engine::World::Get().Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SpawnWave10)->Unit(benchmark::kMicrosecond);

// 200 live shots: one frame that holds one fixed step.
void BM_ProjectileStep200(benchmark::State& state) {
    CreatureCave cave;
    std::mt19937 rng(9);
    auto launch = [&] {
        for (int i = 0; i < 200; ++i) {
            engine::GameObject* go = engine::World::Get().Instantiate(CreatureTemplates::Shot(), cave.FarCell(rng, 3), {});
            auto* p = go->GetComponent<Projectile>();
            float a = static_cast<float>(rng() % 360);
            // The sine and cosine of one angle give a flat direction of length 1. The mask joins
            // the player and wall bits, so other creatures are not in it.
            p->Init(Vector3{std::sin(a), 0, std::cos(a)}, "Projectile", 0.05f, 0.3f, 0.5f, nullptr,
                    engine::LayerMask((1 << engine::Layers::Player) | (1 << engine::Layers::Walls)), false, nullptr, nullptr,
                    nullptr);
        }
    };
    launch();
    // The shots take their first step before counting begins, so first-step work is not measured.
    engine::World::Get().Step(0.02f);
    int frames = 0;
    const uint64_t before = bench::AllocationCount();
    uint64_t paused = 0;
    for (auto _ : state) {
        engine::World::Get().Step(0.02f);
        // 400 frames of 0.02 seconds make 8 seconds, which leaves a margin before the ten-second
        // limit. A fresh batch keeps the loop from timing an empty cave.
        if (++frames == 400) {  // before the ten-second failsafe ends them
            state.PauseTiming();
            const uint64_t a = bench::AllocationCount();
            // The old shots go before the new ones are launched, so batches do not pile up.
            Projectile::DestroyAll();
            engine::World::Get().EndFrame();
            launch();
            frames = 0;
            // The counter runs on while the timer is paused, so the relaunch is added up here and
            // taken off the total at the end.
            paused += bench::AllocationCount() - a;
            state.ResumeTiming();
        }
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before - paused),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProjectileStep200)->Unit(benchmark::kMicrosecond);

// A radius-5 blast over 30 creatures and 100 tiles, none of them killed.
void BM_ExplosionCrowd(benchmark::State& state) {
    CreatureCave cave;
    // The blast finds its sound by name, as in play (a missing library would
    // log a warning every blast).
    AudioEventSO boom;
    // Name and path are set before OnLoad, and the library and manager then hold pointers to these
    // local objects, which last until the function returns.
    boom.name = "Explosion";
    boom.eventReference.path = "event:/SFX/Explosion";
    boom.OnLoad();
    AudioLibrarySO sounds;
    sounds.audioEvents = {&boom};
    engine::GameObject::Create("Audio")->AddComponent<AudioManager>()->audioLibraries = {&sounds};
    // No call log, as on the desktop once a sound device is open.
    engine::AudioEngine::Recorder().enabled = false;
    // Far beyond what a blast can take: at this size a float does not even change when a few
    // points are subtracted. Set before spawning, as the crowd shares this type.
    cave.type->maxHealth = 1e30f;
    // Without a pause after a hit, the crowd can be struck again by the very next blast.
    cave.type->invulnerabilityDuration = 0;
    TileScriptableObject rock;
    rock.name = "Bench Rock";
    rock.maxHitPoints = 1000000000;
    const Vector3 centre = cave.target->transform()->position();
    std::mt19937 rng(4);
    int tiles = 0;
    for (const Vector3& p : cave.open) {
        if (tiles == 100) break;
        // Keeps tiles inside the blast radius but at least 1 unit from its centre, where the
        // target stands.
        if (Vector3::Distance(p, centre) > 5 || Vector3::Distance(p, centre) < 1) continue;
        Cell* cell = LevelManager::PositionToTile(p);
        auto* go = engine::GameObject::Create("Tile");
        go->transform()->SetPosition(p);
        auto* tile = go->AddComponent<TileDestroyable>();
        // The renderer and collider are assigned before Init, and the tile is then entered in the
        // level map under its cell's coordinates before it is bound to the cell.
        tile->meshRenderer = go->AddComponent<engine::SpriteRenderer>();
        tile->col = go->AddComponent<engine::BoxCollider>();
        tile->Init(&rock);
        LevelManager::Tiles.Set({cell->x, cell->y}, tile);
        tile->BindToCell();  // as the floor builder hands standing tiles to their cells
        ++tiles;
    }
    std::vector<Enemy*> crowd;
    std::vector<Vector3> homes;
    for (int i = 0; i < 30; ++i) {
        float a = static_cast<float>(i) * 0.7f;
        // A spiral: the angle grows by 0.7 a creature and the radius from 1 to 1 + 0.12 x 29 =
        // 4.48, so all thirty homes lie within the radius of 5.
        homes.push_back(centre + Vector3{std::sin(a), 0, std::cos(a)} * (1.0f + 0.12f * static_cast<float>(i)));
        crowd.push_back(cave.Spawn(homes.back()));
    }
    for (int i = 0; i < 32; ++i) engine::World::Get().Step(kFrame);
    uint64_t allocs = 0;
    int64_t struck = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A frame between blasts; then the last blast's flashes end and the
        // crowd stands where it began, so every blast meets all 30 afresh.
        engine::World::Get().Step(kFrame);
        for (size_t i = 0; i < crowd.size(); ++i) {
            engine::Tweens::Complete(crowd[i]->flashMaterial.get());
            crowd[i]->transform()->SetPosition(homes[i]);
            // The agent is warped to the same spot as the transform, so the two agree. A missing
            // or disabled agent is skipped.
            if (auto* agent = crowd[i]->EnemyMovementScript()->Agent(); agent && agent->enabled()) agent->Warp(homes[i]);
            // Counted before the blast, so an average below 30 shows that part of the crowd could
            // not be hurt.
            struck += crowd[i]->CanBeDamaged() ? 1 : 0;
        }
        const uint64_t before = bench::AllocationCount();
        state.ResumeTiming();
        Explosion::Explode(centre, 5, 1, false, false);
        allocs += bench::AllocationCount() - before;  // a counter read: no pause needed
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    // The number actually placed, as fewer than 100 open cells may lie in range.
    state.counters["tiles"] = tiles;
    state.counters["creatures"] = benchmark::Counter(static_cast<double>(struck), benchmark::Counter::kAvgIterations);
    // The recorder is shared by the whole process, so it is switched back on for whatever runs
    // next.
    engine::AudioEngine::Recorder().enabled = true;
}
BENCHMARK(BM_ExplosionCrowd)->Unit(benchmark::kMicrosecond);

}  // namespace
