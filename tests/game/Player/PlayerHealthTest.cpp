/*
 * Follows damage from a hit to its results: bonus hearts first, then real hearts, then the hit
 * window, death or a revive. Tests enter either at TakeDamage, which spends hearts directly, or at
 * OnAttacked, which also deals with invulnerability, stun and push. Invulnerability is a set of
 * named sources, each held and released on its own, and several tests check that one ending leaves
 * the rest alone. Time is stepped to just before and just after a limit to pin it down.
 */
#include <gtest/gtest.h>

#include "game/Managers/TimeScaleOwner.h"
#include "game/Player/BonusHealthData.h"
#include "game/Player/StatModifiers.h"
#include "game/Unlockables/PotionSO.h"
#include "PlayerFixture.h"

namespace player_test {
namespace {

using PlayerHealthTest = PlayerFixture;

TEST_F(PlayerHealthTest, BonusHeartsAbsorbHitsFirst) {
    struct Case {
        int bonus, hearts, bonusAfter, heartsAfter;
    };
    // With two bonus hearts a hit leaves one and all three real hearts; with none it takes a real
    // heart, from 3 to 2.
    for (Case c : {Case{2, 3, 1, 3}, Case{1, 3, 0, 3}, Case{0, 3, 0, 2}}) {
        SCOPED_TRACE(c.bonus);
        health->dead = false;
        Asset<IntVariable>("PlayerHealth")->SetValue(c.hearts);
        for (auto& g : health->totalBonusHealth()) g->remaining = 0;
        if (c.bonus) health->OnAddBonusHealth(std::make_shared<BonusHealthData>(c.bonus, 10.0f));
        // Needed for the row without a grant: the entries were emptied directly, so the published
        // count has to be worked out again.
        health->RefreshBonusHealth();
        health->TakeDamage(1);
        EXPECT_EQ(Bonus(), c.bonusAfter);
        EXPECT_EQ(Hearts(), c.heartsAfter);
    }
}

TEST_F(PlayerHealthTest, HitsChargeTheSoonestGrantAndSpentHeartsNeverReturn) {
    health->OnAddBonusHealth(std::make_shared<BonusHealthData>(2, 1.0f));
    health->OnAddBonusHealth(std::make_shared<BonusHealthData>(2, 5.0f));
    health->TakeDamage(1);
    // The hit comes off the grant that expires first, leaving 1 and 2. With the new grant of 1
    // that makes 4, and when the first grant expires its one remaining heart goes, leaving 3. Had
    // the hit been charged to the longer grant, two hearts would expire and only 2 would be left.
    EXPECT_EQ(Bonus(), 3);
    health->OnAddBonusHealth(std::make_shared<BonusHealthData>(1, 5.0f));
    EXPECT_EQ(Bonus(), 4);  // the spent heart stays spent
    StepSeconds(1.1f);      // the charged grant runs out with its last heart
    EXPECT_EQ(Bonus(), 3);
    EXPECT_EQ(Hearts(), 3);
}

TEST_F(PlayerHealthTest, TheInvulnerabilityWindowEndsAfterTheFirstBlinkCycle) {
    // Delay 0.15 + 1/6, one cycle 0.05 + 1/6 + 0.05 + 1/6: clear at 0.75 s.
    struct Case {
        float after;
        int heartsLeft;
    };
    // The second hit is refused at 0.74 seconds and the count stays at 2; at 0.76 it lands and
    // leaves 1. The push strength of 0 keeps the player in place throughout.
    for (Case c : {Case{0.74f, 2}, Case{0.76f, 1}}) {
        SCOPED_TRACE(c.after);
        Asset<IntVariable>("PlayerHealth")->SetValue(3);
        player->Release(Player::Invulnerability::HitWindow);
        player->OnAttacked({1, 0, 0}, 0);
        ASSERT_EQ(Hearts(), 2);
        StepSeconds(c.after);
        player->OnAttacked({1, 0, 0}, 0);
        EXPECT_EQ(Hearts(), c.heartsLeft);
        // Lets the window opened by the second hit run out before the next row starts.
        StepSeconds(1.5f);
    }
}

TEST_F(PlayerHealthTest, AHitWhileInvulnerableChangesNothing) {
    for (auto source : {Player::Invulnerability::HitWindow, Player::Invulnerability::Ghost, Player::Invulnerability::Dash,
                        Player::Invulnerability::Energise, Player::Invulnerability::CollisionOff}) {
        // One source at a time is held, so each must be enough alone to refuse the damage, the
        // stun and the push. The five frames afterwards would reveal a push that moved the player
        // late.
        player->Hold(source);
        Vector3 before = player->transform()->position();
        player->OnAttacked({1, 0, 0}, 25);
        Step(5);
        EXPECT_EQ(Hearts(), 3);
        EXPECT_FALSE(player->IsStunned());
        EXPECT_EQ(movement->ActivePushes(), 0);
        EXPECT_NEAR((player->transform()->position() - before).magnitude(), 0, 1e-4f);
        player->Release(source);
    }
}

TEST_F(PlayerHealthTest, EndingOneSourceLeavesTheOthersHolding) {
    // A ghost ending mid-dash leaves the dash protected; the blink's clearing
    // step leaves the ghost alone.
    player->Hold(Player::Invulnerability::Dash);
    player->EnterGhostMode();
    player->ExitGhostMode();
    // Leaving ghost mode must not shorten the dash's hold, so the time still reads as
    // UntilCleared.
    EXPECT_FLOAT_EQ(player->InvulnerabilityTime(), Player::UntilCleared);
    player->Release(Player::Invulnerability::Dash);
    StepSeconds(0.5f);  // clear of walls: collision comes back
    EXPECT_EQ(player->InvulnerabilityTime(), 0);

    player->OnAttacked({1, 0, 0}, 0);
    player->EnterGhostMode();
    StepSeconds(1.5f);  // the blink has run its clearing steps
    EXPECT_FLOAT_EQ(player->InvulnerabilityTime(), Player::UntilCleared);
}

TEST_F(PlayerHealthTest, TheScaredyCatGhostStaysUnhittableForItsWholeLength) {
    Unlock("scaredyCat3");
    player->OnAttacked({1, 0, 0}, 0);
    EXPECT_TRUE(player->IsPlayerGhost());
    // At 2.9 seconds the ordinary hit window of 0.75 is long over, so it is the ghost that refuses
    // the second hit. The ghost ends between 2.9 and 3.1 seconds.
    StepSeconds(2.9f);
    player->OnAttacked({1, 0, 0}, 0);
    EXPECT_EQ(Hearts(), 2);
    StepSeconds(0.2f);
    EXPECT_FALSE(player->IsPlayerGhost());
}

TEST_F(PlayerHealthTest, DeathIsCountedOnceEvenForTwoHitsInOneFrame) {
    int* ends = Count("PlayerGameEnd");
    Step();
    Asset<IntVariable>("PlayerHealth")->SetValue(1);
    int deaths = Asset<IntVariable>("TotalDeathCount")->value;
    // No frame passes between these three hits, so the guard against a second death must be set
    // within the first call. StartLevel is what clears it.
    health->TakeDamage(1);
    health->TakeDamage(1);
    player->OnAttacked({1, 0, 0}, 25);
    EXPECT_EQ(*ends, 1);
    EXPECT_EQ(Asset<IntVariable>("TotalDeathCount")->value, deaths + 1);
    EXPECT_EQ(Hearts(), 0);
    player->StartLevel();
    EXPECT_FALSE(health->dead);
}

TEST_F(PlayerHealthTest, ReviveChargesComeFromTheRunningPotionOnly) {
    auto* potion = Asset<PotionSO>("RevivePotion");
    struct Case {
        int timeLeft;
        int maxIndex;  // MaxHealthStat level
        bool revived;
        int heartsAfter;
    };
    for (Case c : {Case{0, 0, false, 0}, Case{300, 0, true, 3}}) {
        SCOPED_TRACE(c.timeLeft);
        potion->TimeRemaining = c.timeLeft;
        potion->tier = 1;
        // Start reads the potion again and sets the revive charges, so time and tier must be in
        // place before it. Without running time there is no charge and the player stays dead at 0;
        // with 300 left the same hit revives to 3 hearts.
        health->Start();
        health->dead = false;
        Asset<IntVariable>("PlayerHealth")->SetValue(1);
        health->TakeDamage(1);
        EXPECT_EQ(Hearts(), c.heartsAfter);
        EXPECT_EQ(health->dead, !c.revived);
    }
    // The potion is a registry asset and not part of this fixture, so its running time is put back
    // by hand.
    potion->TimeRemaining = 0;
}

TEST_F(PlayerHealthTest, AReviveNeverGivesMoreThanTheMaximum) {
    health->reviveCount = 1;
    // The maximum is lowered to 2, below the 3 hearts a revive gives in the test above, so the cap
    // decides the result.
    health->maxHealth->statValues = {2};
    Asset<IntVariable>("PlayerHealth")->SetValue(1);
    health->TakeDamage(1);
    EXPECT_EQ(Hearts(), 2);
}

TEST_F(PlayerHealthTest, ZeroLengthDirectionStunsAndCostsAHeartWithoutAPush) {
    Vector3 before = player->transform()->position();
    player->OnAttacked({0, 0, 0}, 25);
    EXPECT_EQ(Hearts(), 2);
    EXPECT_TRUE(player->IsStunned());
    EXPECT_EQ(movement->ActivePushes(), 0);  // a zero push ends at once
    Step(3);
    EXPECT_NEAR((player->transform()->position() - before).magnitude(), 0, 1e-4f);
}

TEST_F(PlayerHealthTest, LowHealthStartsTheHeartbeatAndTheRushThatEndsExactly) {
    Unlock("adrenalineRush");
    Unlock("scaredyCat1");
    int* starts = Count("LowHealthStart");
    int* stops = Count("LowHealthStop");
    Step();
    Asset<IntVariable>("PlayerHealth")->SetValue(3);
    player->OnAttacked({1, 0, 0}, 0);  // 2 hearts: heartbeat, rush, scaredy cat
    EXPECT_EQ(*starts, 1);
    // The two speed bonuses add up: 1.25 remains once scaredy cat ends, so 0.20 of the 1.45 was
    // its share. Each takes back only its own part, and the final comparisons with 1.0 are exact.
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.45f);
    EXPECT_FLOAT_EQ(Var("DamageMultiplier"), 1.5f);
    EXPECT_TRUE(Asset<BoolVariable>("IsAdrenalineRush")->value);
    StepSeconds(3.1f);  // scaredy cat ends first
    EXPECT_FLOAT_EQ(Var("SpeedMultiplier"), 1.25f);
    StepSeconds(1);
    EXPECT_EQ(Var("SpeedMultiplier"), 1.0f);
    EXPECT_EQ(Var("DamageMultiplier"), 1.0f);
    EXPECT_FALSE(Asset<BoolVariable>("IsAdrenalineRush")->value);
    // Raising the hearts through the variable is enough to stop the heartbeat; no frame is stepped
    // before the check.
    Asset<IntVariable>("PlayerHealth")->SetValue(3);
    EXPECT_EQ(*stops, 1);
}

TEST_F(PlayerHealthTest, TwoSlowDownsDoNotCompound) {
    player->SlowDown(0.5f, 1);
    player->SlowDown(0.5f, 1);
    // Two slow-downs of 0.5 give 0.5 and not 0.25, and the value returns to exactly 1 when both
    // are over.
    EXPECT_FLOAT_EQ(Var("SpeedPercentage"), 0.5f);
    StepSeconds(1.1f);
    EXPECT_EQ(Var("SpeedPercentage"), 1.0f);
}

TEST_F(PlayerHealthTest, GhostCollisionIgnoresTilesAndWallsUntilThePlayerIsClear) {
    player->EnterGhostMode();
    EXPECT_TRUE(LayerCollision::IsIgnored(Layers::Player, Layers::Environment));
    EXPECT_TRUE(LayerCollision::IsIgnored(Layers::Player, Layers::Walls));
    // Leaving ghost mode inside a wall keeps collision off for as long as the player overlaps it.
    // Once moved to open floor, the player gets it back within 0.25 seconds.
    PlaceAt(LevelManager::GetWorldPosition(0, 5));  // inside the outer wall
    player->ExitGhostMode();
    StepSeconds(0.5f);
    EXPECT_FALSE(player->HasCollision);
    EXPECT_TRUE(LayerCollision::IsIgnored(Layers::Player, Layers::Walls));
    PlaceAt(LevelManager::GetWorldPosition(5, 5));
    StepSeconds(0.25f);
    EXPECT_TRUE(player->HasCollision);
    EXPECT_FALSE(LayerCollision::IsIgnored(Layers::Player, Layers::Environment));
    EXPECT_FALSE(LayerCollision::IsIgnored(Layers::Player, Layers::Walls));
}

TEST_F(PlayerHealthTest, TheHitStopHoldsItsOwnFreeze) {
    // A freeze is recorded under its holder's pointer, so the test object can act as a separate
    // owner and must release with the same pointer.
    TimeScaleOwner::Freeze(this);  // a game over arriving during the stop
    EXPECT_EQ(Time::timeScale, 0);
    TimeScaleOwner::Release(this);
    attack->CheckAttack();  // nothing in reach: no stop
    EXPECT_FALSE(attack->IsHitStopping());
}

}  // namespace
}  // namespace player_test
