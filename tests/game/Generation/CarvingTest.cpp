// Seeding, the special block, the walkers and the cellular automaton, and the
// settings checks made when content loads.
#include "engine/assets/AssetRegistry.h"
#include "game/Generation/WalkerManager.h"
#include "GenerationFixture.h"

namespace generation_test {
namespace {

using engine::RandomCall;
using engine::Vector2;
using game::WalkerManager;
using game::WalkerObject;

// The tests call the generation steps one at a time. Values pushed into random() are handed out by
// the next draws and Calls() records each draw, so a test can fix both the outcome and the number
// of draws.
class CarvingTest : public GenerationTest {
protected:
    void FreshGrid(int w, int h) {
        settings.mapWidth = w;
        settings.mapHeight = h;
        generator->ResetRoom();
        generator->InitGrid(LevelManager::LevelGrid);
    }
    // Counts on the grid itself, which gives an independent figure to hold against the generator's
    // running tileCount.
    int CountFloor() {
        int n = 0;
        for (int x = 0; x < LevelManager::xLength; ++x)
            for (int y = 0; y < LevelManager::yLength; ++y) n += At(x, y).Type == Cell::Types::Floor;
        return n;
    }
};

TEST_F(CarvingTest, InitGridSeedsOnceAndMakesFreshRock) {
    generator->seed = 99;
    // Forgets the draws made during set-up, so the single call found below belongs to InitGrid.
    random().ClearCalls();
    FreshGrid(7, 4);
    ASSERT_EQ(random().Calls().size(), 1u);
    EXPECT_EQ(random().Calls()[0].kind, RandomCall::Kind::InitState);
    // For an InitState record the seed is kept in min.
    EXPECT_EQ(random().Calls()[0].min, 99);
    EXPECT_EQ(LevelManager::seed, 99);
    EXPECT_EQ(LevelManager::xLength, 7);
    EXPECT_EQ(LevelManager::yLengthHalf, 2);
    // The far corner of a 7 by 4 grid is (6, 3), and the cell knows its own position.
    EXPECT_EQ(At(6, 3).x, 6);
    EXPECT_EQ(At(6, 3).Type, Cell::Types::Null);
    EXPECT_EQ(generator->groundColliderSize, (engine::Vector3{7, 0, 4}));
}

TEST_F(CarvingTest, RandomSeedDrawsTheSeedFromTheStreamAndStoresIt) {
    generator->randomSeed = true;
    random().PushInt(-123456);
    FreshGrid(5, 5);
    EXPECT_EQ(generator->seed, -123456);
    EXPECT_EQ(LevelManager::seed, -123456);
    // The draw has to come before InitState because it supplies the very seed that InitState is
    // given.
    EXPECT_EQ(random().Calls()[0].kind, RandomCall::Kind::RangeInt);
    EXPECT_EQ(random().Calls()[1].kind, RandomCall::Kind::InitState);
}

TEST_F(CarvingTest, SpecialBlockLosesTheOddColumnAndRow) {
    FreshGrid(50, 50);
    // Halves are rounded down, so 7 by 5 becomes 6 by 4, which is 24 cells. Around 25 that covers
    // x from 25 - 3 to 25 + 2 and y from 25 - 2 to 25 + 1.
    generator->PlaceSpecial({25, 25}, 7, 5);
    EXPECT_EQ(generator->tileCount, 24);
    for (int x = 20; x < 30; ++x)
        for (int y = 20; y < 30; ++y) {
            const bool inside = x >= 22 && x <= 27 && y >= 23 && y <= 26;
            EXPECT_EQ(At(x, y).isSpecial, inside) << x << "," << y;
            EXPECT_EQ(At(x, y).Type == Cell::Types::Floor, inside) << x << "," << y;
        }
}

TEST_F(CarvingTest, SpecialBlockTooBigForTheGridIsClippedWithAnError) {
    FreshGrid(8, 8);
    // Around (4, 4) the block would run from -2 to 9. Clipping leaves 1 to 6 on both axes, so the
    // outer ring stays untouched.
    generator->PlaceSpecial({4, 4}, 12, 12);
    EXPECT_TRUE(log().Contains("does not fit"));
    EXPECT_EQ(generator->tileCount, 36);  // the inner 6 x 6 only
    EXPECT_FALSE(At(0, 0).isSpecial);
}

TEST_F(CarvingTest, DirectionComesFromOneDrawTimesThreePointNineNine) {
    struct Case {
        float draw;
        Vector2 direction;
    };
    // The draw times 3.99 is cut down to a whole number. 0.25 gives 0.9975 and stays at direction
    // 0, 0.2507 gives 1.0003 and moves on to 1. Even a draw of 1.0 gives 3.99 and so 3, never a
    // fifth direction.
    const Case cases[] = {{0.0f, {0, -1}}, {0.25f, {0, -1}}, {0.2507f, {-1, 0}}, {0.6f, {0, 1}}, {0.9f, {1, 0}}, {1.0f, {1, 0}}};
    for (const Case& c : cases) {
        random().PushFloat(c.draw);
        EXPECT_EQ(WalkerManager::GetRandomDirection(), c.direction) << c.draw;
    }
}

TEST_F(CarvingTest, TheLastWalkerIsNeverRemoved) {
    // Removal is certain at a chance of 1, so only the rule that spares the last walker can keep
    // this one through twenty steps.
    std::vector<WalkerObject> walkers{{{5, 5}, {1, 0}, 0.5f, 1.0f, 0.5f}};
    for (int i = 0; i < 20; ++i) WalkerManager::ChanceToRemove(walkers);
    EXPECT_EQ(walkers.size(), 1u);

    walkers.push_back(walkers[0]);
    walkers.push_back(walkers[0]);
    // All three walkers would fall to this chance, yet the step ends after the first removal and
    // leaves two.
    random().PushFloats({0.1f});
    WalkerManager::ChanceToRemove(walkers);
    EXPECT_EQ(walkers.size(), 2u);  // at most one per step
}

TEST_F(CarvingTest, NewWalkersWaitForTheNextStepAndRespectTheMaximum) {
    std::vector<WalkerObject> walkers{{{5, 5}, {1, 0}, 0.5f, 0.5f, 1.0f}};
    random().ClearCalls();
    WalkerManager::ChanceToCreate(walkers, 3, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(walkers.size(), 2u);
    // Had the new walker been asked in the same step, its own chance would have added a third
    // draw.
    EXPECT_EQ(random().Calls().size(), 2u);  // the chance and the new walker's direction
    EXPECT_EQ(walkers[1].Position, (Vector2{5, 5}));
    // The new walker takes its chances from the arguments and not from its parent, whose
    // createChance is 1.
    EXPECT_EQ(walkers[1].createChance, 0.3f);
    // Both walkers are now sure to create one. That would make four, so the maximum of 3 is what
    // stops the second.
    walkers[1].createChance = 1;
    WalkerManager::ChanceToCreate(walkers, 3, 1, 1, 1);
    EXPECT_EQ(walkers.size(), 3u);
}

TEST_F(CarvingTest, WalkersNeverCarveTheOuterRing) {
    // The target is 0.55 of 108 cells, cut down to 59. The inner 10 by 7 has 70, so it can be
    // reached without touching the ring.
    settings.fillPercentage = 0.55f;
    for (int seed : {1, 2, 3}) {
        generator->seed = seed;
        // Clears what the previous seed carved, so each seed is judged on its own count.
        generator->ClearRoom();
        FreshGrid(12, 9);
        generator->WalkerStart();
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 9; ++y)
                if (x == 0 || y == 0 || x == 11 || y == 8) {
                    ASSERT_NE(At(x, y).Type, Cell::Types::Floor) << Picture();
                }
        EXPECT_GE(generator->tileCount, static_cast<int>(0.55f * 108));
        EXPECT_EQ(generator->tileCount, CountFloor());
    }
}

TEST_F(CarvingTest, FillZeroCarvesOnlyTheCentre) {
    settings.fillPercentage = 0;
    FreshGrid(20, 20);
    random().ClearCalls();
    generator->WalkerStart();
    // The first carved cell already meets a target of zero. The walker gets its direction and
    // takes no step, so no further draw is made.
    EXPECT_EQ(random().Calls().size(), 1u);  // the first walker's direction
    EXPECT_EQ(CountFloor(), 1);
    EXPECT_EQ(At(10, 10).Type, Cell::Types::Floor);
}

TEST_F(CarvingTest, AutomatonTurnsFourWallsToFloorAndFiveToWall) {
    const std::vector<std::string> fourWalls{
        ".....",
        ".##..",
        ".#...",
        ".#...",
        ".....",
    };
    MakeGrid(fourWalls);
    // Cell (2, 2) has walls at (1, 1), (2, 1), (1, 2) and (1, 3), which is four and keeps it
    // floor. Cells off the grid count as walls, which is why the corner closes.
    generator->AddCellularAutomaton(1);
    EXPECT_EQ(At(2, 2).Type, Cell::Types::Floor) << Picture();
    EXPECT_EQ(At(4, 4).Type, Cell::Types::Wall) << Picture();  // a corner has five off-grid neighbours

    MakeGrid(fourWalls);
    // This adds the fifth wall around (2, 2) and tips it over. It is also a sixth for the corner,
    // which only its special mark now keeps open.
    At(3, 3).Type = Cell::Types::Wall;
    At(4, 4).isSpecial = true;
    generator->AddCellularAutomaton(1);
    EXPECT_EQ(At(2, 2).Type, Cell::Types::Wall) << Picture();
    EXPECT_EQ(At(4, 4).Type, Cell::Types::Floor) << Picture();  // special cells stay
}

TEST_F(CarvingTest, AutomatonReadsOnlyTheStateAtThePassStart) {
    // A row of floor would collapse from one end if cells read their updated
    // neighbours.
    MakeGrid({"#####", ".....", ".....", "#####"});
    // At (0, 1) three neighbours are off the grid and two are walls, so it closes, and (0, 2) does
    // likewise. Cell (1, 1) has three walls at the start of the pass; reading those two closed
    // cells as well would make five and close it too.
    generator->AddCellularAutomaton(1);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(At(x, 1).Type, Cell::Types::Floor) << Picture();
}

TEST_F(CarvingTest, ZeroIterationsOnlyMakesTheScratchGrid) {
    MakeGrid({"#.#", "...", "#.#"});
    generator->AddCellularAutomaton(0);
    EXPECT_EQ(generator->copyGrid.width, 3);
    EXPECT_EQ(At(1, 1).Type, Cell::Types::Floor);
    MakeGrid({"#.#.", "....", "#.#."});
    // The second grid is one column wider, so the scratch grid must be made anew for each size and
    // not kept from the call before.
    generator->AddCellularAutomaton(0);
    EXPECT_EQ(generator->copyGrid.width, 4);
}

TEST_F(CarvingTest, ContentRejectsSettingsThatCannotGenerate) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "GenerationSettingsScriptableObject", "name": "a", "mapWidth": 2, "mapHeight": 40})", "at least 3 x 3"},
        {R"({"type": "GenerationSettingsScriptableObject", "name": "b", "mapWidth": 3, "mapHeight": 3})", "more than the walkers can carve"},
        {R"({"type": "GenerationSettingsScriptableObject", "name": "c", "fillPercentage": 0.95})", "between 0 and 0.9"},
        {R"({"type": "GenerationSettingsScriptableObject", "name": "d", "removeChance": 0})", "removeChance"},
    };
    for (const Case& c : cases) {
        // A fresh list for every row, so a message from an earlier row cannot satisfy a later one.
        engine::ContentErrors errors;
        EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(c.json, "generation/test.json", errors)) << c.json;
        EXPECT_TRUE(errors.Contains(c.error)) << errors.ToString();
    }
    engine::ContentErrors errors;
    // A narrow map can still be valid: 0.4 of 250 cells asks for 100, and the inner 3 by 48 offers
    // 144.
    EXPECT_TRUE(engine::AssetRegistry::Get().LoadText(
        R"({"type": "GenerationSettingsScriptableObject", "name": "ok", "mapWidth": 5, "mapHeight": 50, "fillPercentage": 0.4})",
        "generation/ok.json", errors))
        << errors.ToString();
}

TEST_F(CarvingTest, SpecialBlockMustFitInsideTheGrid) {
    EXPECT_EQ(settings.SpecialBlockProblem(48, 48), "");
    EXPECT_NE(settings.SpecialBlockProblem(50, 10), "");
    // One bad side is enough. The 10 beside it would fit, and a negative size is refused just like
    // one that is too large.
    EXPECT_NE(settings.SpecialBlockProblem(-1, 10), "");
}

}  // namespace
}  // namespace generation_test
