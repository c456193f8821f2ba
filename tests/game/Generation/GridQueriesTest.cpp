// The grid model and LevelManager's grid queries: coordinates, distances,
// searches and their draw counts.
#include "GenerationFixture.h"
#include "engine/nav/NavMesh.h"
#include "game/Generation/CellSync.h"

namespace generation_test {
namespace {

using engine::RandomCall;
using engine::Vector2Int;
using engine::Vector3;

// Checks the grid's coordinate maths, distances, area tests and random searches on small
// hand-drawn floors. A test draws a grid, queues the numbers the next draws will give, runs a
// query, then compares the cell returned and, where it matters, the number of draws used. Those
// counts are part of the contract, since one extra draw would shift everything drawn after it from
// the same seed.
class GridQueriesTest : public GenerationTest {};

TEST_F(GridQueriesTest, WorldAndGridCoordinatesRoundTrip) {
    // Only the sizes are set and no cells are made: the conversions need just the lengths and
    // their halves.
    LevelManager::xLength = LevelManager::yLength = 40;
    LevelManager::xLengthHalf = LevelManager::yLengthHalf = 20;
    struct Case {
        Vector3 world;
        Vector2Int cell;
    };
    // A cell is the rounded world coordinate plus 19 here, half the length less one. So 0.5 rounds
    // to the even 0 and gives 19, 0.6 rounds to 1 and gives 20, and -19.6 rounds to -20 and gives
    // -1. Height is ignored, and results off the grid are not clamped.
    const Case cases[] = {
        {{0.5f, 0, 0.5f}, {19, 19}},  {{0.6f, 0, 0}, {20, 19}},     {{-0.499f, 7, -0.499f}, {19, 19}},
        {{0.501f, 0, 0}, {20, 19}},   {{-19.6f, 0, 0}, {-1, 19}},   {{20.6f, 0, 20.6f}, {40, 40}},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelManager::GetGridPosition(c.world), c.cell) << c.world.x << "," << c.world.z;
    EXPECT_EQ(LevelManager::GetWorldPosition(19, 19), (Vector3{0, 0, 0}));
    // This conversion leaves out the half-length shift: it adds one to each coordinate and moves
    // the tile's y into world z, so (3, 4) becomes x 4, z 5.
    EXPECT_EQ(LevelManager::TileToPositionWorld(Vector3{3, 4, 0}), (Vector3{4, 0, 5}));
}

TEST_F(GridQueriesTest, PositionToTileIsNoneOffTheGrid) {
    MakeGrid({"....", "....", "....", "...."});
    EXPECT_EQ(LevelManager::PositionToTile(LevelManager::GetWorldPosition(2, 1)), &At(2, 1));
    // One unit past the centre of the last column is column 4 of a grid that ends at 3. The
    // coordinate is still computed, but there is no cell to return.
    const Vector3 beyond = LevelManager::GetWorldPosition(3, 1) + Vector3{1, 0, 0};
    EXPECT_EQ(LevelManager::PositionToTile(beyond), nullptr);
    EXPECT_EQ(LevelManager::GetGridPosition(beyond), (Vector2Int{4, 1}));
}

TEST_F(GridQueriesTest, TileDistanceIsSquared) {
    MakeGrid(std::vector<std::string>(8, std::string(8, '.')));
    // Three across and four down give 9 + 16 = 25, with no root taken, so any limit compared with
    // it must be squared as well.
    EXPECT_EQ(LevelManager::TileDistance(At(2, 3), At(5, 7)), 25);
    EXPECT_EQ(LevelManager::TileDistance(At(5, 7), At(2, 3)), 25);
}

TEST_F(GridQueriesTest, WalkableTileDistanceCountsStepsOverFloor) {
    MakeGrid({
        ".....",
        "###.#",
        ".....",
        "#####",
        ".....",
    });
    // The count includes the starting cell, so a cell is 1 from itself and four moves give 5. That
    // leaves 0 free to mean no path or no cell.
    EXPECT_EQ(LevelManager::WalkableTileDistance(&At(0, 0), &At(0, 0)), 1);
    EXPECT_EQ(LevelManager::WalkableTileDistance(&At(0, 0), &At(4, 0)), 5);
    // The gap is at x = 3: three steps right, two down and three back are 8 moves, 9 with the
    // start.
    EXPECT_EQ(LevelManager::WalkableTileDistance(&At(0, 0), &At(0, 2)), 9);  // round through the gap
    EXPECT_EQ(LevelManager::WalkableTileDistance(&At(0, 0), &At(0, 4)), 0);  // sealed by the wall line
    At(2, 0).Tile = Cell::Tiles::Environment;                                 // tiles do not block
    EXPECT_EQ(LevelManager::WalkableTileDistance(&At(0, 0), &At(4, 0)), 5);
    EXPECT_EQ(LevelManager::WalkableTileDistance(nullptr, &At(4, 0)), 0);
}

TEST_F(GridQueriesTest, IsAreaEmptyNeedsTheWholeSquareInsideAndEmpty) {
    MakeGrid({
        "#####",
        "#...#",
        "#...#",
        "#...#",
        "#####",
    });
    // A range of 1 around (2, 2) covers x and y from 1 to 3, exactly the open room.
    EXPECT_TRUE(LevelManager::IsAreaEmpty(At(2, 2), 1));
    EXPECT_FALSE(LevelManager::IsAreaEmpty(At(1, 2), 1));  // next to a wall
    EXPECT_TRUE(LevelManager::IsAreaEmpty(At(1, 2), 0));
    EXPECT_FALSE(LevelManager::IsAreaEmpty(At(0, 0), 0));
    // A negative range describes a square with no cells in it, and that counts as empty.
    EXPECT_TRUE(LevelManager::IsAreaEmpty(At(2, 2), -1));
    At(2, 2).isSpecial = true;
    // A special cell counts as taken even though its type is still Floor.
    EXPECT_FALSE(LevelManager::IsAreaEmpty(At(2, 2), 0));
    EXPECT_FALSE(LevelManager::IsAreaEmpty(At(3, 3), 1));
}

TEST_F(GridQueriesTest, GetRandomTileGivesUpAfterAThousandDrawsWithNone) {
    MakeGrid({"##", "##"});
    random().ClearCalls();
    EXPECT_EQ(LevelManager::GetRandomTile(), nullptr);
    // Each try draws an x and a y, so a thousand tries make 2000 draws.
    EXPECT_EQ(random().CallCount(RandomCall::Kind::RangeInt), 2000u);

    // The last of the thousand draws still counts when it passes.
    MakeGrid({"#.", "##"});
    random().ClearCalls();
    // Queues 999 misses on the wall at (0, 0), so that only the thousandth pair lands on the floor
    // at (1, 0).
    for (int i = 0; i < 999; ++i) random().PushInts({0, 0});
    random().PushInts({1, 0});
    EXPECT_EQ(LevelManager::GetRandomTile(), &At(1, 0));
    EXPECT_EQ(random().CallCount(RandomCall::Kind::RangeInt), 2000u);
}

TEST_F(GridQueriesTest, GetRandomTileDrawsXThenYAndStopsAtTheFirstPass) {
    MakeGrid({"...", "...", "..."});
    random().ClearCalls();
    random().PushInts({2, 1});
    EXPECT_EQ(LevelManager::GetRandomTile(), &At(2, 1));
    ASSERT_EQ(random().Calls().size(), 2u);
    // The first draw is bounded by the grid's width, which shows that x is drawn before y.
    EXPECT_EQ(random().Calls()[0].max, 3);
}

TEST_F(GridQueriesTest, SpawnDistanceIsMeasuredFromTheEntranceWhenThereIsOne) {
    MakeGrid(std::vector<std::string>(10, std::string(10, '.')));
    random().PushInts({1, 1, 9, 9});
    EXPECT_EQ(LevelManager::GetRandomTile(2), &At(1, 1));  // no entrance: no constraint

    LevelManager::entrance = &At(0, 0);
    random().PushInts({1, 1, 9, 9});
    // From the entrance (9, 9) measures 81 + 81 = 162, squared like TileDistance, which clears the
    // limit easily.
    EXPECT_EQ(LevelManager::GetRandomTile(2), &At(9, 9));  // (1,1) is only 2 away, 20 needed
}

TEST_F(GridQueriesTest, SpreadSearchWarnsWhenItNeededEveryDraw) {
    MakeGrid({"..", ".."});
    // Three of the four cells are edge tiles, which this search refuses, so (1, 1) is the only
    // possible answer.
    LevelManager::edgeTiles = {&At(0, 0), &At(0, 1), &At(1, 0)};
    for (int i = 0; i < 999; ++i) random().PushInts({0, 0});
    random().PushInts({1, 1});
    EXPECT_EQ(LevelManager::GetRandomTile(0, 0, {}, true, true), &At(1, 1));
    // The warning means that the tries ran out, not that nothing was found: here it comes along
    // with a valid cell.
    EXPECT_TRUE(log().Contains("Failed to find random position in less than 1000 tries"));

    log().Clear();
    // The only allowed cell is itself among the taken points, at distance zero, so a spread of 1
    // rules it out and the search comes back with none.
    const std::vector<Vector3> taken{At(1, 1).WorldPosition(), Vector3{500, 0, 500}};
    EXPECT_EQ(LevelManager::GetRandomTile(0, 1, taken, true, true), nullptr);  // only (1,1) is off the edge
    EXPECT_TRUE(log().Contains("Failed to find random position"));
}

TEST_F(GridQueriesTest, GetRandomPositionsSkipsCellsItCannotFind) {
    MakeGrid({"....", "....", "....", "...."});
    // Asks for three points and gets one. A point that cannot be placed is left out, so callers
    // must go by the size of the list and not by the count they asked for.
    const auto points = LevelManager::GetRandomPositions(3, 0, 100, true, false);
    ASSERT_EQ(points.size(), 1u);  // a spread of 100 leaves room for one point
}

// Each point is the walkable point nearest its cell; where no mesh lies
// within a unit the cell's own position stands (never nowhere).
TEST_F(GridQueriesTest, GetRandomPositionsSnapToTheMeshOrKeepTheCell) {
    MakeGrid({"#####", "#...#", "#...#", "#...#", "#####"});
    random().PushInts({1, 1, 3, 3});
    auto points = LevelManager::GetRandomPositions(2, 0, 0, true, false);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], At(1, 1).WorldPosition()) << "no mesh: the cell stands";
    EXPECT_EQ(points[1], At(3, 3).WorldPosition());

    // The sources tell the bake what the grid looks like, so they go in before Bake.
    game::CellSync::InstallNavSources();
    engine::NavMesh::Bake();
    random().PushInts({1, 1, 3, 3});
    points = LevelManager::GetRandomPositions(2, 0, 0, true, false);
    ASSERT_EQ(points.size(), 2u);
    for (const Vector3& p : points) {
        engine::NavMeshHit hit;
        // The tiny radius means the point itself must lie on the mesh, not merely near it.
        EXPECT_TRUE(engine::NavMesh::SamplePosition(p, hit, 0.001f)) << "on the mesh";
        // The two cells are about 2.83 apart, so the product of the distances stays small only for
        // a point close to one of them. At 0.3 from one it is at most 0.3 * 3.13, about 0.94.
        EXPECT_LE((p - At(1, 1).WorldPosition()).magnitude() * (p - At(3, 3).WorldPosition()).magnitude(), 1.0f);
    }
}

TEST_F(GridQueriesTest, GetRandomEnvironmentIsNoneAfterFiveThousandDraws) {
    MakeGrid({"..", ".."});
    random().ClearCalls();
    EXPECT_EQ(LevelManager::GetRandomEnvironment(), nullptr);
    // Five thousand tries of two draws each, a larger allowance than GetRandomTile has.
    EXPECT_EQ(random().CallCount(RandomCall::Kind::RangeInt), 10000u);
}

TEST_F(GridQueriesTest, RandomNearbyCellDrawsFourNumbersPerTry) {
    MakeGrid(std::vector<std::string>(7, std::string(7, '.')));
    random().ClearCalls();
    // The integers are the distances along x and y, and the floats pick the direction: 0.9 goes up
    // and 0.1 goes down. From (3, 3) that gives 3 + 2 and 3 - 1, the cell (5, 2).
    random().PushInts({2, 1});
    random().PushFloats({0.9f, 0.1f});
    EXPECT_EQ(LevelManager::RandomNearbyCell(At(3, 3), 1, 2, false), &At(5, 2));
    EXPECT_EQ(random().Calls().size(), 4u);

    // An axis of (1, 0) keeps the search on the origin's row.
    random().PushInts({1, 2});
    random().PushFloats({0.1f, 0.9f});
    // The y distance of 2 is still drawn but multiplied by the axis's 0, leaving (3 - 1, 3).
    EXPECT_EQ(LevelManager::RandomNearbyCell(At(3, 3), 1, 2, false, {1, 0}), &At(2, 3));
}

TEST_F(GridQueriesTest, RandomNearbyCellWarnsBeforeItsLastDrawAndGivesNone) {
    MakeGrid({"...", ".#.", "..."});
    random().ClearCalls();
    EXPECT_EQ(LevelManager::RandomNearbyCell(At(1, 1), 0, 0, false), nullptr);  // only the walled origin
    // A hundred tries of four draws each; a failed search uses all of them.
    EXPECT_EQ(random().Calls().size(), 400u);
    EXPECT_TRUE(log().Contains("Could not find a valid random nearby tile, wandering cancelled"));
    At(1, 1).Type = Cell::Types::Floor;
    // With both distances zero the origin itself is a valid answer once it is floor.
    EXPECT_EQ(LevelManager::RandomNearbyCell(At(1, 1), 0, 0, false), &At(1, 1));
}

TEST_F(GridQueriesTest, GridReadsOffTheEdgeCountAsSolidRock) {
    MakeGrid({"#.#", "...", "#.#"});
    // Both (0, 0) and (0, 2) are walls beside (0, 1); the one with the higher y is preferred.
    EXPECT_EQ(LevelManager::GetAdjacentWall(0, 1), &At(0, 2));
    // The walls around (1, 1) touch it only at its corners, and those do not count as adjacent.
    EXPECT_EQ(LevelManager::GetAdjacentWall(1, 1), nullptr);
    EXPECT_EQ(LevelManager::GetAdjacentWall(-5, 40), nullptr);
    EXPECT_EQ(LevelManager::LevelGrid.TypeAt(-1, 0), Cell::Types::Null);
    EXPECT_FALSE(At(0, 0).IsTouching(Cell::Tiles::Chest, LevelManager::LevelGrid));
    At(1, 1).Tile = Cell::Tiles::Chest;
    // IsTouching does count corners: the chest at (1, 1) is diagonal to (0, 0).
    EXPECT_TRUE(At(0, 0).IsTouching(Cell::Tiles::Chest, LevelManager::LevelGrid));
}

TEST_F(GridQueriesTest, NeighbourListsStayInsideTheGridInTheirOrder) {
    MakeGrid({"...", "...", "..."});
    EXPECT_EQ(At(0, 0).GetNeighbours().size(), 2u);
    // The names mislead: GetNeighbours gives the four side cells, while GetCardinalNeighbours adds
    // the diagonals. A corner cell therefore has 2 of the first kind and 3 of the second.
    EXPECT_EQ(At(0, 0).GetCardinalNeighbours().size(), 3u);
    const auto& n = At(1, 1).GetNeighbours();
    ASSERT_EQ(n.size(), 4u);
    // The order runs by x and then by y; a search that takes the first match depends on it.
    EXPECT_EQ(n[0], &At(0, 1));
    EXPECT_EQ(n[1], &At(1, 0));
    EXPECT_EQ(n[2], &At(1, 2));
    EXPECT_EQ(n[3], &At(2, 1));
    EXPECT_EQ(At(1, 1).GetCardinalNeighbours().front(), &At(0, 0));
}

TEST_F(GridQueriesTest, DiagonalStepsNeedAnOpenCorner) {
    MakeGrid({"..", ".."});
    EXPECT_TRUE(At(0, 0).IsConnectedDiagonal(At(1, 1)));
    At(1, 0).Type = Cell::Types::Wall;
    // One of the two cells beside the diagonal is enough: (1, 0) is walled, but (0, 1) is still
    // open.
    EXPECT_TRUE(At(0, 0).IsConnectedDiagonal(At(1, 1)));
    At(0, 1).Tile = Cell::Tiles::Chest;
    // A tile closes the corner just as a wall does, unlike in WalkableTileDistance, where tiles
    // are walked through.
    EXPECT_FALSE(At(0, 0).IsConnectedDiagonal(At(1, 1)));
    EXPECT_TRUE(At(0, 0).IsConnectedDiagonal(At(1, 0)));
}

TEST_F(GridQueriesTest, CopiedCellKeepsOnlyPositionTypeAndTile) {
    Cell original(4, 5);
    original.Type = Cell::Types::Wall;
    original.Tile = Cell::Tiles::Torch;
    original.isSpecial = original.isGrass = original.destructible = true;
    original.lightLevel = 9;
    Cell copy(original);
    EXPECT_EQ(copy.x, 4);
    EXPECT_EQ(copy.y, 5);
    EXPECT_EQ(copy.Type, Cell::Types::Wall);
    EXPECT_EQ(copy.Tile, Cell::Tiles::Torch);
    EXPECT_FALSE(copy.isSpecial || copy.isGrass || copy.destructible);
    EXPECT_EQ(copy.lightLevel, 0);
    EXPECT_EQ(copy.lightColor, (engine::Color{0, 0, 0, 1}));
    // The two constructors start differently: a cell given a position begins as solid rock, a
    // default one as Floor.
    EXPECT_EQ(Cell(1, 2).Type, Cell::Types::Null);
    EXPECT_EQ(Cell().Type, Cell::Types::Floor);
}

TEST_F(GridQueriesTest, StaticStateResetsClean) {
    MakeGrid({"..", ".."});
    LevelManager::entrance = &At(0, 0);
    LevelManager::seed = 12;
    LevelManager::CoinsCollected = 5;
    LevelManager::SetVoidFarmerTarget(3);
    // This drops the cells too, so pointers and references from At taken before it must not be
    // used afterwards.
    LevelManager::ResetStatics();
    EXPECT_EQ(LevelManager::entrance, nullptr);
    EXPECT_EQ(LevelManager::seed, 0);
    EXPECT_EQ(LevelManager::CoinsCollected, 0);
    EXPECT_EQ(LevelManager::GetVoidFarmerTarget(), 2147483647);
    EXPECT_FALSE(LevelManager::LevelGrid.HasCells());
    EXPECT_EQ(LevelManager::xLength, 0);
}

}  // namespace
}  // namespace generation_test
