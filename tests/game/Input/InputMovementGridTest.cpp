/*
 * Moves a grid mover through a corridor one row high and checks which cell it ends in. The fixture
 * fills the static level grid and its sizes by hand and puts the mover on cell 2, the middle of
 * floor cells 1 to 3. A swipe or key shifts the move point by a cell, and the mover follows it
 * over the next frames.
 */
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "game/Generation/CellGrid.h"
#include "game/Input/InputMovementGrid.h"
#include "game/Managers/LevelManager.h"
#include "support/TestWorld.h"

using namespace engine;
using game::Cell;
using game::LevelManager;

namespace {

class InputMovementGridTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        // One corridor: wall, three floor cells, wall.
        const std::string row = "#...#";
        LevelManager::LevelGrid = game::CellGrid(5, 1);
        LevelManager::LevelGrid.Fill();
        LevelManager::xLength = 5;
        LevelManager::yLength = 1;
        // The halves are whole numbers, 5 / 2 = 2 and 1 / 2 = 0, and must be kept in step with the
        // lengths above.
        LevelManager::xLengthHalf = 2;
        LevelManager::yLengthHalf = 0;
        for (int x = 0; x < 5; ++x)
            LevelManager::LevelGrid.At(x, 0).Type = row[static_cast<size_t>(x)] == '#' ? Cell::Types::Wall : Cell::Types::Floor;
        auto* go = GameObject::Create("Mover");
        auto* point = GameObject::Create("Point", go->transform());
        mover = go->AddComponent<game::InputMovementGrid>();
        mover->movePoint = point->transform();
        mover->Teleport(LevelManager::GetWorldPosition(2, 0));
        Step();
    }
    // Despite the shared name, Cell::Types in SetUp still means the game type, because C++ ignores
    // functions when it looks up a name before "::".
    Vector2Int Cell() { return LevelManager::GetGridPosition(mover->movePoint->position()); }
    game::InputMovementGrid* mover = nullptr;
};

TEST_F(InputMovementGridTest, DiagonalSwipeStepsAlongXAndWallsOnlyTurnTheMover) {
    // As a child, the point would move along with the mover, which could then never catch up with
    // it.
    EXPECT_EQ(mover->movePoint->parent(), nullptr);  // detached before the first frame
    mover->OnSwipe({1, 1});
    StepSeconds(0.5f);
    EXPECT_EQ(Cell(), (Vector2Int{3, 0}));
    EXPECT_EQ(mover->transform()->position(), mover->movePoint->position());
    // Into the wall: faces it, stays.
    mover->OnSwipe({-1, 0});
    mover->OnSwipe({1, 0});
    StepSeconds(0.5f);
    EXPECT_EQ(Cell(), (Vector2Int{3, 0}));
    EXPECT_NEAR(mover->transform()->forward().x, 1.0f, 1e-4f);
    EXPECT_EQ(mover->moveBufferTime, 0.0f);
}

TEST_F(InputMovementGridTest, HeldKeyRepeatsStepsAndChangeOfDirectionIsBuffered) {
    ScriptedInput in;
    in.Press("<Keyboard>/a");
    StepSeconds(1.0f);
    in.Release("<Keyboard>/a");
    // Cell 0 is a wall, so the held key takes the mover from 2 to 1 and no further.
    EXPECT_EQ(Cell(), (Vector2Int{1, 0}));
    // A swipe during the move is kept until the mover can take it.
    mover->Teleport(LevelManager::GetWorldPosition(1, 0));
    mover->OnSwipe({1, 0});
    Step();
    mover->OnSwipe({-1, 0});  // back again while moving: buffered
    StepSeconds(0.45f);
    // The first swipe leads to cell 2 and the buffered one back to 1; a lost second swipe would
    // leave it on 2.
    EXPECT_EQ(Cell(), (Vector2Int{1, 0}));
}

}  // namespace
