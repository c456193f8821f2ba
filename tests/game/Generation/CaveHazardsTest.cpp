// The cold meter of the Frozen caves and the lava of the Lava caves.
#include "SpecialRoomFixture.h"
#include "engine/ui/Selectable.h"
#include "game/Gimmicks/FrozenMeter.h"
#include "game/Gimmicks/LavaErruption.h"
#include "game/Variables/IntVariable.h"
#include "game/Variables/Vector3Variable.h"

namespace rooms_test {
namespace {

using game::FrozenMeter;
using game::LavaErruption;
using Caves = LevelManager::CaveVariants;

class FrozenMeterTest : public RoomTest {
protected:
    // The cave is chosen before the object wakes because the meter decides at its start whether it
    // is active. The object stays inactive meanwhile, so all links are set by then.
    FrozenMeter* Meter(Caves cave) {
        LevelManager::CaveVariant = cave;
        auto* go = engine::GameObject::Create("FrozenMeter");
        go->SetActive(false);
        auto* m = go->AddComponent<FrozenMeter>();
        m->meterFill = go->AddComponent<engine::Slider>();
        m->currentFloor = &floor;
        m->playerHealth = &health;
        m->onGameOver = &gameOver;
        m->onPlayerDamage = &hit;
        go->SetActive(true);
        Step();
        return m;
    }
    game::IntVariable floor, health;
    game::GameEvent gameOver, hit;
};

TEST_F(FrozenMeterTest, OtherCavesHaveNoMeterAndHeatDoesNothing) {
    FrozenMeter* m = Meter(Caves::Dungeon);
    StepSeconds(5);
    m->GenerateHeat(50);
    EXPECT_FALSE(m->active);
    EXPECT_FLOAT_EQ(m->currentFill, 0);
}

TEST_F(FrozenMeterTest, TheMeterFillsFasterOnDeeperFloors) {
    struct Case {
        int floor;
        float fullAfter;
    };
    // On floor 0 the meter gains about 1 a second and needs 100 s, on floor 20 about 10 a second
    // and needs 10 s.
    for (const Case& c : {Case{0, 100}, Case{20, 10}}) {
        SCOPED_TRACE(c.floor);
        floor.SetValue(c.floor);
        FrozenMeter* m = Meter(Caves::Frozen);
        // The leading 1 is the start delay. On floor 20 the meter is thus checked at 10.9 s, just
        // short of full, and at 11.1 s, just past it.
        StepSeconds(1 + c.fullAfter - 0.1f);
        EXPECT_LT(m->currentFill, 100);
        StepSeconds(0.2f);
        EXPECT_GE(m->currentFill, 100);
        // The old meter must be gone before the next row, and the extra frame lets the removal
        // take effect.
        engine::Destroy(m->gameObject());
        Step();
    }
}

TEST_F(FrozenMeterTest, HeatRemovesThreeQuartersRoundedHalfToEven) {
    // Exact halves go to the even neighbour: 10 gives 7.5 and removes 8, while 30 gives 22.5 and
    // removes 22. The others round as usual, such as 5 with 3.75 to 4.
    const std::pair<int, int> table[] = {{3, 2}, {5, 4}, {10, 8}, {12, 9}, {15, 11}, {25, 19}, {30, 22}, {50, 38}};
    for (auto [amount, removed] : table) EXPECT_EQ(FrozenMeter::HeatRemoved(amount), removed) << amount;
    FrozenMeter* m = Meter(Caves::Frozen);
    // Heat of 8 removes 6, which would leave 124. The result is capped at 100, so surplus fill
    // does not swallow the heat.
    m->currentFill = 130;
    m->GenerateHeat(8);
    EXPECT_FLOAT_EQ(m->currentFill, 100) << "an overfilled meter drops to full at most";
}

TEST_F(FrozenMeterTest, AFullMeterHitsEveryTwoSecondsThenEndsTheRunBelowTwoHealth) {
    int* hits = Count(hit);
    int* ends = Count(gameOver);
    health.SetValue(3);
    FrozenMeter* m = Meter(Caves::Frozen);
    // Waits out the start delay, then fills the meter by hand to save the long wait. The first hit
    // comes on the next frame and the second 2 s after it.
    StepSeconds(1.1f);
    m->currentFill = 100;
    Step();
    EXPECT_EQ(*hits, 1);
    StepSeconds(1.9f);
    EXPECT_EQ(*hits, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(*hits, 2);
    // The meter only raises events, so the test lowers the health itself. At 1 the next beat ends
    // the run in place of a hit, and the meter switches off so that neither event comes again.
    health.SetValue(1);
    StepSeconds(2.1f);
    EXPECT_EQ(*ends, 1);
    EXPECT_FALSE(m->active);
    StepSeconds(3);
    EXPECT_EQ(*ends, 1);
    EXPECT_EQ(*hits, 2);
}

TEST_F(FrozenMeterTest, ASpecialFloorFreezesTheMeterWithItsFill) {
    FrozenMeter* m = Meter(Caves::Frozen);
    StepSeconds(3);
    LevelManager::LevelVariant = LevelManager::LevelVariants::Special;
    // The meter takes notice of the new floor kind through NewLevel. The fill is read after the
    // call, so it is the value the special floor holds.
    m->NewLevel();
    const float kept = m->currentFill;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(m->currentFill, kept);
    LevelManager::LevelVariant = LevelManager::LevelVariants::Default;
    m->NewLevel();
    StepSeconds(1);
    EXPECT_GT(m->currentFill, kept);
}

TEST_F(FrozenMeterTest, AnEmptiedMeterWaitsItsStartDelayAgainOnlyWhenTheSliderReachesZero) {
    // The slider's low end is the only difference between the rows. At 0.2 an empty meter still
    // shows a little, the slider never reaches zero and the delay is not started.
    for (float low : {0.0f, 0.2f}) {
        SCOPED_TRACE(low);
        FrozenMeter* m = Meter(Caves::Frozen);
        m->fillAmountRange.x = low;
        StepSeconds(2);
        // Two seconds have filled the meter only slightly, and heat of 50 removes up to 38, so it
        // is empty for certain. The short wait then lets the slider follow.
        m->GenerateHeat(50);
        StepSeconds(0.3f);
        EXPECT_EQ(m->startDelayTween.IsActive(), low == 0);
        engine::Destroy(m->gameObject());
        Step();
    }
}

class LavaTest : public RoomTest {
protected:
    LavaTest() {
        MakeGrid({"##########", "#........#", "#........#", "#........#", "#........#", "##########"});
        // The eight floor cells along y = 1 are listed as edge cells, the places from which a
        // patch can start.
        for (int x = 1; x < 9; ++x) LevelManager::edgeTiles.push_back(&LevelManager::LevelGrid.At(x, 1));
        LevelManager::CaveVariant = Caves::Lava;
    }
    // The links are set while the object is inactive, and the frame afterwards lets the hazard
    // start. Tests then shorten currentInterval instead of waiting out a drawn one.
    LavaErruption* Lava() {
        auto* go = engine::GameObject::Create("Lava");
        go->SetActive(false);
        auto* l = go->AddComponent<LavaErruption>();
        l->currentFloor = &floor;
        l->playerPosition = &player;
        l->damagePlayer = &hit;
        go->SetActive(true);
        Step();
        return l;
    }
    int LavaCells() {
        int n = 0;
        for (int x = 0; x < LevelManager::xLength; ++x)
            for (int y = 0; y < LevelManager::yLength; ++y) n += LevelManager::LevelGrid.At(x, y).isLava;
        return n;
    }
    game::IntVariable floor;
    game::Vector3Variable player;
    game::GameEvent hit;
};

TEST_F(LavaTest, IntervalsAndEruptionsShortenAndLengthenWithTheFloor) {
    struct Case {
        int floor;
        float lo, hi;
    };
    LavaErruption* l = Lava();
    // The values are random, so fifty draws for each floor test the bounds and no single number.
    // Deeper floors bring shorter pauses and longer eruptions.
    for (const Case& c : {Case{0, 25, 40}, Case{20, 5, 15}})
        for (int i = 0; i < 50; ++i) {
            floor.SetValue(c.floor);
            const float v = l->DrawInterval();
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        }
    for (const Case& c : {Case{0, 4, 8}, Case{20, 8, 12}})
        for (int i = 0; i < 50; ++i) {
            floor.SetValue(c.floor);
            const float v = l->DrawDuration();
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
        }
}

TEST_F(LavaTest, AWarningFlashesThenTheLavaBurnsOnceASecond) {
    LavaErruption* l = Lava();
    l->currentInterval = 1;
    StepSeconds(1.1f);
    ASSERT_TRUE(l->IsWarning());
    ASSERT_FALSE(l->lavaTiles.empty());
    EXPECT_EQ(LavaCells(), 0) << "the warning marks no lava";
    const Cell* first = l->lavaTiles.front().Get(LevelManager::LevelGrid);
    // The player is put on a cell the warning has already chosen, so the lava is certain to rise
    // under him.
    player.SetValue(LevelManager::TileToPositionWorld(*first));
    int* hits = Count(hit);
    // Three flashes of 1.45 s and a final delay of 0.5 s make 4.85 s. The extra 0.1 s lands just
    // after the lava appears, when the first hit has been dealt but not the second.
    StepSeconds(3 * 1.45f + 0.5f + 0.1f);
    EXPECT_TRUE(l->IsErupting());
    EXPECT_GT(LavaCells(), 0);
    EXPECT_EQ(*hits, 1) << "hit at once";
    StepSeconds(1);
    EXPECT_EQ(*hits, 2);
    // Cancelling clears the lava marks from the grid as well as the list, and the next two seconds
    // show that the burning has stopped too.
    l->CancelEruption();
    EXPECT_EQ(LavaCells(), 0);
    EXPECT_TRUE(l->lavaTiles.empty());
    StepSeconds(2);
    EXPECT_EQ(*hits, 2);
    EXPECT_FALSE(l->IsWarning());
}

TEST_F(LavaTest, APausedHazardHoldsEveryTimerTheFinalDelayToo) {
    LavaErruption* l = Lava();
    l->currentInterval = 0.5f;
    // The interval and the flashes take 4.85 s of these 5.05 s, which leaves the hazard about 0.2
    // s into its final delay of 0.5 s.
    StepSeconds(0.6f + 3 * 1.45f + 0.1f);
    ASSERT_TRUE(l->finalDelay.IsActive());
    l->PauseEruption();
    // Far longer than the 0.3 s still to run, so a delay that ignored the pause would have ended.
    // After resuming, half a second is enough to finish it.
    StepSeconds(3);
    EXPECT_TRUE(l->finalDelay.IsActive());
    EXPECT_EQ(LavaCells(), 0);
    l->ResumeEruption();
    StepSeconds(0.5f);
    EXPECT_GT(LavaCells(), 0);
}

TEST_F(LavaTest, NoEruptionStartsOnASpecialFloorOrInAnotherCave) {
    LevelManager::LevelVariant = LevelManager::LevelVariants::Special;
    LavaErruption* l = Lava();
    l->currentInterval = 0.5f;
    StepSeconds(2);
    EXPECT_FALSE(l->IsWarning());
    LevelManager::LevelVariant = LevelManager::LevelVariants::Default;
    LevelManager::CaveVariant = Caves::Dungeon;
    // The cave is read when the hazard starts, so a new one is needed to see the effect of the
    // changed variant.
    LavaErruption* other = Lava();
    EXPECT_FALSE(other->active);
}

TEST_F(LavaTest, APatchSpreadsOverTheOpenFloorFromAnEdgeCell) {
    LavaErruption* l = Lava();
    l->lazyFillCounts = 1;
    // The floor has only 8 by 4 cells, so a minimum of 100 can never be met and the patch stops
    // only when it runs out of floor, at 32.
    l->lavaMinCount = 100;  // spreads over the whole open floor
    l->SetLava();
    EXPECT_EQ(l->lavaTiles.size(), 32u);
    for (const auto& r : l->lavaTiles) {
        const Cell* c = r.Get(LevelManager::LevelGrid);
        EXPECT_EQ(c->Type, Cell::Types::Floor);
    }
}

}  // namespace
}  // namespace rooms_test
