// Room search, passages between rooms and the polish rules.
#include "GenerationFixture.h"

namespace generation_test {
namespace {

using game::Room;
using game::RoomGenerator;
using Pos = std::pair<int, int>;

// The fixture turns lists of cell pointers into coordinates, so that a comparison checks both the
// cells and their order and prints readable values when it fails.
class RoomsTest : public GenerationTest {
protected:
    std::vector<Pos> Cells(const std::vector<Cell*>& cells) {
        std::vector<Pos> out;
        for (const Cell* c : cells) out.emplace_back(c->x, c->y);
        return out;
    }
};

TEST_F(RoomsTest, GetLineStopsOneCellShortOfItsEnd) {
    MakeGrid(std::vector<std::string>(12, std::string(12, '.')));
    struct Case {
        Pos from, to;
        std::vector<Pos> line;
    };
    // A line has as many cells as its longer axis has steps. From (2, 3) to (7, 5) that is five
    // cells, with the two steps in y spread among them and (7, 5) itself left out. When both ends
    // are the same cell the line is empty.
    const Case cases[] = {
        {{2, 3}, {7, 5}, {{2, 3}, {3, 3}, {4, 4}, {5, 4}, {6, 5}}},
        {{4, 4}, {4, 10}, {{4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {4, 9}}},
        {{7, 5}, {2, 3}, {{7, 5}, {6, 5}, {5, 4}, {4, 4}, {3, 3}}},
        {{3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cells(RoomGenerator::GetLine(At(c.from.first, c.from.second), At(c.to.first, c.to.second))), c.line)
            << c.from.first << "," << c.from.second << " -> " << c.to.first << "," << c.to.second;
}

TEST_F(RoomsTest, APassageDigsThreeByThreeSquaresAlongItsLine) {
    MakeGrid(std::vector<std::string>(20, std::string(20, '#')));
    Room a, b;
    generator->CreateConnection(a, b, At(10, 10), At(12, 10));
    // The line from (10, 10) to (12, 10) holds only x = 10 and 11, because its end is left out. A
    // 3 by 3 square around each gives x = 9 to 12 and y = 9 to 11. The loop looks further out to
    // prove that nothing else was dug.
    for (int x = 7; x < 15; ++x)
        for (int y = 7; y < 14; ++y)
            EXPECT_EQ(At(x, y).Type == Cell::Types::Floor, x >= 9 && x <= 12 && y >= 9 && y <= 11) << x << "," << y;
    EXPECT_TRUE(a.IsConnected(b));
    EXPECT_TRUE(b.IsConnected(a));
}

TEST_F(RoomsTest, SmallRegionsBecomeRockAndEdgesNeedAWallBeside) {
    settings.roomThreshold = 3;
    MakeGrid({
        "#######",
        "#...# #",
        "#   # #",
        "##### #",
        "#....##",
        "#######",
    });
    auto rooms = generator->FindRooms();
    ASSERT_EQ(rooms.size(), 1u);  // the four-cell region stays, the three-cell one is filled
    EXPECT_EQ(rooms[0]->roomSize, 4);
    // A region as large as the threshold is still removed, and it becomes rock rather than wall.
    EXPECT_EQ(At(1, 1).Type, Cell::Types::Null);
    EXPECT_EQ(Cells(rooms[0]->edgeTiles), (std::vector<Pos>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));

    MakeGrid({"   ", " . ", "   "});
    Room lonely(std::vector<Cell*>{&At(1, 1)}, LevelManager::LevelGrid);
    EXPECT_TRUE(lonely.edgeTiles.empty());  // rock is not a wall
}

TEST_F(RoomsTest, OneRoomIsTheMainRoomWithoutBeingMarked) {
    MakeGrid({
        "#######",
        "#.....#",
        "#.....#",
        "#######",
    });
    generator->CreateRooms();
    ASSERT_EQ(generator->allRooms.size(), 1u);
    // With a single room there is nothing to join and neither flag is set, so isMain cannot be
    // used to recognise the main room here.
    EXPECT_FALSE(generator->allRooms[0]->isMain);
    EXPECT_FALSE(generator->allRooms[0]->isAcessible);
}

TEST_F(RoomsTest, SeparateRoomsAreJoinedLargestFirst) {
    // The regions have 12, 10 and 6 cells, so all of them survive the threshold and have to be
    // joined.
    settings.roomThreshold = 2;
    MakeGrid({
        "################",
        "#....####.....##",
        "#....####.....##",
        "#....##########",
        "################",
        "####...#########",
        "####...#########",
        "################",
    });
    generator->CreateRooms();
    ASSERT_EQ(generator->allRooms.size(), 1u) << Picture();
    // Every floor cell is reachable from the first one.
    const Cell* start = &At(1, 1);
    int floors = 0;
    for (int x = 0; x < LevelManager::xLength; ++x)
        for (int y = 0; y < LevelManager::yLength; ++y)
            if (At(x, y).Type == Cell::Types::Floor) {
                ++floors;
                // The loop includes the starting cell, so its distance to itself must be positive
                // too.
                EXPECT_GT(LevelManager::WalkableTileDistance(start, &At(x, y)), 0) << x << "," << y << Picture();
            }
    // The joined room is measured again after digging, so the passage cells count towards its
    // size.
    EXPECT_EQ(generator->allRooms[0]->roomSize, floors);
}

TEST_F(RoomsTest, EqualRoomsKeepTheOrderTheyWereFoundIn) {
    Room a, b, c;
    a.roomSize = 4;
    b.roomSize = 9;
    c.roomSize = 4;
    // A larger room compares as less, so an ascending sort puts it first. Equal sizes compare as
    // zero, which leaves their order to a stable sort.
    EXPECT_LT(b.CompareTo(a), 0);
    EXPECT_GT(a.CompareTo(b), 0);
    EXPECT_EQ(a.CompareTo(c), 0);
}

TEST_F(RoomsTest, AccessibilitySpreadsThroughConnections) {
    Room m, s1, s2, s3;
    m.isAcessible = true;
    // The far links are made first, while none of these rooms is accessible. The last link to m
    // must then pass the flag on through s1 and s2 to s3.
    Room::ConnectRooms(s2, s3);
    EXPECT_FALSE(s2.isAcessible);
    Room::ConnectRooms(s1, s2);
    EXPECT_FALSE(s1.isAcessible);
    Room::ConnectRooms(m, s1);
    EXPECT_TRUE(s1.isAcessible && s2.isAcessible && s3.isAcessible);
}

TEST_F(RoomsTest, PolishFillsLoneFloorAndClearsTheBorder) {
    MakeGrid({
        "#####",
        "#####",
        "##.##",
        "#####",
        "#####",
    });
    generator->PolishRoom();
    EXPECT_EQ(At(2, 2).Type, Cell::Types::Null) << Picture();

    MakeGrid({
        ".....",
        ".....",
        ".....",
        ".....",
        ".....",
    });
    generator->PolishRoom();
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(At(i, 0).Type, Cell::Types::Floor) << Picture();
        EXPECT_NE(At(0, i).Type, Cell::Types::Floor) << Picture();
    }
    EXPECT_EQ(At(2, 2).Type, Cell::Types::Floor) << Picture();
}

TEST_F(RoomsTest, PolishOpensNarrowGapsAndFillsSpikes) {
    MakeGrid({
        "#######",
        "#.....#",
        "#.....#",
        "###.###",
        "#.....#",
        "#.....#",
        "#######",
    });
    generator->PolishRoom();
    // The gap at (3, 3) is one cell wide, and both of its neighbours are opened to make it three
    // wide.
    EXPECT_EQ(At(2, 3).Type, Cell::Types::Floor) << Picture();
    EXPECT_EQ(At(4, 3).Type, Cell::Types::Floor) << Picture();

    // The cell (4, 3) has walls on all four sides and touches the room only diagonally, at (3, 2).
    MakeGrid({
        "#######",
        "#...###",
        "#...###",
        "####.##",
        "#######",
        "#######",
    });
    generator->PolishRoom();
    EXPECT_NE(At(4, 3).Type, Cell::Types::Floor) << Picture();  // a floor spike into the rock
}

TEST_F(RoomsTest, FindClosestCellIsNoneForNoCells) {
    MakeGrid({"...", "...", "..."});
    EXPECT_EQ(RoomGenerator::FindClosestCell(At(0, 0), {}), nullptr);
    // (0, 1) and (1, 0) are equally near, and the one listed first wins.
    EXPECT_EQ(RoomGenerator::FindClosestCell(At(0, 0), {&At(2, 2), &At(0, 1), &At(1, 0)}), &At(0, 1));
}

}  // namespace
}  // namespace generation_test
