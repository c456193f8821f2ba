/*
 * Fires rocks and powerups from the game's own assets at a live player, then steps time and reads
 * back hearts, multiplier variables, ghost state and unlock flags. Each test calls Trigger or
 * OnCollect directly, so no collision or pickup is involved. The durations are checked from both
 * sides, just before and just after a boost should end, which is why the step lengths matter as
 * much as the expected values.
 */
#include <gtest/gtest.h>

#include "game/Effects/EffectsDatabase.h"
#include "game/Events/GameEvent.h"
#include "game/PowerRocks/EffectPowerRocks.h"
#include "game/PowerRocks/HealPowerRocks.h"
#include "game/PowerRocks/TeleportPowerRocks.h"
#include "game/Powerups/HealthPowerups.h"
#include "game/Powerups/StatPowerups.h"
#include "game/Powerups/TemporaryMultiplierManager.h"
#include "game/Unlockables/AbilitySO.h"
#include "PlayerFixture.h"

namespace player_test {
namespace {

class PowersTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        registry = Asset<EffectsDatabase>("EffectsDatabase");
        // Unlocked reads its flags from this map, so a new one is put in place before the registry
        // is made the instance that the powers report to.
        registry->effectStates = registry->CreateEffectStates();
        registry->MakeInstance();
    }
    // The lookup uses at, so a type without a state throws instead of being added as a locked one.
    bool Unlocked(EffectTypes t) { return registry->effectStates.at(t)->unlocked; }
    EffectsDatabase* registry = nullptr;
};

TEST_F(PowersTest, EveryRegistryEntryResolvesToItsEffect) {
    ASSERT_EQ(registry->allEffects.size(), 18u);
    for (auto& e : registry->allEffects) {
        ASSERT_NE(e.effect, nullptr);
        EffectTypes t{};
        // The lookup goes from effect pointer back to type. Comparing t with the entry's own type
        // catches two entries that share one effect, since only one type could come back for both.
        EXPECT_TRUE(registry->GetEffect(e.effect, t));
        EXPECT_EQ(t, e.type);
    }
    EXPECT_EQ(registry->CreateEffectStates().size(), 18u);
    EffectTypes t{};
    // An ability outside the registry gives false and logs an error. The count of exactly 1 also
    // shows that the 18 lookups in the loop logged none.
    EXPECT_FALSE(registry->GetEffect(Asset<AbilitySO>("Ability Dash"), t));
    EXPECT_EQ(log().Count(LogLevel::Error), 1u);
}

TEST_F(PowersTest, HealRockOverflowsIntoBonusHearts) {
    auto* rock = Asset<HealPowerRocks>("Crystal Health");  // heals 2
    struct Case {
        int hearts, heal, heartsAfter, bonusAfter;
    };
    // Three hearts is the cap. From 2 hearts a heal of 2 makes 4, so hearts stop at 3 and 1
    // becomes a bonus heart; from 1 heart it makes exactly 3 and leaves no bonus.
    for (Case c : {Case{3, 2, 3, 2}, Case{1, 2, 3, 0}, Case{2, 2, 3, 1}, Case{3, 0, 3, 0}}) {
        SCOPED_TRACE(c.hearts * 10 + c.heal);
        // Bonus hearts last beyond one pass of the loop. Without this drain the 2 from the first
        // case would still be counted in the second, which expects 0.
        for (auto& g : health->totalBonusHealth()) g->remaining = 0;
        health->RefreshBonusHealth();
        Asset<IntVariable>("PlayerHealth")->SetValue(c.hearts);
        rock->healAmount = c.heal;
        rock->Trigger({rock, {}});
        EXPECT_EQ(Hearts(), c.heartsAfter);
        EXPECT_EQ(Bonus(), c.bonusAfter);
    }
    EXPECT_TRUE(Unlocked(EffectTypes::CrystalHealth));
    StepSeconds(5.1f);
    EXPECT_EQ(Bonus(), 0);
}

TEST_F(PowersTest, TeleportRockReachesOnlyANearPlayerButAlwaysDraws) {
    auto* rock = Asset<TeleportPowerRocks>("Crystal Teleport");
    Vector3 p = player->transform()->position();
    struct Case {
        float distance;
        bool teleports;
    };
    // The reach includes its limit: 3.5 away still teleports, 3.51 does not.
    for (Case c : {Case{3.5f, true}, Case{3.51f, false}}) {
        SCOPED_TRACE(c.distance);
        // A teleport in the case before has moved the player, so both cases start again from the
        // entrance, and p is read only after that move.
        player->Teleport(LevelManager::entrance->WorldPosition());
        Step();
        p = player->transform()->position();
        // The number of random draws must grow in the far case too, so the random sequence does
        // not depend on where the player stands.
        size_t draws = random().Calls().size();
        rock->Trigger({rock, Vector3{p.x + c.distance, p.y, p.z}});
        EXPECT_GT(random().Calls().size(), draws);
        StepSeconds(0.3f);
        Vector3 now = player->transform()->position();
        // Height is left out, so a fall or a settling step does not pass for a teleport.
        EXPECT_EQ((Vector3{now.x - p.x, 0, now.z - p.z}).magnitude() > 0.01f, c.teleports);
    }
}

TEST_F(PowersTest, APendingTeleportIsDroppedAtTheNextFloorStart) {
    auto* rock = Asset<TeleportPowerRocks>("Crystal Teleport");
    // No time is stepped before StartLevel, so the teleport is still waiting when the floor
    // starts.
    rock->Trigger({rock, player->transform()->position()});
    EXPECT_TRUE(rock->IsPending());
    player->StartLevel();
    EXPECT_FALSE(rock->IsPending());
}

TEST_F(PowersTest, AnEffectRockTriggeredTwiceEndsTheFirstAndHoldsOneBoost) {
    auto* rock = Asset<EffectPowerRocks>("Crystal Ghost");
    rock->Trigger({rock, {}});
    EXPECT_TRUE(player->IsPlayerGhost());
    StepSeconds(2);
    rock->Trigger({rock, {}});  // ends (ghost off) and starts again (ghost on)
    EXPECT_TRUE(player->IsPlayerGhost());
    // This is 6 s after the first trigger and 4 s after the second. Had the first 5 s run still
    // been counting, it would have switched the ghost off by now; the second ends at 7 s, just
    // before the check at 7.1 s.
    StepSeconds(4);
    EXPECT_TRUE(player->IsPlayerGhost());
    StepSeconds(1.1f);
    EXPECT_FALSE(player->IsPlayerGhost());

    auto* speed = Asset<EffectPowerRocks>("Crystal Speed");
    speed->Trigger({speed, {}});
    StepSeconds(5);
    speed->Trigger({speed, {}});
    // One boost gives 1 + 0.5 = 1.5; a second one stacked on top would give 2.0. The 10 s count
    // starts again here, so the boost holds at 9.9 s and is gone at 10.1 s.
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.5f);
    EXPECT_TRUE(speed->IsActive());
    StepSeconds(9.9f);
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.5f);
    StepSeconds(0.2f);
    // An exact comparison, unlike the ones above: the variable must return to 1.0 with no rounding
    // left over.
    EXPECT_EQ(Var("SpeedMultiplier"), 1.0f);
    EXPECT_FALSE(speed->IsActive());
}

TEST_F(PowersTest, BoostsAddUpAndEndExactlyInAnyOrder) {
    auto* a = Asset<StatPowerups>("Powerup Speed1");  // +0.25 for 10 s
    auto* b = Asset<StatPowerups>("Powerup Speed2");  // +0.5 for 12 s
    a->OnCollect(1, {});
    b->OnCollect(1, {});
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.75f);
    EXPECT_TRUE(Unlocked(EffectTypes::PowerupSpeed1));
    StepSeconds(5);
    a->OnCollect(1, {});  // the same powerup again: its full time from now
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.75f);
    // Now at 12.1 s: the 0.5 boost ended at 12 s, while the 0.25 one, renewed at 5 s, runs until
    // 15 s. That leaves 1.25 here and 1.0 at 15.1 s.
    StepSeconds(7.1f);
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.25f);
    EXPECT_TRUE(a->IsActive());
    StepSeconds(3);
    EXPECT_EQ(Var("SpeedMultiplier"), 1.0f);
    EXPECT_FALSE(a->IsActive());
}

TEST_F(PowersTest, ABoostOfNoLengthEndsOnTheNextFrame) {
    auto* mgr = TemporaryMultiplierManager::Instance();
    ASSERT_NE(mgr, nullptr);
    auto* luck = Asset<StatPowerups>("Powerup Luck1");
    TemporaryMultiplierManager::AddTemporaryMultiplier(luck, Asset<FloatVariable>("LootLuckMultiplier"), 0.5f, 0);
    // Even with a length of 0 the boost is added at once; only its removal waits for the next
    // frame.
    EXPECT_FLOAT_EQ(Var("LootLuckMultiplier"), 1.5f);
    Step();
    EXPECT_EQ(Var("LootLuckMultiplier"), 1.0f);
    EXPECT_EQ(mgr->ActiveCount(), 0u);
}

TEST_F(PowersTest, LeavingTheSceneRestoresEveryBoostedVariable) {
    Asset<StatPowerups>("Powerup Damage3")->OnCollect(1, {});
    Asset<EffectPowerRocks>("Crystal Coin")->Trigger({Asset<EffectPowerRocks>("Crystal Coin"), {}});
    EXPECT_FLOAT_EQ(Var("LootCoinMultiplier"), 2.0f);
    world().RegisterScene("Elsewhere", [] {});
    // No time is stepped before this load, so the boosts are undone by the scene change and not by
    // running out.
    world().LoadSceneNow("Elsewhere");
    EXPECT_EQ(Var("DamageMultiplier"), 1.0f);
    EXPECT_EQ(Var("LootCoinMultiplier"), 1.0f);
    // Outside a run a boost is skipped with an error.
    size_t errors = log().Count(LogLevel::Error);
    Asset<StatPowerups>("Powerup Damage1")->OnCollect(1, {});
    EXPECT_EQ(Var("DamageMultiplier"), 1.0f);
    EXPECT_EQ(log().Count(LogLevel::Error), errors + 1);
}

TEST_F(PowersTest, HealthPowerupsNeverOverflow) {
    auto* heal = Asset<HealthPowerups>("Powerup Health3");
    Asset<IntVariable>("PlayerHealth")->SetValue(1);
    heal->OnCollect(1, {});
    // The hearts end at the cap of 3 with no bonus, whereas the heal rock turns its surplus into
    // bonus hearts.
    EXPECT_EQ(Hearts(), 3);
    EXPECT_EQ(Bonus(), 0);
    EXPECT_TRUE(Unlocked(EffectTypes::PowerupHealth3));
}

TEST_F(PowersTest, ALoadThatLacksSomeTypesGetsThemLockedAndKeepsTheRest) {
    registry->effectStates.clear();
    // Both flags are set on the one state kept, so an overwrite would show. Filling adds the other
    // 17 types, giving 18 in all.
    registry->effectStates.emplace(EffectTypes::CrystalCoin, std::make_shared<EffectData>(EffectData{true, true}));
    registry->FillMissingStates();
    EXPECT_EQ(registry->effectStates.size(), 18u);
    EXPECT_TRUE(registry->effectStates.at(EffectTypes::CrystalCoin)->viewed);
    EXPECT_FALSE(registry->effectStates.at(EffectTypes::CrystalTime)->unlocked);
}

}  // namespace
}  // namespace player_test
