// After building, physics and navigation match the grid; breaks update them.
#include "BuildFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"

namespace build_test {
namespace {

using engine::NavAgentTypes::EnemyFly;
using engine::NavAgentTypes::EnemyWalk;

// The flying mesh is baked with the floor only; `flyBaked` says it still
// matches the grid.
void ExpectMatchesGrid(const char* when, bool flyBaked = true) {
    // Walks the whole grid and asks navigation and physics about each cell, so a stale answer
    // anywhere fails, not just at the cell a test changed.
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y) {
            const Cell& c = LevelManager::LevelGrid.At(x, y);
            EXPECT_EQ(engine::NavMesh::IsWalkable(x, y, EnemyWalk), c.IsWalkable()) << when << " walk " << x << "," << y;
            if (flyBaked) {
                // Flyers are judged by cell type alone: a tile standing on floor blocks walkers
                // but leaves the fly mesh open above it.
                EXPECT_EQ(engine::NavMesh::IsWalkable(x, y, EnemyFly), c.Type == Cell::Types::Floor)
                    << when << " fly " << x << "," << y;
            }
            // A standing tile is answered by its cell, as its own box.
            auto* tile = dynamic_cast<game::TileDestroyable*>(LevelManager::Tiles.Get({x, y}));
            const bool stands = tile && !tile->IsBroken();
            EXPECT_EQ(engine::Physics::IsCellSolid(x, y), c.Type != Cell::Types::Floor || stands)
                << when << " solid " << x << "," << y;
            if (stands) {
                EXPECT_EQ(engine::Physics::CellCollider(x, y), tile->col) << when << " tile " << x << "," << y;
            }
        }
}

// Rows run down y and characters along x, so (3, 2) is the middle R of the third row and (2, 3) is
// the D in the fourth.
const std::vector<std::string> kCave = {"#########",
                                        "#E.RR.C.#",
                                        "#.RRR.T.#",
                                        "##D######",
                                        "#.....X.#",
                                        "#########"};

TEST_F(BuildTest, AfterABuildExactlyTheWalkableCellsWalk) {
    MakeGrid(kCave);
    Build();
    ExpectMatchesGrid("after the build");
    game::WallSetter* wall = builder->WallAt(3, 3);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(engine::Physics::CellCollider(3, 3), wall->col.Get());
}

TEST_F(BuildTest, ABrokenTileWalksOnceTheRebuildLands) {
    MakeGrid(kCave);
    Build();
    auto* tile = TileOn<game::TileDestroyable>(3, 2);
    ASSERT_NE(tile, nullptr);
    tile->OnDamage(100);
    // Breaking the tile changes the cell but not the mesh. UpdateNavMesh only asks for the
    // rebuild, and the Step after it lets the new mesh land.
    EXPECT_FALSE(engine::NavMesh::IsWalkable(3, 2, EnemyWalk)) << "the mesh follows at the rebuild";
    generator->UpdateNavMesh();
    Step();
    EXPECT_TRUE(engine::NavMesh::IsWalkable(3, 2, EnemyWalk));
    // The fly mesh still matches without a new bake, because the cell under the tile was Floor all
    // along.
    ExpectMatchesGrid("after the break");
}

TEST_F(BuildTest, ACrackedWallBreaksInOneHitAndAsksForTheRebuild) {
    MakeGrid(kCave);
    Build();
    game::WallSetter* wall = builder->WallAt(2, 3);
    ASSERT_NE(wall, nullptr);
    ASSERT_TRUE(wall->CanBeDamaged());
    EXPECT_FALSE(builder->WallAt(4, 3)->CanBeDamaged());
    // A hit this small is enough, since a cracked wall falls to one hit whatever its strength.
    wall->OnDamage(0.01f);
    EXPECT_TRUE(wall->IsDestroyed());
    EXPECT_EQ(At(2, 3).Type, Cell::Types::Floor);
    // Physics answers from the changed cell at once, before the Step that navigation has to wait
    // for.
    EXPECT_FALSE(engine::Physics::IsCellSolid(2, 3));
    Step();
    // No UpdateNavMesh call comes before this: the breaking wall asked for the rebuild itself.
    EXPECT_TRUE(engine::NavMesh::IsWalkable(2, 3, EnemyWalk));
    // The broken wall turned rock into Floor after the fly bake, so the fly comparison is left out
    // here and (2, 3) is checked on its own.
    ExpectMatchesGrid("after the wall broke", false);
    EXPECT_FALSE(engine::NavMesh::IsWalkable(2, 3, EnemyFly)) << "flyers keep the floor's bake";
    EXPECT_FALSE(wall->CanBeDamaged());
}

TEST_F(BuildTest, ARebuildAskedOnOneFloorNeverLandsOnTheNext) {
    MakeGrid(kCave);
    Build();
    TileOn<game::TileDestroyable>(3, 2)->OnDamage(100);
    generator->UpdateNavMesh();
    // The next floor is built before the rebuild lands; its (3, 2) is rock.
    MakeGrid(kCave);
    Build();
    // Several frames pass so that a request left over from the first floor would have time to land
    // and open (3, 2).
    Step(3);
    EXPECT_FALSE(engine::NavMesh::IsWalkable(3, 2, EnemyWalk));
    ExpectMatchesGrid("on the next floor");
}

}  // namespace
}  // namespace build_test
