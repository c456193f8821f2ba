/*
 * Times physics queries and the transform refresh on a 50 x 50 map: single raycasts, fans of short
 * rays, sphere overlaps and SyncTransforms. Each benchmark builds a BenchCave, which resets the
 * world, gives the wall grid to Physics, adds colliders and syncs once. After that the queries
 * read the static Physics state, and the cave's list of open positions supplies their origins.
 * Fixed seeds keep the layout and the rays the same from run to run.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchCaves.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A 50x50 cave from a smoothed random fill, walls on the border.
std::vector<uint8_t> MakeCave(int w, int h, uint32_t seed) {
    std::vector<uint8_t> c = bench::SmoothedCaveWalls(w, h, seed);
    // The generator's edge is overwritten with walls: for 50 x 50, indices 0 to 49 and 2450 to
    // 2499 here, then the two side columns. The interior loops of BenchCave rely on this closed
    // border.
    for (int x = 0; x < w; ++x) c[static_cast<size_t>(x)] = c[static_cast<size_t>(x + (h - 1) * w)] = 1;
    for (int y = 0; y < h; ++y) c[static_cast<size_t>(y * w)] = c[static_cast<size_t>(w - 1 + y * w)] = 1;
    return c;
}

// The cave as a floor has it: wall objects bound to the wall cells that face
// open ground, a player and 30 creatures in the hash.
struct BenchCave {
    static constexpr int W = 50, H = 50;
    std::vector<uint8_t> solid;
    std::vector<Vector3> open;
    // With openGround the interior walls are cleared and the border stays, so the same set-up
    // gives an almost empty map.
    explicit BenchCave(bool openGround = false) {
        World::Reset();
        solid = MakeCave(W, H, 7);
        if (openGround)
            for (int y = 1; y < H - 1; ++y)
                for (int x = 1; x < W - 1; ++x) solid[static_cast<size_t>(x + y * W)] = 0;
        StaticGridDesc d;
        d.width = W;
        d.height = H;
        // For a width and height of 50, x and z both come to 1 - 25 = -24.
        d.cellZero = {1 - W / 2.0f, 0, 1 - H / 2.0f};
        Physics::SetStaticGrid(d, solid);
        // Border cells are left out, so the four neighbour lookups below (i - 1, i + 1, i - W, i +
        // W) stay inside the array.
        for (int y = 1; y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x) {
                size_t i = static_cast<size_t>(x + y * W);
                if (!solid[i]) {
                    // Query origins sit half a unit above the cell centre.
                    open.push_back(Physics::CellCenter(x, y) + Vector3{0, 0.5f, 0});
                    continue;
                }
                // A wall cell with walls on all four sides gets no object or collider. It is still
                // marked solid in the grid passed to SetStaticGrid.
                if (solid[i - 1] && solid[i + 1] && solid[i - W] && solid[i + W]) continue;
                auto* go = GameObject::Create("Wall");
                go->layer = Layers::Walls;
                go->transform()->SetPosition(Physics::CellCenter(x, y));
                Physics::BindCellCollider(x, y, go->AddComponent<BoxCollider>());
            }
        std::mt19937 rng(3);
        // Index 0 is the player and the other 30 are creatures. The modulo needs at least one open
        // cell. Two bodies may be drawn onto the same cell.
        for (int i = 0; i < 31; ++i) {
            auto* go = GameObject::Create(i == 0 ? "Player" : "Enemy");
            go->layer = i == 0 ? Layers::Player : Layers::Enemy;
            go->transform()->SetPosition(open[rng() % open.size()]);
            go->AddComponent<SphereCollider>()->radius = 0.4f;
        }
        // The bodies were placed after the grid was set, so their positions are synced here,
        // before the first timed query.
        Physics::SyncTransforms();
    }
};

void BM_Raycast10Cells(benchmark::State& state) {
    BenchCave cave(state.range(0) == 0);
    std::mt19937 rng(1);
    struct Ray {
        Vector3 o, d;
    };
    std::vector<Ray> rays;
    // Rays are prepared ahead so that random numbers and trigonometry stay out of the timing.
    for (int i = 0; i < 1024; ++i) {
        // A whole number of tenths of a degree, turned into radians: a draw of 900 is 90 degrees
        // and gives the direction (1, 0, 0).
        float a = static_cast<float>(rng() % 3600) * 0.1f * 0.017453292f;
        rays.push_back({cave.open[rng() % cave.open.size()], {std::sin(a), 0, std::cos(a)}});
    }
    int mask = LayerMask::GetMask({"Walls", "Environment", "Destructible", "Enemy"});
    size_t k = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index because 1024 is a power of two: after 1023 comes 0 again. A
        // different ray count would need a different wrap.
        const Ray& r = rays[k++ & 1023];
        RaycastHit hit;
        hits += Physics::Raycast(r.o, r.d, hit, 10, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
// 0: open ground inside the border (most rays walk all 10 cells), 1: the cave.
BENCHMARK(BM_Raycast10Cells)->Arg(0)->Arg(1);

// One frame of vision cones: 30 creatures, 91 rays of 3 units each.
void BM_VisionFrame30x91(benchmark::State& state) {
    BenchCave cave;
    std::mt19937 rng(2);
    std::vector<std::pair<Vector3, float>> eyes;
    // Braced arguments are evaluated left to right, so the position is drawn before the angle and
    // the fixed seed gives the same eyes each time.
    for (int i = 0; i < 30; ++i) eyes.push_back({cave.open[rng() % cave.open.size()], static_cast<float>(rng() % 360)});
    int mask = LayerMask::GetMask({"Walls", "Environment", "Destructible"});
    for (auto _ : state) {
        int hits = 0;
        for (auto& [pos, yaw] : eyes) {
            // Both ends count: 0 to 90 in steps of one degree is 91 rays, from yaw - 45 to yaw +
            // 45. With 30 eyes that makes 2730 raycasts per iteration, and here the sine and
            // cosine are part of the measured time.
            for (int i = 0; i <= 90; ++i) {
                float a = (yaw - 45 + static_cast<float>(i)) * 0.017453292f;
                RaycastHit hit;
                hits += Physics::Raycast(pos, {std::sin(a), 0, std::cos(a)}, hit, 3, mask) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_VisionFrame30x91)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereExplosion(benchmark::State& state) {
    BenchCave cave;
    int mask = LayerMask::GetMask({"Enemy", "Destructible", "Environment", "Player"});
    size_t k = 0;
    for (auto _ : state) {
        // A stride of 7 spreads the centres over the map: 0, 7, 14 and so on, wrapping at the end
        // of the list.
        auto hits = Physics::OverlapSphere(cave.open[(k++ * 7) % cave.open.size()], 3, mask);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_OverlapSphereExplosion);

}  // namespace

namespace {
// The snapshot refresh a busy floor pays at each frame phase that queries.
void BM_SyncBusyFloor(benchmark::State& state) {
    BenchCave cave;
    // Nothing moves between passes, so this measures a refresh in which no transform has changed.
    for (auto _ : state) Physics::SyncTransforms();
}
BENCHMARK(BM_SyncBusyFloor)->Unit(benchmark::kMicrosecond);
}  // namespace
