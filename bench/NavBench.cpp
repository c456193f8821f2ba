/*
 * Times three navigation jobs: a full bake, the update after one cell changes, and path queries
 * across the map. Each benchmark first builds a NavCave, which resets the world, hands a generated
 * grid to NavMesh and bakes it. The timed loops then work on that static NavMesh state, so the
 * cave has to be built before the first timed call. The random seeds are fixed, so repeated runs
 * measure the same layout.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchCaves.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// A nonzero byte from the generator is a wall and becomes NavNone. A zero byte gets both flags, so
// open cells start out usable for walkers and flyers alike.
std::vector<uint8_t> MakeCaveFlags(int w, int h, uint32_t seed) {
    std::vector<uint8_t> c = bench::SmoothedCaveWalls(w, h, seed);
    std::vector<uint8_t> flags(c.size());
    for (size_t i = 0; i < c.size(); ++i) flags[i] = c[i] ? NavNone : (NavWalkable | NavFlyable);
    return flags;
}

// The baked result lives in NavMesh's static state, not here. The flags are kept so that
// benchmarks can tell open cells from walls themselves.
struct NavCave {
    static constexpr int W = 50, H = 50;
    std::vector<uint8_t> flags;
    NavCave(int blockers) {
        World::Reset();
        flags = MakeCaveFlags(W, H, 7);
        NavGridDesc d;
        d.width = W;
        d.height = H;
        NavMesh::SetSourceGrid(d, flags);
        // Minable tiles: blockers for walkers on open cells.
        std::mt19937 rng(5);
        // Draws that land on a wall are skipped without counting, and the same open cell can be
        // drawn twice. The cap on draws ends the loop even if too few open cells turn up. An index
        // splits into column and row: 123 is column 23, row 2.
        for (int i = 0, placed = 0; placed < blockers && i < 100000; ++i) {
            int c = static_cast<int>(rng() % (W * H));
            if (flags[static_cast<size_t>(c)] == NavNone) continue;
            auto* go = GameObject::Create("Tile");
            go->transform()->SetPosition(NavMesh::CellCenter(c % W, c / W));
            // The mask holds one bit per agent type, so the bits of the other agent types stay
            // clear.
            go->AddComponent<NavMeshModifier>()->affectedAgents = 1 << NavAgentTypes::EnemyWalk;
            ++placed;
        }
        // Baking comes after the tiles are placed, so the first bake already sees the blockers.
        NavMesh::Bake();
    }
};

void BM_FullBakeBothMasks(benchmark::State& state) {
    NavCave cave(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NavMesh::Bake();
        benchmark::ClobberMemory();
    }
}
// Argument: blocking objects on the floor.
BENCHMARK(BM_FullBakeBothMasks)->Arg(0)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_OneCellRebuild(benchmark::State& state) {
    NavCave cave(150);
    int cell = -1;
    // The loop does not stop at a match, so it settles on the last open cell in row order.
    for (int i = 0; i < NavCave::W * NavCave::H; ++i)
        if (cave.flags[static_cast<size_t>(i)] != NavNone) cell = i;
    bool open = false;
    for (auto _ : state) {
        // The cell starts open, so the first pass writes the flags it already has. From the second
        // pass on, each pass flips it between wall and open.
        open = !open;
        NavMesh::SetSourceCell(cell % NavCave::W, cell / NavCave::W, open ? (NavWalkable | NavFlyable) : NavNone);
        NavMesh::UpdateNavMesh(NavAgentTypes::EnemyWalk);
    }
}
BENCHMARK(BM_OneCellRebuild);

void BM_PathAcross50(benchmark::State& state) {
    NavCave cave(0);
    // The two walkable cells farthest apart along the diagonal that connect.
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // Cell b is a mirrored through the middle of the grid: 0, at (0, 0), pairs with 2499, at (49,
    // 49). Up to 16 pairs are kept, each with a complete path and more than 40 units apart.
    for (int a = 0; a < NavCave::W * NavCave::H && pairs.size() < 16; ++a) {
        int b = NavCave::W * NavCave::H - 1 - a;
        if (cave.flags[static_cast<size_t>(a)] == NavNone || cave.flags[static_cast<size_t>(b)] == NavNone) continue;
        Vector3 from = NavMesh::CellCenter(a % NavCave::W, a / NavCave::W), to = NavMesh::CellCenter(b % NavCave::W, b / NavCave::W);
        NavMeshPath p;
        NavMesh::CalculatePath(from, to, NavAgentTypes::EnemyWalk, p);
        if (p.status == NavMeshPathStatus::PathComplete && Vector3::Distance(from, to) > 40) pairs.push_back({from, to});
    }
    // Leaving here also keeps the modulo by pairs.size() below from dividing by zero.
    if (pairs.empty()) {
        state.SkipWithError("no connected pair across the cave");
        return;
    }
    NavMeshPath path;
    size_t k = 0, corners = 0;
    for (auto _ : state) {
        auto& pr = pairs[k++ % pairs.size()];
        NavMesh::CalculatePath(pr.first, pr.second, NavAgentTypes::EnemyWalk, path);
        corners += path.corners.size();
    }
    // Corners are averaged over all queries, while the cell count comes from the last path alone.
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(state.iterations());
    state.counters["cells"] = static_cast<double>(path.cells.size());
}
BENCHMARK(BM_PathAcross50)->Unit(benchmark::kMicrosecond);

}  // namespace
