// Entrance, exit, up direction, lever, chests, secret room, grass, rocks and
// the cave gimmicks, with the draws they make.
#include "engine/assets/AssetRegistry.h"
#include "game/Unlockables/PotionSO.h"
#include "game/Variables/IntVariable.h"
#include "GenerationFixture.h"

namespace generation_test {
namespace {

using engine::RandomCall;
using game::Room;

// An open room of floor inside one ring of wall.
std::vector<std::string> OpenRoom(int w, int h) {
    // Both sizes include the walls, so a 10 by 10 room has 8 by 8 floor cells. The width must be
    // at least 2 and the height at least 1, since w - 2 becomes an unsigned length and the first
    // and last rows are written.
    std::vector<std::string> rows(static_cast<size_t>(h), "#" + std::string(static_cast<size_t>(w - 2), '.') + "#");
    rows.front() = rows.back() = std::string(static_cast<size_t>(w), '#');
    return rows;
}

// The fixture lets a test skip the room search and go straight to placement. Much of what the
// generator reads and writes is static state on LevelManager, such as the edge cells, entrance,
// exit and up direction, so a test sets the parts it depends on before calling a placement step
// and then inspects the grid.
class PointsOfInterestTest : public GenerationTest {
protected:
    // Makes the grid's floor the main room and publishes its edge cells.
    void UseAsMainRoom() {
        // Cells are gathered column by column, which fixes the order in which the room receives
        // them. With seeded draws that pick by index, a different order could lead to different
        // cells.
        std::vector<Cell*> floor;
        for (int x = 0; x < LevelManager::xLength; ++x)
            for (int y = 0; y < LevelManager::yLength; ++y)
                if (At(x, y).Type == Cell::Types::Floor) floor.push_back(&At(x, y));
        generator->allRooms.clear();
        generator->allRooms.push_back(std::make_unique<Room>(floor, LevelManager::LevelGrid));
        // The list owns the room and mainRoom only points into it, so the pointer has to be set
        // again whenever the list is rebuilt.
        generator->mainRoom = generator->allRooms.front().get();
        LevelManager::edgeTiles = generator->mainRoom->edgeTiles;
    }
    int Count(Cell::Tiles tile) {
        int n = 0;
        for (int x = 0; x < LevelManager::xLength; ++x)
            for (int y = 0; y < LevelManager::yLength; ++y) n += At(x, y).Tile == tile;
        return n;
    }
};

TEST_F(PointsOfInterestTest, ChestsFollowTheirChanceUpToTheirMaximum) {
    MakeGrid(OpenRoom(40, 40));
    UseAsMainRoom();
    settings.minChestDistance = 20;
    generator->PlaceChests(LevelManager::edgeTiles, Cell::Tiles::Chest, 1.0f, 3);
    EXPECT_EQ(generator->chests.size(), 3u) << Picture();
    for (size_t i = 1; i < generator->chests.size(); ++i)
        EXPECT_GE(LevelManager::TileDistance(*generator->chests[0], *generator->chests[i]), 20);

    // A golden chest keeps its distance from the ordinary ones.
    generator->PlaceChests(LevelManager::edgeTiles, Cell::Tiles::Goldenchest, 1.0f, 1);
    // The list grows across calls: three ordinary chests from the first call and one golden chest
    // from the second, which therefore sits at index 3.
    ASSERT_EQ(generator->chests.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_GE(LevelManager::TileDistance(*generator->chests[3], *generator->chests[i]), 20);
    EXPECT_EQ(generator->chests[3]->Tile, Cell::Tiles::Goldenchest);
}

TEST_F(PointsOfInterestTest, NoChestStillMakesItsFirstDraw) {
    MakeGrid(OpenRoom(10, 10));
    UseAsMainRoom();
    struct Case {
        float chance;
        int max;
        std::vector<Cell*> valid;
    };
    // Each case blocks placement for a different reason: a maximum of zero, a chance of zero, and
    // no valid cells. All of them still use exactly one draw, so the random sequence moves on by
    // the same amount whichever reason applies.
    const Case cases[] = {{1.0f, 0, LevelManager::edgeTiles}, {0.0f, 3, LevelManager::edgeTiles}, {1.0f, 3, {}}};
    for (const Case& c : cases) {
        random().ClearCalls();
        generator->PlaceChests(c.valid, Cell::Tiles::Chest, c.chance, c.max);
        EXPECT_EQ(random().Calls().size(), 1u);
        EXPECT_TRUE(generator->chests.empty());
    }
}

TEST_F(PointsOfInterestTest, TheLastValidCellIsNeverPicked) {
    MakeGrid(OpenRoom(10, 10));
    settings.grassSpawnDistance = 0;
    // With two candidates only index 0 can be drawn, so a maximum of two still gives one chest.
    std::vector<Cell*> two{&At(2, 2), &At(7, 7)};
    generator->PlaceChests(two, Cell::Tiles::Chest, 1.0f, 2);
    ASSERT_EQ(generator->chests.size(), 1u);  // (7, 7) can never be drawn
    EXPECT_EQ(generator->chests[0], &At(2, 2));

    generator->chests.clear();
    // A list with a single cell is the exception to the rule: its only cell is also its last, and
    // it is picked all the same.
    std::vector<Cell*> one{&At(5, 5)};
    generator->PlaceChests(one, Cell::Tiles::Chest, 1.0f, 1);
    ASSERT_EQ(generator->chests.size(), 1u);
    EXPECT_EQ(generator->chests[0], &At(5, 5));
}

TEST_F(PointsOfInterestTest, EntranceAndExitSitAtTheFarEndsAndTheLeverFarFromBoth) {
    // Rows are listed from y = 0 upwards in index. The floor is a U-shaped corridor with its ends
    // at (1, 3) and (9, 3), twelve steps apart. The middle cell (5, 1) is six steps from either
    // end, which makes it the one farthest from both.
    MakeGrid({
        "###########",
        "#.........#",
        "#.#######.#",
        "#.#     #.#",
        "###     ###",
    });
    UseAsMainRoom();
    LevelManager::LevelVariant = LevelManager::LevelVariants::Lever;
    // Without chests, no corridor cell is taken by anything but the entrance, exit and lever.
    settings.regularChestChance = settings.goldenChestChance = 0;
    generator->AddPOIs();
    EXPECT_EQ(LevelManager::entrance, &At(9, 3)) << Picture();
    EXPECT_EQ(LevelManager::exit, &At(1, 3)) << Picture();
    EXPECT_EQ(LevelManager::lever, &At(5, 1)) << Picture();
    EXPECT_EQ(At(5, 1).Tile, Cell::Tiles::Lever);
    // Both ends have a wall at y + 1, (9, 4) and (1, 4), so up points along positive y.
    EXPECT_EQ(LevelManager::UpDirection, (engine::Vector2{0, 1}));
}

TEST_F(PointsOfInterestTest, UpDirectionPrefersTheGridsYAxisThenFallsBack) {
    struct Case {
        const char* what;
        std::vector<engine::Vector2Int> walls;
        engine::Vector2 up;
    };
    // Floor (1,1)..(3,1) in rock; the entrance is (3,1), the exit (1,1).
    const Case cases[] = {
        {"entrance along x, exit along y", {{4, 1}, {1, 2}}, {0, 1}},
        {"both along x", {{4, 1}, {0, 1}}, {1, 0}},
        {"entrance without a wall", {{1, 0}}, {0, -1}},
        {"no wall at all", {}, {0, 1}},
    };
    for (const Case& c : cases) {
        MakeGrid({"     ", " ... ", "     "});
        // Only the listed cells become walls. The rest of the surroundings stays rock, which does
        // not count as a wall when the direction is chosen.
        for (auto w : c.walls) At(w.x, w.y).Type = Cell::Types::Wall;
        generator->allRooms.clear();
        generator->allRooms.push_back(
            std::make_unique<Room>(std::vector<Cell*>{&At(1, 1), &At(2, 1), &At(3, 1)}, LevelManager::LevelGrid));
        generator->mainRoom = generator->allRooms[0].get();
        // The search starts from the exit's end, so the entrance is (3, 1).
        generator->mainRoom->edgeTiles = {&At(1, 1)};
        LevelManager::edgeTiles = generator->mainRoom->edgeTiles;
        generator->AddPOIs();
        ASSERT_EQ(LevelManager::entrance, &At(3, 1)) << c.what;
        // In the first case the entrance gives (1, 0) from the wall at (4, 1) and the exit gives
        // (0, 1) from (1, 2), and the one along y wins. With both along x the entrance's (1, 0) is
        // used rather than the exit's (-1, 0). In the third case only the exit has a wall, below
        // it at (1, 0), which gives (0, -1). Without walls the result is (0, 1).
        EXPECT_EQ(LevelManager::UpDirection, c.up) << c.what;
    }
}

class SecretRoomTest : public PointsOfInterestTest {
protected:
    // A room whose top wall borders solid rock, room enough beyond it.
    void SetUp() override {
        // The grid is 15 wide and 14 high. The room's floor fills y = 1 to 3, its top wall is y =
        // 4, and everything from y = 5 to 13 is unused rock.
        std::vector<std::string> rows(14, std::string(15, ' '));
        rows[0] = std::string(15, '#');
        for (int y = 1; y <= 3; ++y) rows[static_cast<size_t>(y)] = "#" + std::string(13, '.') + "#";
        rows[4] = std::string(15, '#');
        MakeGrid(rows);
        LevelManager::UpDirection = {0, 1};
        // A single edge cell forces every attempt to start at (7, 3), so the crack can only appear
        // at (7, 4).
        LevelManager::edgeTiles = {&At(7, 3)};
    }
};

TEST_F(SecretRoomTest, RoomIsCarvedBehindACrackedWallInTheUpDirection) {
    generator->CreateSecretRoom();
    // Twelve fits three corridor cells at y = 5 to 7 plus a 3 by 3 room centred on the chest at
    // (7, 9).
    ASSERT_EQ(generator->secretRoomTiles.size(), 12u) << Picture();
    EXPECT_TRUE(At(7, 4).destructible);
    EXPECT_EQ(At(7, 4).Type, Cell::Types::Wall);
    EXPECT_TRUE(At(7, 4).isSecretRoom);
    for (int y = 5; y <= 7; ++y) EXPECT_TRUE(At(7, y).isSecretRoom && At(7, y).Type == Cell::Types::Floor) << Picture();
    EXPECT_EQ(At(7, 9).Tile, Cell::Tiles::Goldenchest);
    EXPECT_EQ(At(7, 10).Tile, Cell::Tiles::Torch);
    // The carving also builds its own walls: (6, 5) lines the corridor, and (5, 11) is a corner of
    // the ring around the room.
    EXPECT_EQ(At(6, 5).Type, Cell::Types::Wall) << Picture();
    EXPECT_EQ(At(5, 11).Type, Cell::Types::Wall) << Picture();
    EXPECT_TRUE(At(5, 11).isSpecial);
    // The secret room's golden chest is written to the grid only and does not join the generator's
    // chest list.
    EXPECT_TRUE(generator->chests.empty());
}

TEST_F(SecretRoomTest, EachAttemptIsOneDrawAndFailuresLeaveNoTrace) {
    struct Case {
        const char* what;
        void (*change)(SecretRoomTest&);
    };
    const Case cases[] = {
        {"another up direction", [](SecretRoomTest&) { LevelManager::UpDirection = {0, -1}; }},
        {"open floor beside the corridor", [](SecretRoomTest& t) { t.At(8, 6).Type = Cell::Types::Floor; }},
        {"rock of the room already used", [](SecretRoomTest& t) { t.At(8, 10).Type = Cell::Types::Wall; }},
        {"entrance too near", [](SecretRoomTest& t) { LevelManager::entrance = &t.At(7, 2); }},
        {"chest on the edge cell", [](SecretRoomTest& t) { t.At(7, 3).Tile = Cell::Tiles::Chest; }},
    };
    for (const Case& c : cases) {
        // Every case needs an untouched grid, up direction and edge list, because the changes
        // below alter them. The entrance is not reset by SetUp, so it is cleared separately.
        SetUp();
        LevelManager::entrance = nullptr;
        c.change(*this);
        random().ClearCalls();
        generator->CreateSecretRoom();
        // Every attempt fails here, so the count shows the limit: the generator gives up after 50
        // tries of one draw each.
        EXPECT_EQ(random().Calls().size(), 50u) << c.what;
        EXPECT_TRUE(generator->secretRoomTiles.empty()) << c.what;
        EXPECT_FALSE(At(7, 4).destructible) << c.what;
        // A cell in the middle of the corridor is still rock, so the checks must finish before any
        // carving begins.
        EXPECT_EQ(At(7, 6).Type, Cell::Types::Null) << c.what;
    }
    // With no edge cell to choose from, the generator stops before it draws at all.
    LevelManager::edgeTiles.clear();
    random().ClearCalls();
    generator->CreateSecretRoom();
    EXPECT_TRUE(random().Calls().empty());
}

TEST_F(PointsOfInterestTest, GrassPatchOfOneCellRimsItsNeighbours) {
    MakeGrid({
        "#####",
        "#RRR#",
        "#R.R#",
        "#RRR#",
        "#####",
    });
    // All nine inner cells become floor, and the eight around the centre hold rocks. The patch
    // starts at (2, 2) and has no free neighbour to grow into.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            At(x, y).Type = Cell::Types::Floor;
            if (x != 2 || y != 2) At(x, y).Tile = Cell::Tiles::Environment;
        }
    LevelManager::edgeTiles = {&At(2, 2)};
    settings.minPoiDistance = 0;
    // No flowers and certain grass leave one possible tile for the patch.
    settings.flowerSpawnChance = 0;
    settings.grassTileSpawnChance = 1;
    generator->GenerateFlowers();
    EXPECT_EQ(At(2, 2).Tile, Cell::Tiles::Grass);
    // The grass mark reaches the rocks around the patch too, although their tiles are kept. It is
    // a separate flag from the tile, and it stops at the 3 by 3 block.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) EXPECT_TRUE(At(x, y).isGrass) << x << "," << y;
    EXPECT_FALSE(At(0, 0).isGrass);
}

TEST_F(PointsOfInterestTest, GrassSpreadsFromAnEmptyStartAwayFromTheEntrance) {
    MakeGrid(OpenRoom(12, 12));
    UseAsMainRoom();
    LevelManager::entrance = LevelManager::edgeTiles.front();
    settings.minPoiDistance = 10;
    settings.flowerSpawnChance = 0.3f;
    settings.grassMinCount = 8;
    generator->GenerateFlowers();
    // Flowers and grass are counted together, because a flower chance of 0.3 can turn a patch cell
    // into either.
    int patch = Count(Cell::Tiles::Flower) + Count(Cell::Tiles::Grass);
    EXPECT_GT(patch, 0) << Picture();
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            if (At(x, y).Tile == Cell::Tiles::Flower || At(x, y).Tile == Cell::Tiles::Grass) {
                EXPECT_TRUE(At(x, y).isGrass);
            }
}

TEST_F(PointsOfInterestTest, ResourcePotionAddsRocksInProportion) {
    auto* potion = engine::AssetRegistry::Get().Create<game::PotionSO>("Resource Potion");
    potion->potionTierValues = {0, 0.5f, 1, 2};
    // Tier 1 selects the value 0.5, so an active potion should add half as many rocks again.
    potion->tier = 1;
    generator->resourcePotion = potion;
    // Equal limits give a flat range, so the floor number cannot shift the threshold.
    settings.environmentPerlinMin = settings.environmentPerlinMax = 0.5f;

    // Each run starts from a fresh grid and the same seed. The rocks placed by noise are then the
    // same every time, and any difference comes from the potion.
    auto rocks = [&](int timeRemaining) {
        MakeGrid(OpenRoom(30, 30));
        potion->TimeRemaining = timeRemaining;
        engine::Random::InitState(8);
        generator->GenerateEnvironment();
        return Count(Cell::Tiles::Environment);
    };
    const int byNoise = rocks(0);
    // Enough rocks are needed for the half to be visible.
    ASSERT_GT(byNoise, 10);
    // The extra rocks are rounded down by integer division: 25 rocks would become 25 + 12 = 37.
    EXPECT_EQ(rocks(60), byNoise + byNoise / 2);
    settings.resourcePotionAffected = false;
    EXPECT_EQ(rocks(60), byNoise);
}

TEST_F(PointsOfInterestTest, DeeperFloorsRaiseTheRockThreshold) {
    // With a flat range the count of rocks tracks the threshold: floor 20
    // sits at the maximum, floor 30 goes past it by half the range.
    auto* floor = engine::AssetRegistry::Get().Create<game::IntVariable>("Floor Number");
    generator->floorNumber = floor;
    settings.environmentPerlinMin = 0.3f;
    settings.environmentPerlinMax = 0.5f;
    // The seed is the same on each run, so the counts can be compared exactly and depend only on
    // the threshold that the floor and range produce.
    auto rocks = [&](int floorNumber, float min, float max) {
        settings.environmentPerlinMin = min;
        settings.environmentPerlinMax = max;
        floor->value = floorNumber;
        MakeGrid(OpenRoom(30, 30));
        engine::Random::InitState(4);
        generator->GenerateEnvironment();
        return Count(Cell::Tiles::Environment);
    };
    // Floor 0 uses the minimum. In a flat range the floor makes no difference, so floor 7 with 0.3
    // to 0.3 gives the same threshold.
    EXPECT_EQ(rocks(0, 0.3f, 0.5f), rocks(7, 0.3f, 0.3f));
    EXPECT_EQ(rocks(20, 0.3f, 0.5f), rocks(0, 0.5f, 0.5f));
    // The range is not clamped at its maximum: 0.3 + 0.2 * 30 / 20 = 0.6.
    EXPECT_EQ(rocks(30, 0.3f, 0.5f), rocks(0, 0.6f, 0.6f));
    EXPECT_LT(rocks(0, 0.3f, 0.5f), rocks(20, 0.3f, 0.5f));
}

TEST_F(PointsOfInterestTest, RocksKeepAwayFromEntranceExitAndGrass) {
    MakeGrid(OpenRoom(20, 20));
    settings.environmentPerlinMin = settings.environmentPerlinMax = 2.0f;  // every candidate
    settings.minEntranceDistance = 10;
    settings.minExitDistance = 2;
    LevelManager::entrance = &At(5, 5);
    LevelManager::exit = &At(15, 15);
    At(10, 3).isGrass = true;
    At(12, 3).isSpecial = true;
    generator->GenerateEnvironment();
    // Distances are squared: (7, 6) is 2 * 2 + 1 * 1 = 5 from (5, 5), below the minimum of 10,
    // while (9, 5) is 4 * 4 = 16 and may hold a rock.
    EXPECT_NE(At(7, 6).Tile, Cell::Tiles::Environment);   // 5 from the entrance
    EXPECT_EQ(At(9, 5).Tile, Cell::Tiles::Environment);   // 16
    EXPECT_NE(At(16, 15).Tile, Cell::Tiles::Environment);  // 1 from the exit
    EXPECT_NE(At(10, 3).Tile, Cell::Tiles::Environment);
    EXPECT_NE(At(12, 3).Tile, Cell::Tiles::Environment);
}

TEST_F(PointsOfInterestTest, GimmicksPlaceTheirDrawnCount) {
    MakeGrid(OpenRoom(30, 30));
    settings.minEntranceDistance = settings.minExitDistance = 0;
    random().ClearCalls();
    // A range of {0, 0} uses its one draw for the count and, with nothing to place, draws no
    // positions.
    generator->RandomlyPlaceObjects(nullptr, {0, 0}, 1, true);
    EXPECT_EQ(random().Calls().size(), 1u);
    EXPECT_EQ(Count(Cell::Tiles::Temporary), 0);

    generator->RandomlyPlaceObjects(nullptr, {2, 3}, 1, true);
    // The upper bound is exclusive, so {2, 3} can only mean two objects.
    EXPECT_EQ(Count(Cell::Tiles::Temporary), 2);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            if (At(x, y).Tile == Cell::Tiles::Temporary) {
                // The floor runs from 1 to 28. A margin of one cell takes away 1 and 28 as well,
                // leaving 2 to 27.
                EXPECT_TRUE(x > 1 && y > 1 && x < 28 && y < 28) << "check size 1 keeps off the walls";
            }
}

TEST_F(PointsOfInterestTest, CoverBushesMarkRocksToOverwrite) {
    MakeGrid(OpenRoom(10, 10));
    // This is the only rock in the room, so the bush has just one place to go.
    At(4, 4).Tile = Cell::Tiles::Environment;
    const engine::Template bush{"Bush", [](engine::GameObject&) {}};
    generator->RandomlyOverrideTiles(&bush, {1, 2}, 0, false);
    EXPECT_TRUE(At(4, 4).doOverwrite);
    // The cell stores the address of the template, not a copy, so the template must outlive the
    // cell's use of it.
    EXPECT_EQ(At(4, 4).overwriteObject, &bush);

    // No rock anywhere: each try comes back empty-handed and nothing is marked.
    MakeGrid(OpenRoom(6, 6));
    generator->RandomlyOverrideTiles(&bush, {1, 2}, 0, false);
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace generation_test
