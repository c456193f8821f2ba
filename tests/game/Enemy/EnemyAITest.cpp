#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Enemy/EnemyAttacker.h"
#include "game/Enemy/VisionCone.h"
#include "game/Unlockables/AbilitySO.h"
#include "game/Unlockables/StatSO.h"
#include "engine/core/Time.h"
#include "game/Enemy/Projectile.h"
#include "game/Variables/BoolVariable.h"

using namespace creature_test;

namespace {

// A wall column at x = 9 from y = 5 to 11, between (7, 8) and (10, 8).
class EnemyAITest : public CreatureFixture {
protected:
    // The walls go through the base constructor because the grid is installed there, before a test
    // body can spawn anything.
    EnemyAITest() : CreatureFixture({{9, 5}, {9, 6}, {9, 7}, {9, 8}, {9, 9}, {9, 10}, {9, 11}}) {}
};

TEST_F(EnemyAITest, SightDependsOnDistanceViewAngleAndWalls) {
    struct Case {
        const char* name;
        Vector3 offset;  // target from the creature, which faces +z
        bool spotted;
    };
    // The offsets sit near the limits. {-1.7, 0, 1.75} is 2.44 long and 44.2 degrees off +z, just
    // inside a 45 degree half cone, while {2.4, 0, 0.5} is 2.45 long but 78 degrees off. {1.95, 0,
    // 0.3} is 1.97 long and so stays under the near limit of 2, where neither direction nor walls
    // matter.
    const Case cases[] = {
        {"within 2 from behind", {0, 0, -1.9f}, true},
        {"within 2 through a wall", {1.95f, 0, 0.3f}, true},
        {"between 2 and 3 ahead", {0, 0, 2.5f}, true},
        {"between 2 and 3 on the cone's edge", {-1.7f, 0, 1.75f}, true},
        {"between 2 and 3 outside the cone", {2.4f, 0, 0.5f}, false},
        {"between 2 and 3 behind a wall", {2.6f, 0, 0.6f}, false},
        {"beyond 3 ahead", {0, 0, 3.1f}, false},
    };
    Attr* type = Type();
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(7, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One creature serves all cases, and sight is asked for directly without a frame step. It
        // therefore neither moves nor turns between cases, and the offsets keep their meaning.
        PlaceTarget(e->transform()->position() + c.offset);
        EXPECT_EQ(e->EnemyAIScript()->TargetSpotted(), c.spotted);
    }
}

TEST_F(EnemyAITest, NoChaseStartsForAGhostAFrozenCreatureOrADashAboveItsFirstPhase) {
    game::BoolVariable ghost;
    game::AbilitySO dash;
    game::StatSO phase;
    phase.statValues = {0, 1, 2};
    dash.phaseStat = &phase;
    struct Case {
        const char* name;
        bool ghost, frozen, dashing, passive;
        bool chases;
    };
    // The first row is the control, which must chase. Each later row changes one condition, so a
    // refusal can be traced to it.
    const Case cases[] = {
        {"a hostile creature sees the target", false, false, false, false, true},
        {"the player is a ghost", true, false, false, false, false},
        {"the creature is frozen", false, true, false, false, false},
        {"the player dashes at phase 1", false, false, true, false, false},
        {"a passive creature never starts one", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attr* type = Type();
        if (c.passive) type->aggression = Attr::Aggression::Passive;
        Enemy* e = Spawn(type, Cell(4, 4));
        e->isPlayerGhost = &ghost;
        e->dashAbility = &dash;
        // The ghost flag, the ability and the phase stat outlive a single pass, so they are set
        // again for each case, before the first frame in which the creature can decide.
        ghost.value = c.ghost;
        if (c.frozen) e->OnGameFreeze();
        dash.isActive = c.dashing;
        // The index selects from statValues {0, 1, 2}: a dashing case reads phase 1, the others
        // phase 0.
        phase.statIndex = c.dashing ? 1 : 0;
        // At 1.5 units the target is inside the near distance of 2, so sight alone never explains
        // a missing chase.
        PlaceTarget(e->transform()->position() + Vector3{0, 0, 1.5f});
        Step();
        EXPECT_EQ(e->EnemyAIScript()->EnemyState() == EnemyStates::Chase, c.chases);
        // Destruction completes in the following Step, which clears the cell before the next case
        // spawns on it.
        engine::Destroy(e->gameObject());
        Step();
    }
}

TEST_F(EnemyAITest, AChaseEndsAtTheNextFrameOnceThePlayerIsAGhost) {
    game::BoolVariable ghost;
    Enemy* e = Spawn(Type(), Cell(4, 4));
    e->isPlayerGhost = &ghost;
    // The target still stands at its distant starting cell, so the chase is forced rather than
    // begun by sight.
    e->ForceAgro();
    Step(3);
    ASSERT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Chase);
    ghost.value = true;
    Step(2);
    EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Idle);
}

TEST_F(EnemyAITest, AChaseGivesUpOnlyAfterTenUnseenSeconds) {
    Attr* type = Type();
    type->meleeRange = 0;              // never close enough to strike
    type->chasingAttributes.speed = 0;  // stays where it is, out of sight
    Enemy* e = Spawn(type, Cell(3, 3));
    PlaceTarget(Cell(13, 13));
    e->ForceAgro();
    StepSeconds(5.5f);
    // One sighting resets the count.
    PlaceTarget(e->transform()->position() + Vector3{0, 0, 1});
    StepSeconds(1.0f);
    PlaceTarget(Cell(13, 13));
    // Nine unseen seconds after the sighting stay below ten, so the chase goes on. Had the
    // sighting not reset the count, 5.5 + 9 = 14.5 seconds would already have ended it.
    StepSeconds(9.0f);
    EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Chase);
    // This brings the unseen time to about 11 seconds, past the limit.
    StepSeconds(2.0f);
    EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Idle);
}

TEST_F(EnemyAITest, ACooldownOrAnInvulnerableTargetKeepsItChasingWithoutStriking) {
    Attr* type = Type();
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(4, 4));
    PlaceTarget(e->transform()->position() + Vector3{0, 0, 1});
    // The target is 1 unit ahead and in reach, so its invulnerability, far longer than the half
    // second stepped, is what holds the strike back.
    target->SetInvulnerabilityTime(100);
    e->ForceAgro();
    StepSeconds(0.5f);
    EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Chase);
    target->SetInvulnerabilityTime(0);
    // The attack has to begin within a tenth of a second without another ForceAgro, which shows
    // that the chase keeps trying while the target cannot be hurt.
    StepSeconds(0.1f);
    EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Attack);
}

TEST_F(EnemyAITest, TheMeleeHitLandsAtItsPointOfTheAttackAndTheStunLengthensIt) {
    struct Check {
        float at;
        size_t hits;
        bool attacking;
    };
    struct Case {
        const char* name;
        float percent;
        float stun;
        std::vector<Check> checks;  // in time order, seconds after the start
    };
    // The checks bracket an attack one second long: still running at 0.95, over by 1.05 or 1.1. A
    // stun of 0.5 moves the end to 1.5, hence the checks at 1.4 and 1.6. The hit count stays at 1
    // afterwards, so an attack lands a single hit.
    const Case cases[] = {
        {"percent 0 lands in the first frame", 0, 0, {{0.02f, 1, true}, {0.95f, 1, true}, {1.1f, 1, false}}},
        {"percent 1 lands at the end", 1, 0, {{0.95f, 0, true}, {1.05f, 1, false}}},
        {"a stun holds the attack half a second longer", 0, 0.5f, {{0.02f, 1, true}, {1.4f, 1, true}, {1.6f, 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attr* type = Type();
        type->meleeAttackPercent = c.percent;
        type->attackStun = c.stun;
        type->aggression = Attr::Aggression::Passive;
        Enemy* e = Spawn(type, Cell(4, 4));
        PlaceTarget(e->transform()->position() + Vector3{0, 0, 1});
        // The target is shared by all cases, so hits recorded and invulnerability left by the
        // previous attack are cleared first.
        target->hits.clear();
        target->SetInvulnerabilityTime(0);
        StepSeconds(0.25f);
        auto* attacker = e->EnemyAttackerScript();
        attacker->MeleeAttackTarget(type, target);
        const double start = engine::Time::time;
        for (const Check& k : c.checks) {
            SCOPED_TRACE(k.at);
            // The wait is worked out from the clock to an absolute moment after the start.
            // Rounding to whole frames in one check therefore does not add up in the next.
            StepSeconds(static_cast<float>(start + k.at - engine::Time::time));
            EXPECT_EQ(target->hits.size(), k.hits);
            EXPECT_EQ(attacker->IsAttacking(), k.attacking);
        }
        engine::Destroy(e->gameObject());
        Step();
    }
}

TEST_F(EnemyAITest, AMultiShotAttackFiresAtMostItsCountSpreadOverTheAttack) {
    Attr* type = Type();
    type->attackType = Attr::Ranged;
    type->rangedMultiShoot = true;
    type->rangedShotCount = 6;
    type->attackDuration = 1;
    // At 0.01 units a second a shot travels about a hundredth of a unit during the test, so it
    // hits nothing and all shots remain to be counted.
    type->rangedProjectileSpeed = 0.01f;
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(4, 4));
    PlaceTarget(e->transform()->position() + Vector3{0, 0, 3});
    StepSeconds(0.25f);
    e->EnemyAttackerScript()->RangedAttackTarget(type);
    EXPECT_EQ(world().FindObjectsOfType<game::Projectile>().size(), 1u);  // the first in the first frame
    // Six shots over one second are a sixth apart, at 0, 0.167, 0.333 and so on, so two are out
    // after 0.2 seconds.
    StepSeconds(0.2f);
    EXPECT_EQ(world().FindObjectsOfType<game::Projectile>().size(), 2u);
    // Stepping to 1.2 seconds goes past the attack's end, where a seventh shot would show.
    StepSeconds(1.0f);
    EXPECT_EQ(world().FindObjectsOfType<game::Projectile>().size(), 6u);
    EXPECT_GT(e->EnemyAttackerScript()->AttackCooldown(), 0);
}

TEST_F(EnemyAITest, AFrozenCreaturesCooldownStaysWhereItWas) {
    Attr* type = Type();
    Enemy* e = Spawn(type, Cell(4, 4));
    PlaceTarget(e->transform()->position() + Vector3{0, 0, 1});
    StepSeconds(0.25f);
    e->EnemyAttackerScript()->MeleeAttackTarget(type, target);
    Step();
    e->OnGameFreeze();
    // The value is taken after the freeze, so a difference one second later could come only from
    // the cooldown running while frozen.
    float held = e->EnemyAttackerScript()->AttackCooldown();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(e->EnemyAttackerScript()->AttackCooldown(), held);
}

TEST_F(EnemyAITest, ASpinnerKeepsOneSpinThroughAChase) {
    Attr* type = Type();
    type->passiveBehaviour = Attr::PassiveBehaviour::Spin;
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(4, 4));
    auto* ai = e->EnemyAIScript();
    // The spin loop started by the spawn is already in this count, which makes it the baseline for
    // the repeated idle spells below.
    size_t routines = ai->RoutineCount();
    // Idle spells begun again and again leave one spin loop.
    for (int i = 0; i < 3; ++i) {
        ai->SetEnemyState(EnemyStates::Wander);
        ai->SetEnemyState(EnemyStates::Idle);
    }
    Step();
    EXPECT_EQ(ai->RoutineCount(), routines);
    PlaceTarget(Cell(13, 13));
    e->ForceAgro();
    // The yaw is read once the chase has begun, so the turn measured over the next ten frames
    // belongs to the chase and not to the idle spell before it.
    float yaw = e->transform()->eulerAngles().y;
    Step(10);
    EXPECT_NE(e->transform()->eulerAngles().y, yaw);
}

TEST_F(EnemyAITest, AStateLeftAndEnteredAgainInOneFrameRunsOneRoutine) {
    Attr* type = Type();
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(4, 4));
    auto* ai = e->EnemyAIScript();
    PlaceTarget(Cell(13, 13));
    ai->SetEnemyState(EnemyStates::Chase);
    // This counts the routines of a single entry into Chase. The Idle and Chase calls that follow
    // have no frame between them, so a first chase routine that was not stopped would still be
    // there after three steps and raise the count.
    size_t one = ai->RoutineCount();
    ai->SetEnemyState(EnemyStates::Idle);
    ai->SetEnemyState(EnemyStates::Chase);
    Step(3);
    EXPECT_EQ(ai->RoutineCount(), one);
}

TEST_F(EnemyAITest, TheConeCastsItsRaysAndBisectsAWallEdge) {
    Attr* type = Type();
    type->visionCone = true;
    type->aggression = Attr::Aggression::Passive;
    struct Case {
        const char* name;
        Vector3 at;
        float viewAngle;
        float resolution;
        int minRays, maxRays;
    };
    // A 90 degree view at resolution 1 gives 90 steps and so 91 rays. At (7, 11) the creature
    // looks along +x at the end of the wall column, and the edge search must add at least 4 rays
    // and at most 16, up to 107. Resolution 0.001 gives 0.09 steps, yet two rays are still needed
    // to span a cone.
    const Case cases[] = {
        {"open ground: n + 1 rays", Cell(4, 4), 90, 1, 91, 91},
        {"a wall edge adds its bisections", Cell(7, 11), 90, 1, 95, 91 + 4 * 4},
        {"a tiny resolution still casts two", Cell(4, 4), 90, 0.001f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is shared by the cases, so the angle is set before the spawn that uses it.
        type->targetViewAngle = c.viewAngle;
        Enemy* e = Spawn(type, c.at, 90);  // faces +x
        e->EnemyVisionCone()->meshResolution = c.resolution;
        Step(2);
        int rays = e->EnemyVisionCone()->LastRayCount();
        EXPECT_GE(rays, c.minRays);
        EXPECT_LE(rays, c.maxRays);
        engine::Destroy(e->gameObject());
        Step();
    }
}

}  // namespace

namespace {

// Uses the fixture's empty default wall list, so these tests run without the wall column.
class CreatureDecisionsTest : public CreatureFixture {};

TEST_F(CreatureDecisionsTest, ATypeWithoutKnockbackResistanceIsRefusedAtLoad) {
    for (const char* resistance : {"0", "-1"}) {
        SCOPED_TRACE(resistance);
        // A fresh registry and error list per value keep the second case from passing on the first
        // one's message. Zero matters because the push speed is 30 divided by the resistance, as
        // the knockback cases in EnemyHubTest show.
        engine::AssetRegistry::Reset();
        engine::ContentErrors errors;
        const std::string text = std::string(R"([{"type": "EnemyAttributesScriptableObject", "name": "Bad", "knockbackResistance": )") +
                                 resistance + "}]";
        EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(text, "bad.json", errors));
        EXPECT_TRUE(errors.Contains("knockback resistance")) << errors.ToString();
    }
}

TEST_F(CreatureDecisionsTest, AZeroCooldownShowsTheRingFull) {
    Attr* type = Type();
    type->attackCooldown = 0;  // a melee attack's cooldown still covers its own length
    type->showCooldown = true;
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(4, 4));
    PlaceTarget(e->transform()->position() + Vector3{0, 0, 1});
    StepSeconds(0.25f);
    e->EnemyAttackerScript()->MeleeAttackTarget(type, target);
    Step();
    // A fill taken as a share of a zero cooldown would have no defined value, so the ring is
    // pinned at 360, its full turn.
    EXPECT_FLOAT_EQ(e->cooldownSprite->material().GetFloat(game::EnemyAttacker::CooldownFillAmount), 360);
}

TEST_F(CreatureDecisionsTest, AnExplodingShotStillBurstsAfterItsShooterDied) {
    Attr* type = Type();
    type->attackType = Attr::Ranged;
    type->rangedProjectileExplodeOnImpact = true;
    type->rangedProjectileBlastRadius = 2;
    type->rangedProjectileBlastDamage = 3;
    type->rangedProjectileSpeed = 2;
    // Percent 0 fires at the start of the attack, so the shot is in flight before the shooter is
    // killed one frame later.
    type->rangedShootPercent = 0;
    // The mask holds the player and walls but no creatures. The bystander can therefore lose
    // health to the blast, not to the shot itself.
    type->rangedProjectileCollisionMask = engine::LayerMask((1 << engine::Layers::Player) | (1 << engine::Layers::Walls));
    type->aggression = Attr::Aggression::Passive;
    Attr* bystanderType = Type();
    bystanderType->invulnerabilityDuration = 0;
    bystanderType->aggression = Attr::Aggression::Passive;
    Enemy* shooter = Spawn(type, Cell(4, 8));
    // One cell beside the target, the bystander is off the line of fire but inside the blast
    // radius of 2.
    Enemy* bystander = Spawn(bystanderType, Cell(7, 9));
    PlaceTarget(Cell(7, 8));
    StepSeconds(0.25f);
    shooter->EnemyAttackerScript()->RangedAttackTarget(type);
    Step();
    shooter->OnDamage(1000);  // gone while its shot flies
    StepSeconds(2);
    // Exactly one blast of 3 is expected, read from the bystander because the shooter no longer
    // exists.
    EXPECT_FLOAT_EQ(bystander->Health(), bystanderType->maxHealth - 3);
}

}  // namespace
