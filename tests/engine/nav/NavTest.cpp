/*
 * Checks grid path finding, point sampling, rebuilds and agent movement by running them on small
 * grids. The random tests compare NavMesh with plain scans and a Dijkstra search over the
 * fixture's own copy of the cells, so both sides must see the same grid. Every grid goes through
 * Install, which hands over the cells and then bakes. Later changes to a cell are requested as an
 * asynchronous rebuild that lands on a following Step. The agent tests reuse this on one fixed
 * corridor and advance it step by step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Cost of a diagonal step between cell centres one unit apart; a straight step costs 1.
constexpr float kSqrt2 = 1.41421356f;

// Keeps the size and cells of the last installed grid. Open and Dijkstra read only these, so their
// answers do not depend on the mesh under test.
class NavTest : public testing_support::TestWorld {
protected:
    int w = 0, h = 0;
    std::vector<uint8_t> flags;

    // Replaces the grid and bakes it at once. Cells are row by row, so (x, y) is at x + y * width,
    // and f must hold width * height entries. With the default cellZero the tests take the centre
    // of cell (x, y) to be world (x, 0, y).
    void Install(int width, int height, std::vector<uint8_t> f, Vector3 cellZero = {}) {
        w = width;
        h = height;
        flags = std::move(f);
        NavGridDesc d;
        d.width = w;
        d.height = h;
        d.cellZero = cellZero;
        NavMesh::SetSourceGrid(d, flags);
        NavMesh::Bake();
    }
    // Fills a grid with about wallPercent walls in a hundred cells. It takes one draw per cell
    // from the caller's generator, so a further call goes on from there and gives another layout.
    void RandomCave(std::mt19937& rng, int width, int height, int wallPercent) {
        std::vector<uint8_t> f(static_cast<size_t>(width * height));
        for (auto& c : f) c = static_cast<int>(rng() % 100) < wallPercent ? NavNone : (NavWalkable | NavFlyable);
        Install(width, height, f);
    }
    // The bounds are tested before the index is formed, so callers may ask about neighbours
    // outside the grid and get "closed". A cell that is only flyable also counts as closed.
    bool Open(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && (flags[static_cast<size_t>(x + y * w)] & NavWalkable);
    }
    // Dijkstra with the same moves: 8 neighbours, no diagonal past a blocked side.
    std::vector<float> Dijkstra(int start) const {
        // Cells that are never reached keep infinity, which the caller reads as "no route".
        std::vector<float> dist(static_cast<size_t>(w * h), INFINITY);
        using Item = std::pair<float, int>;
        // std::greater turns the queue into a min-heap; pairs compare by distance first, so the
        // nearest open cell comes out next.
        std::priority_queue<Item, std::vector<Item>, std::greater<>> q;
        dist[static_cast<size_t>(start)] = 0;
        q.push({0, start});
        while (!q.empty()) {
            auto [d, i] = q.top();
            q.pop();
            // A cell is pushed again whenever a shorter way to it turns up, and the older entry
            // stays queued. This skips that entry once the shorter one has been handled.
            if (d > dist[static_cast<size_t>(i)]) continue;
            int x = i % w, y = i / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((!dx && !dy) || !Open(x + dx, y + dy)) continue;
                    // Both side cells must be open: going from (1, 1) to (2, 2) needs (2, 1) and
                    // (1, 2). Allowing a cut here would make this search find shorter routes than
                    // the mesh permits.
                    if (dx && dy && (!Open(x + dx, y) || !Open(x, y + dy))) continue;
                    float nd = d + (dx && dy ? kSqrt2 : 1.0f);
                    int j = x + dx + (y + dy) * w;
                    if (nd < dist[static_cast<size_t>(j)]) {
                        dist[static_cast<size_t>(j)] = nd;
                        q.push({nd, j});
                    }
                }
        }
        return dist;
    }
};

// Sums the legs between neighbouring points; an empty list or a single point gives 0.
float Length(const std::vector<Vector3>& pts) {
    float sum = 0;
    for (size_t i = 1; i < pts.size(); ++i) sum += Vector3::Distance(pts[i - 1], pts[i]);
    return sum;
}

// Compares three things per query: whether a route exists, what its cells cost, and whether the
// pulled corners are a valid shortening of it.
TEST_F(NavTest, PathsMatchBruteForceShortestPathsOnRandomGrids) {
    std::mt19937 rng(11);
    int checked = 0;
    for (int round = 0; round < 20; ++round) {
        RandomCave(rng, 10 + static_cast<int>(rng() % 30), 10 + static_cast<int>(rng() % 30), 15 + static_cast<int>(rng() % 25));
        for (int k = 0; k < 30; ++k) {
            int s = static_cast<int>(rng() % static_cast<uint32_t>(w * h)), t = static_cast<int>(rng() % static_cast<uint32_t>(w * h));
            // Both ends must be open cells. They may be the same cell, where the distance is 0 and
            // the cost loop below adds nothing.
            if (!Open(s % w, s / w) || !Open(t % w, t / w)) continue;
            auto dist = Dijkstra(s);
            // Both offsets stay under half a cell, so the points remain in cells s and t while
            // lying off their centres. The path must then start and end at the exact points and
            // not at cell centres.
            Vector3 from = NavMesh::CellCenter(s % w, s / w) + Vector3{0.3f, 0, -0.2f};
            Vector3 to = NavMesh::CellCenter(t % w, t / w) + Vector3{-0.1f, 0, 0.4f};
            NavMeshPath path;
            // The call succeeds for an unreachable target too; only the status tells a complete
            // path from a partial one.
            ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavAgentTypes::EnemyWalk, path));
            SCOPED_TRACE(testing::Message() << "round " << round << " query " << k);
            bool reachable = std::isfinite(dist[static_cast<size_t>(t)]);
            ASSERT_EQ(path.status == NavMeshPathStatus::PathComplete, reachable);
            EXPECT_EQ(path.corners.front(), from);
            if (!reachable) continue;
            ++checked;
            EXPECT_EQ(path.corners.back(), to);
            // The cell route is a shortest one.
            float cost = 0;
            for (size_t i = 1; i < path.cells.size(); ++i) {
                int a = path.cells[i - 1], b = path.cells[i];
                // A step is diagonal when both column and row change. With w = 10, from 12 at (2,
                // 1) to 23 at (3, 2) is diagonal, while to 22 at (2, 2) is straight.
                bool diag = a % w != b % w && a / w != b / w;
                cost += diag ? kSqrt2 : 1.0f;
            }
            // Compares costs and not cells, since several routes can be equally short. The
            // tolerance absorbs rounding from adding the steps in a different order.
            EXPECT_NEAR(cost, dist[static_cast<size_t>(t)], 1e-3f);
            // Pulling only shortens it, never below the straight line, and
            // every leg stays on the mesh.
            std::vector<Vector3> raw{from};
            // Leaves out the first and last cell, because the real end points stand in for their
            // centres.
            for (size_t i = 1; i + 1 < path.cells.size(); ++i)
                raw.push_back(NavMesh::CellCenter(path.cells[i] % w, path.cells[i] / w));
            raw.push_back(to);
            float pulled = Length(path.corners);
            EXPECT_LE(pulled, Length(raw) + 1e-3f);
            EXPECT_GE(pulled + 1e-4f, Vector3::Distance(from, to));
            for (size_t i = 1; i < path.corners.size(); ++i) {
                NavMeshHit hit;
                // Raycast returns true when something blocks the segment, so false means the leg
                // is clear.
                EXPECT_FALSE(NavMesh::Raycast(path.corners[i - 1], path.corners[i], hit)) << "leg " << i;
            }
        }
    }
    // Queries with a closed or unreachable end are skipped, so this makes sure that enough of the
    // 600 were really compared.
    EXPECT_GT(checked, 100);
}

TEST_F(NavTest, UnreachableTargetGivesPartialPathToTheNearestReachableCell) {
    // Two rooms split by a wall column at x = 4.
    std::vector<uint8_t> f(9 * 5, NavWalkable | NavFlyable);
    for (int y = 0; y < 5; ++y) f[static_cast<size_t>(4 + y * 9)] = NavNone;
    Install(9, 5, f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({1, 0, 2}, {7, 0, 2}, NavAgentTypes::EnemyWalk, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // From column 3 the cell straight across is 4 units from the target; its neighbour (3, 1) is
    // about 4.12 away, so (3, 2) is the one expected.
    EXPECT_EQ(path.corners.back(), (Vector3{3, 0, 2}));
}

TEST_F(NavTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
    std::mt19937 rng(3);
    RandomCave(rng, 20, 20, 60);
    for (int k = 0; k < 300; ++k) {
        // The range runs past the grid, which covers -0.5 to 19.5, so points outside it are
        // sampled as well. Braces make the draws happen left to right, which keeps the sequence
        // fixed.
        Vector3 p{std::uniform_real_distribution<float>(-3, 23)(rng), std::uniform_real_distribution<float>(-1, 1)(rng),
                  std::uniform_real_distribution<float>(-3, 23)(rng)};
        float reach = std::uniform_real_distribution<float>(0.2f, 4)(rng);
        float best = INFINITY;
        for (int i = 0; i < w * h; ++i) {
            if (!Open(i % w, i / w)) continue;
            float cx = static_cast<float>(i % w), cz = static_cast<float>(i / w);
            // The closest point of a cell stays 0.01 inside its edge, so that it maps back to that
            // same cell. For p.x = 7.2 and column 5 it is 5.49, a gap of 1.71.
            float qx = std::clamp(p.x, cx - 0.49f, cx + 0.49f), qz = std::clamp(p.z, cz - 0.49f, cz + 0.49f);
            // Height counts towards the distance, as the mesh lies at y = 0.
            best = std::min(best, std::sqrt((qx - p.x) * (qx - p.x) + (qz - p.z) * (qz - p.z) + p.y * p.y));
        }
        NavMeshHit hit;
        bool got = NavMesh::SamplePosition(p, hit, reach, NavAreas::AllAreas, NavAgentTypes::EnemyWalk);
        // The reach is inclusive: a point exactly at that distance is found.
        ASSERT_EQ(got, best <= reach) << k;
        if (!got) continue;
        EXPECT_NEAR(hit.distance, best, 1e-4f);
        Vector2Int c = NavMesh::WorldToCell(hit.position);
        EXPECT_TRUE(NavMesh::IsWalkable(c.x, c.y, NavAgentTypes::EnemyWalk));
        EXPECT_EQ(hit.position.y, 0);
    }
}

// Wide reaches search outward from the point; they must pick exactly the
// point the plain scan picks, ties (points on the lattice) included.
TEST_F(NavTest, WideSamplesPickTheSamePointAsAFullScan) {
    std::mt19937 rng(8);
    RandomCave(rng, 30, 24, 70);
    for (int k = 0; k < 400; ++k) {
        auto coord = [&](int n) {
            float v = std::uniform_real_distribution<float>(-2, static_cast<float>(n) + 1)(rng);
            // Rounds to the nearest half: 3.3 becomes 3.5, midway between the centres of columns 3
            // and 4, where two cells can be equally near.
            return k % 2 ? std::round(v * 2) / 2 : v;  // every other point on the half-cell lattice
        };
        Vector3 p{coord(w), k % 3 ? 0.0f : 0.5f, coord(h)};
        // Three samples in four reach across the whole grid, so they miss only if no cell is open;
        // the others may find nothing.
        float reach = k % 4 ? 100.0f : std::uniform_real_distribution<float>(3, 12)(rng);
        float best = INFINITY;
        Vector3 expected;
        for (int i = 0; i < w * h; ++i) {
            if (!Open(i % w, i / w)) continue;
            float cx = static_cast<float>(i % w), cz = static_cast<float>(i / w);
            // The margin is added in separate steps, not folded into 0.49, because the rounding of
            // each step shows in the positions compared below.
            float qx = std::clamp(p.x, cx - 0.5f + 0.01f, cx + 0.5f - 0.01f), qz = std::clamp(p.z, cz - 0.5f + 0.01f, cz + 0.5f - 0.01f);
            float d2 = (qx - p.x) * (qx - p.x) + (qz - p.z) * (qz - p.z) + p.y * p.y;
            // Strictly less keeps the first of equally near cells in row order: lowest y, then
            // lowest x. The search has to settle ties the same way.
            if (d2 < best) {
                best = d2;
                expected = {qx, 0, qz};
            }
        }
        NavMeshHit hit;
        bool got = NavMesh::SamplePosition(p, hit, reach, NavAreas::AllAreas, NavAgentTypes::EnemyWalk);
        ASSERT_EQ(got, best <= reach * reach) << k;
        if (!got) continue;
        EXPECT_EQ(hit.position, expected) << k << " from " << p.x << ", " << p.z;
    }
}

TEST_F(NavTest, BlockersShapeOnlyTheAgentTypesAndLayersTheyAffect) {
    // affects is a bit mask with one bit per agent type id, so -1 selects every type. The two
    // flags say whether cell (2, 2) should be closed for that type.
    struct Case {
        const char* what;
        Vector3 at;
        int affects;
        int layer;
        bool walkBlocked, flyBlocked;
    };
    const Case cases[] = {
        {"tile for walkers", {2, 0, 2}, 1 << NavAgentTypes::EnemyWalk, 8, true, false},
        {"rock for both", {2, 0, 2}, -1, 8, true, true},
        {"parked object", NavMesh::DisabledPosition, -1, 8, false, false},
        {"layer outside the surface mask", {2, 0, 2}, -1, 5, false, false},
    };
    for (const Case& c : cases) {
        World::Reset();
        // Only layer 8 takes part in the surface, which is why the blocker on layer 5 must have no
        // effect.
        NavMesh::SetSurfaceLayerMask(NavAgentTypes::EnemyWalk, LayerMask().With(8));
        NavMesh::SetSurfaceLayerMask(NavAgentTypes::EnemyFly, LayerMask().With(8));
        auto* go = GameObject::Create("Blocker");
        go->layer = c.layer;
        go->transform()->SetPosition(c.at);
        go->AddComponent<NavMeshModifier>()->affectedAgents = c.affects;
        // The bake comes last, since it has to find the blocker already placed with its layer and
        // mask set.
        Install(5, 5, std::vector<uint8_t>(25, NavWalkable | NavFlyable));
        EXPECT_EQ(!NavMesh::IsWalkable(2, 2, NavAgentTypes::EnemyWalk), c.walkBlocked) << c.what;
        EXPECT_EQ(!NavMesh::IsWalkable(2, 2, NavAgentTypes::EnemyFly), c.flyBlocked) << c.what;
        EXPECT_TRUE(NavMesh::IsWalkable(1, 2, NavAgentTypes::EnemyWalk)) << c.what;  // neighbours untouched
    }
}

TEST_F(NavTest, BrokenCellBecomesWalkableAfterTheRebuild) {
    std::vector<uint8_t> f(7 * 3, NavWalkable | NavFlyable);
    for (int y = 0; y < 3; ++y) f[static_cast<size_t>(3 + y * 7)] = NavFlyable;  // a tile row walkers cannot pass
    Install(7, 3, f);
    auto* tile = GameObject::Create("Tile");
    tile->transform()->SetPosition({3, 0, 1});
    auto* mod = tile->AddComponent<NavMeshModifier>();
    mod->affectedAgents = 1 << NavAgentTypes::EnemyWalk;
    NavMeshPath path;
    NavMesh::CalculatePath({0, 0, 1}, {6, 0, 1}, NavAgentTypes::EnemyWalk, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    // Mid-floor the tile at (3, 1) breaks: its cell opens and the tile is parked.
    NavMesh::SetSourceCell(3, 1, NavWalkable | NavFlyable);
    // The cell has two things closing it to walkers, its source flags and the modifier on top.
    // Both have to go before the rebuild, or it would stay closed.
    tile->transform()->SetPosition(NavMesh::DisabledPosition);
    auto op = NavMesh::UpdateNavMeshAsync(NavAgentTypes::EnemyWalk);
    EXPECT_FALSE(op->isDone);
    EXPECT_FALSE(NavMesh::IsWalkable(3, 1, NavAgentTypes::EnemyWalk));  // old mesh in use meanwhile
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->discarded);
    EXPECT_TRUE(NavMesh::IsWalkable(3, 1, NavAgentTypes::EnemyWalk));
    // Only (3, 1) was opened; the rest of the column must still stop walkers.
    EXPECT_FALSE(NavMesh::IsWalkable(3, 0, NavAgentTypes::EnemyWalk));
    NavMesh::CalculatePath({0, 0, 1}, {6, 0, 1}, NavAgentTypes::EnemyWalk, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavTest, RebuildStartedBeforeTheNextFloorNeverLandsOnIt) {
    Install(5, 5, std::vector<uint8_t>(25, NavWalkable | NavFlyable));
    // This change would close the centre cell if its rebuild were ever applied.
    NavMesh::SetSourceCell(2, 2, NavNone);
    auto op = NavMesh::UpdateNavMeshAsync(NavAgentTypes::EnemyWalk);
    uint32_t before = NavMesh::Generation();
    // The next floor is generated and baked before the rebuild lands.
    Install(5, 5, std::vector<uint8_t>(25, NavWalkable | NavFlyable));
    EXPECT_NE(NavMesh::Generation(), before);
    Step();
    EXPECT_TRUE(op->isDone);
    // The operation still finishes, so code waiting on isDone does not hang; discarded tells it
    // that the result was dropped.
    EXPECT_TRUE(op->discarded);
    EXPECT_TRUE(NavMesh::IsWalkable(2, 2, NavAgentTypes::EnemyWalk));
}

// Unknown lookups answer with a value and do not fail: -1 for a name, an empty string for an id.
TEST_F(NavTest, AgentTypeNamesAndIds) {
    EXPECT_EQ(NavMesh::GetSettingsCount(), 2);
    EXPECT_EQ(NavMesh::GetSettingsByIndex(0).name, "EnemyWalk");
    EXPECT_EQ(NavMesh::GetSettingsByIndex(1).name, "EnemyFly");
    EXPECT_EQ(NavMesh::AgentTypeIDFromName("EnemyFly"), NavAgentTypes::EnemyFly);
    EXPECT_EQ(NavMesh::AgentTypeIDFromName("Humanoid"), -1);
    EXPECT_EQ(NavMesh::GetSettingsNameFromID(7), "");
}

// Adds one walking agent at the start of a corridor a single cell wide, so any cut across the bend
// leaves the mesh.
class AgentTest : public NavTest {
protected:
    NavMeshAgent* agent = nullptr;
    void SetUp() override {
        // An L-shaped corridor: along z = 1 to x = 8, then up x = 8.
        std::vector<uint8_t> f(10 * 10, NavNone);
        for (int x = 1; x <= 8; ++x) f[static_cast<size_t>(x + 1 * 10)] = NavWalkable;
        for (int y = 1; y <= 8; ++y) f[static_cast<size_t>(8 + y * 10)] = NavWalkable;
        Install(10, 10, f);
        auto* go = GameObject::Create("Enemy");
        go->transform()->SetPosition({1, 0, 1});
        agent = go->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = 0.75f;
    }
    Vector3 Pos() const { return agent->transform()->position(); }
};

TEST_F(AgentTest, ReachesItsDestinationAndStopsWithinStoppingDistance) {
    ASSERT_TRUE(agent->isOnNavMesh());
    for (bool brake : {true, false}) {
        SCOPED_TRACE(brake ? "auto-brake" : "no auto-brake");
        // Puts the agent back at the start, so the second round does not begin at the goal.
        ASSERT_TRUE(agent->Warp({1, 0, 1}));
        agent->autoBraking = brake;
        Vector3 target{8, 0, 8};
        ASSERT_TRUE(agent->SetDestination(target));
        float maxSpeed = 0;
        for (int i = 0; i < 64 * 8; ++i) {
            Step();
            maxSpeed = std::max(maxSpeed, agent->velocity.magnitude());
            Vector2Int c = NavMesh::WorldToCell(Pos());
            // Checked after every step, since a brief cut across the corner would not show in the
            // final position.
            ASSERT_TRUE(NavMesh::IsWalkable(c.x, c.y, NavAgentTypes::EnemyWalk)) << "left the mesh at frame " << i;
        }
        EXPECT_LE(Vector3::Distance(Pos(), target), agent->stoppingDistance + 0.05f);
        EXPECT_LT(agent->velocity.magnitude(), 0.05f);
        EXPECT_LE(maxSpeed, agent->speed + 1e-3f);
        // Facing the last leg's direction (+z).
        EXPECT_GT(Vector3::Dot(agent->transform()->forward(), {0, 0, 1}), 0.9f);
    }
}

TEST_F(AgentTest, StoppedAgentHaltsAndResumesAfterResetPath) {
    agent->SetDestination({8, 0, 1});
    StepSeconds(0.5f);
    agent->isStopped = true;
    StepSeconds(1);
    // Taken a second after the stop, so slowing down is allowed; from here on the position must
    // not change at all.
    Vector3 held = Pos();
    Step(10);
    EXPECT_EQ(Pos(), held);
    // Clearing the path also clears the stopped flag; a new destination moves it again.
    agent->ResetPath();
    EXPECT_FALSE(agent->isStopped);
    EXPECT_FALSE(agent->hasPath());
    agent->SetDestination({8, 0, 1});
    StepSeconds(3);
    EXPECT_LE(Vector3::Distance(Pos(), {8, 0, 1}), agent->stoppingDistance + 0.05f);
}

TEST_F(AgentTest, WarpPlacesTheAgentWithoutAPathAndNoMovementAtTimeScaleZero) {
    agent->SetDestination({8, 0, 8});
    // This point is in cell (8, 5) but off its centre. The agent must keep the offset and lose the
    // path it had.
    ASSERT_TRUE(agent->Warp({8.2f, 0, 5.1f}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Pos().x, 8.2f, 1e-5f);
    EXPECT_FALSE(agent->Warp({3, 0, 6}));  // far from any walkable cell
    agent->SetDestination({8, 0, 1});
    // The destination is set first, so the agent has somewhere to go and only the time scale holds
    // it still.
    Time::timeScale = 0;
    Vector3 before = Pos();
    Step(30);
    EXPECT_EQ(Pos(), before);
}

TEST_F(AgentTest, AgentGivesWayToAMoreImportantOne) {
    auto* go = GameObject::Create("Guard");
    go->transform()->SetPosition({5, 0, 1});
    auto* guard = go->AddComponent<NavMeshAgent>();
    guard->avoidancePriority = 10;
    // With no stopping distance, only avoidance can keep the agent off the guard.
    agent->stoppingDistance = 0;
    agent->SetDestination({5, 0, 1});  // right onto the guard
    StepSeconds(4);
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 0, 1}));
    EXPECT_GE(Vector3::Distance(Pos(), {5, 0, 1}), agent->radius + guard->radius - 0.05f);
}

}  // namespace
