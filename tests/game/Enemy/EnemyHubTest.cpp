/*
 * Hits, freezes, turns and removes creatures, and checks what this does to their health,
 * knockback, AI state, animation and materials. Most tests spawn a creature, step a quarter of a
 * second to get past the grace after a spawn, then call OnDamage or a freeze method and read the
 * result. Some effects must show at once and others after a frame, so the place of the Step calls
 * is part of what is checked. Creatures that die or are destroyed go in the following Step, and a
 * handle is used where one must be looked at afterwards.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/StaticReset.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/Enemy/Explosion.h"

using namespace creature_test;

namespace {

// Open floor without walls, plus a restart for tests that compare two complete runs within one
// test body.
class EnemyHubTest : public CreatureFixture {
protected:
    // A fresh world, floor and random source, as the fixture starts.
    void Restart() {
        // The order matters: world, assets and statics are cleared first, because the grid and
        // target made below would otherwise be wiped again.
        engine::World::Reset();
        engine::AssetRegistry::Reset();
        engine::ResetAllStatics();
        // Both runs of a comparison get an equal new random source, so a difference between them
        // cannot come from the draws.
        engine::Random::SetSource(std::make_shared<engine::ScriptedRandomSource>());
        game::CreatureTestFloor::InstallGrid(16, 16, {}, {2, 2});
        // The old target went with the old world, so the fixture's pointer has to be replaced
        // before the next Spawn uses it.
        target = game::CreatureTestFloor::CreateTarget(Cell(12, 12));
    }
};

// Waits far longer than the tests run, so it stays on a component as a second routine and does
// nothing else.
engine::Routine WaitLong() { co_await engine::WaitSeconds{1000}; }

TEST_F(EnemyHubTest, HitsInsideTheInvulnerableWindowHaveNoEffect) {
    struct Case {
        const char* name;
        float invulnerabilityDuration;
        float firstHitAt;   // seconds after Init
        float secondHitAt;
        float healthLeft;
    };
    // Health starts at 10. In the first case the hit at 0.1 falls in the spawn grace and the one
    // at 0.5 lands, leaving 7. In the second the hit at 0.3 opens a window until 0.5 that swallows
    // the one at 0.4. In the third the hit at 0.6 comes after that window, leaving 4.
    const Case cases[] = {
        {"spawn grace covers a type without a window", 0, 0.1f, 0.5f, 7},
        {"two hits inside the window count once", 0.2f, 0.3f, 0.4f, 7},
        {"a hit after the window lands", 0.2f, 0.3f, 0.6f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attr* type = Type();
        type->invulnerabilityDuration = c.invulnerabilityDuration;
        Enemy* e = Spawn(type, Cell(6, 6));
        float t = 0;
        StepSeconds(c.firstHitAt);
        t = c.firstHitAt;
        e->OnDamage(3);
        // Both times count from Init, so just the difference is stepped here.
        StepSeconds(c.secondHitAt - t);
        e->OnDamage(3);
        EXPECT_FLOAT_EQ(e->Health(), c.healthLeft);
        engine::Destroy(e->gameObject());
        Step();
    }
}

TEST_F(EnemyHubTest, AnInvulnerableTypeRefusesCheckedHitsButNotDirectOnes) {
    Attr* type = Type();
    type->invulnerable = true;
    Enemy* e = Spawn(type, Cell(6, 6));
    // Gets past the spawn grace, so that the refusal below comes from the type's flag.
    StepSeconds(0.25f);
    EXPECT_FALSE(e->CanBeDamaged());
    // The blast is centred on the creature and would take 4, but an explosion asks CanBeDamaged
    // first, so health stays at 10.
    game::Explosion::Explode(e->transform()->position(), 2, 4, false, false);
    EXPECT_FLOAT_EQ(e->Health(), 10);
    e->OnDamage(4);  // a projectile, ability or saw calls it directly
    EXPECT_FLOAT_EQ(e->Health(), 6);
}

TEST_F(EnemyHubTest, AHiddenCreatureIgnoresEveryHitUntilItSurfaces) {
    Enemy* e = Spawn(Type(), Cell(6, 6));
    StepSeconds(0.25f);
    e->HideStart();
    e->OnDamage(4);
    EXPECT_FLOAT_EQ(e->Health(), 10);
    e->HideStop();
    // No time passes after the ignored hit, so this one also shows that a hit while hidden opens
    // no invulnerable window.
    e->OnDamage(4);
    EXPECT_FLOAT_EQ(e->Health(), 6);
}

TEST_F(EnemyHubTest, TheKillingHitDropsCountsAndRemovesOnceAndVoidsLaterHits) {
    Attr* type = Type();
    auto* loot = Own<CountingLoot>();
    type->lootTable = loot;
    type->maxHealth = 2;
    // Without a window, the later hits below are not turned away by invulnerability. What voids
    // them is that the creature is already dead.
    type->invulnerabilityDuration = 0;
    game::IntVariable total;
    Enemy* e = Spawn(type, Cell(6, 6));
    e->totalEnemyCount = &total;
    int killedStatic = 0;
    auto sub = Enemy::OnEnemyKilledStatic.Subscribe([&](Attr* a) {
        EXPECT_EQ(a, type);
        ++killedStatic;
    });
    // The raw pointer is of no use once the creature is removed, while the handle can still be
    // asked whether it exists.
    engine::Handle<Enemy> handle(e);
    StepSeconds(0.25f);
    e->OnDamage(5);
    // Later hits of the same frame (an explosion reaching it twice, a saw).
    e->OnDamage(5);
    e->OnDamage(5, 0.5f);
    // Within the killing frame the object is only marked, so it can still be read and hit. The
    // removal itself comes with the Step below.
    EXPECT_TRUE(e->gameObject()->IsDestroyPending());
    EXPECT_EQ(loot->rolls, 1);
    EXPECT_EQ(type->killCount->Value(), 1);
    EXPECT_EQ(total.Value(), 1);
    EXPECT_EQ(killedStatic, 1);
    Step();
    EXPECT_FALSE(handle);
}

TEST_F(EnemyHubTest, KnockbackSpeedFollowsTheResistanceAndTheHitsFactor) {
    struct Case {
        const char* name;
        float resistance;
        float factor;
        float speed;
    };
    // The speed is 30 / (resistance * factor): 30 / 2 = 15 by default, and 30 / (2 * 2/3) = 22.5
    // for the contact hit. The explosion's factor brings 2 down to 1, which gives 30.
    const Case cases[] = {
        {"default resistance", 2, 1, 15},
        {"resistance 1", 1, 1, 30},
        {"an explosion halves the resistance", 2, game::Explosion::KnockbackResistanceFactor, 30},
        {"the player's contact hit", 2, 2.0f / 3.0f, 22.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attr* type = Type();
        type->knockbackResistance = c.resistance;
        type->knockbackMaxDuration = 1;
        // Without drag, and with a slide of up to one second, the speed is still undiminished when
        // it is measured a frame after the hit.
        type->physicsDrag = 0;
        Enemy* e = Spawn(type, Cell(6, 8));
        PlaceTarget(Cell(8, 8));
        StepSeconds(0.25f);
        e->OnDamage(1, c.factor);
        // The hit itself switches the state, before any frame has run.
        EXPECT_EQ(e->EnemyAIScript()->EnemyState(), EnemyStates::Default);
        // The push lands one frame later, as a velocity change.
        Step();
        auto* body = e->gameObject()->GetComponent<engine::Rigidbody>();
        EXPECT_NEAR(body->velocity.magnitude(), c.speed, 1e-3f);
        EXPECT_LT(body->velocity.x, 0);  // away from the target
        EXPECT_TRUE(e->Stunned());
        EXPECT_FLOAT_EQ(type->knockbackResistance, c.resistance);  // play never writes the type
        engine::Destroy(e->gameObject());
        Step();
    }
}

// A hit while a knockback runs starts the slide over. The running slide is
// started over in place when it is the movement's only routine, else stopped
// and made anew (an idle routine beside it forces that): both must give the
// same frames, whatever stage of the slide the later hits land in.
TEST_F(EnemyHubTest, AHitDuringAKnockbackPlaysTheSameWhetherTheSlideIsKeptOrMadeAnew) {
    // One frame's outcome, held as plain values so that it outlives the restart before the second
    // run. The comparison is exact, without a tolerance, so the slightest drift between the two
    // runs fails.
    struct Frame {
        Vector3 position, velocity;
        bool stunned, agentOn;
        EnemyStates state;
        int stateChanges;
        bool operator==(const Frame&) const = default;
    };
    // Plays one list of hits from a fresh start and returns what each frame looked like. With anew
    // set, a second routine on the movement forces the slide to be stopped and made again.
    auto play = [&](const std::vector<int>& hitFrames, bool anew) {
        Restart();
        Attr* type = Type();
        type->invulnerabilityDuration = 0;
        type->knockbackMaxDuration = 0.1f;
        type->knockbackStunDuration = 0.1f;
        Enemy* e = Spawn(type, Cell(6, 8));
        PlaceTarget(Cell(9, 8));
        StepSeconds(0.25f);
        if (anew) e->EnemyMovementScript()->StartRoutine(WaitLong());
        int changes = 0;
        // Subscribed after the spawn and the first wait, so the count covers changes from the hits
        // onward.
        auto sub = e->EnemyAIScript()->OnStateChanged.Subscribe([&](EnemyStates, EnemyStates) { ++changes; });
        auto* body = e->gameObject()->GetComponent<engine::Rigidbody>();
        std::vector<Frame> frames;
        for (int f = 0; f < 48; ++f) {
            // The whole list is searched in every frame, so a frame named twice, as in {0, 0},
            // takes both hits before the world steps.
            for (size_t i = 0; i < hitFrames.size(); ++i)
                if (hitFrames[i] == f) {
                    // Each hit pushes from elsewhere, so a stale push shows.
                    PlaceTarget(e->transform()->position() + Vector3{i % 2 ? -3.0f : 3.0f, 0, 1.0f + static_cast<float>(i)});
                    // The factor alternates with the hit's index, so a slide that kept the earlier
                    // hit's strength would show in the velocity.
                    e->OnDamage(1, i % 2 ? 1.0f : game::Explosion::KnockbackResistanceFactor);
                }
            Step();
            frames.push_back({e->transform()->position(), body->velocity, e->Stunned(),
                              e->EnemyMovementScript()->Agent()->enabled(), e->EnemyAIScript()->EnemyState(), changes});
        }
        // Only the long wait may be left in the forced run, and nothing in the other.
        EXPECT_EQ(e->EnemyMovementScript()->RoutineCount(), anew ? 1u : 0u) << "the slide has ended";
        return frames;
    };
    // The later hits land while the slide waits its first frame, for the fixed
    // step, slides, stands stunned, and once it has ended.
    const std::vector<std::vector<int>> cases = {
        {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 8}, {0, 10}, {0, 12}, {0, 15}, {0, 25}, {0, 2, 4, 9, 14},
    };
    for (const auto& hits : cases) {
        SCOPED_TRACE(testing::PrintToString(hits));
        const std::vector<Frame> kept = play(hits, false), made = play(hits, true);
        ASSERT_EQ(kept.size(), made.size());
        for (size_t f = 0; f < kept.size(); ++f) EXPECT_TRUE(kept[f] == made[f]) << "frame " << f;
        // Guards against two runs that agree merely because the last hit did nothing.
        EXPECT_TRUE(kept[hits.back()].stunned) << "the last hit is a slide";
    }
}

TEST_F(EnemyHubTest, AKnockbackEndsChasingOnlyWithTheTargetStrictlyInsideTheRadius) {
    struct Case {
        float targetDistance;
        EnemyStates after;
    };
    for (Case c : {Case{2.9f, EnemyStates::Chase}, Case{3.0f, EnemyStates::Idle}}) {
        SCOPED_TRACE(c.targetDistance);
        Attr* type = Type();
        type->aggression = Attr::Aggression::Passive;  // chases only by the knockback's end
        type->knockbackMaxDuration = 0.05f;
        // The push is 30 / 1000000, or 0.00003 units a second, and lasts at most 0.05 seconds.
        // That is far too little to carry 2.9 across the radius of 3.
        type->knockbackResistance = 1e6f;  // a negligible push: the distance stays put
        Enemy* e = Spawn(type, Cell(6, 8));
        PlaceTarget(e->transform()->position() + Vector3{c.targetDistance, 0, 0});
        StepSeconds(0.25f);
        e->OnDamage(1);
        StepSeconds(0.3f);
        EXPECT_EQ(e->EnemyAIScript()->EnemyState(), c.after);
        EXPECT_FALSE(e->Stunned());
        engine::Destroy(e->gameObject());
        Step();
    }
}

TEST_F(EnemyHubTest, AKnockbackEndsOnTheMeshAndHeldWhileFrozen) {
    Attr* type = Type();
    type->knockbackMaxDuration = 1;
    type->physicsDrag = 0;
    // The speed is 30 / 0.2 = 150, and with the target at x = 6 the push points toward -x, where
    // the border is near.
    type->knockbackResistance = 0.2f;  // a long shove toward the border wall
    Enemy* e = Spawn(type, Cell(3, 8));
    PlaceTarget(Cell(6, 8));
    StepSeconds(0.25f);
    e->OnDamage(1);
    Step(2);
    e->OnGameFreeze();
    // Longer than the one second the slide may last, so it runs out while the creature is frozen.
    StepSeconds(1.5f);
    engine::NavMeshHit hit;
    ASSERT_TRUE(engine::NavMesh::SamplePosition(e->transform()->position(), hit, 0.01f));
    // The freeze keeps the creature stunned and its movement off although the slide is over. The
    // unfreeze must release both at once, with no frame in between.
    EXPECT_TRUE(e->Stunned());
    EXPECT_FALSE(e->EnemyMovementScript()->IsActive());
    e->OnGameUnfreeze();
    EXPECT_FALSE(e->Stunned());
    EXPECT_TRUE(e->EnemyMovementScript()->IsActive());
}

TEST_F(EnemyHubTest, ACreatureSpawnedDuringTheFreezeStartsFrozenAndThawsToItsSpeed) {
    Attr* type = Type();
    type->animationSpeed = 1.5f;
    // Set before the spawn, and checked without a Step, so the creature must already be frozen
    // when Spawn returns.
    Enemy::GlobalEnemiesFrozen = true;
    Enemy* e = Spawn(type, Cell(6, 6));
    EXPECT_TRUE(e->TimeFrozen());
    EXPECT_FLOAT_EQ(e->EnemyAnimator()->speed, 0);
    e->OnGameUnfreeze();
    EXPECT_FALSE(e->TimeFrozen());
    EXPECT_FLOAT_EQ(e->EnemyAnimator()->speed, 1.5f);
}

TEST_F(EnemyHubTest, AWalkerStandingStillInAChaseKeepsItsWalkCycle) {
    Attr* type = Type();
    type->aggression = Attr::Aggression::Passive;
    Enemy* e = Spawn(type, Cell(6, 6));
    Step();
    EXPECT_FLOAT_EQ(e->EnemyAnimator()->GetFloat(Enemy::MoveMagnitude), 0);
    e->ForceAgro();
    // Movement is held, so the 0.1 expected below is a minimum given to a chasing walker and not a
    // measured speed. While idle the same value was 0.
    e->EnemyMovementScript()->Freeze(true);
    Step();
    EXPECT_FLOAT_EQ(e->EnemyAnimator()->GetFloat(Enemy::MoveMagnitude), 0.1f);
}

TEST_F(EnemyHubTest, FacingLeftFlipsTheCreatureUnlessItHasFourWays) {
    for (bool fourWay : {false, true}) {
        SCOPED_TRACE(fourWay);
        Attr* type = Type();
        type->enable4WayAnimation = fourWay;
        Enemy* e = Spawn(type, Cell(6, 6), -90);  // facing -x
        Step();
        // The flag and the mirrored scale must agree: a two-way type facing -x has both, a
        // four-way type has neither.
        EXPECT_EQ(e->FacingLeft(), !fourWay);
        EXPECT_EQ(e->transform()->localScale.x < 0, !fourWay);
        engine::Destroy(e->gameObject());
        Step();
    }
}

TEST_F(EnemyHubTest, EachCreatureFlashesItsOwnMaterialAndACutFlashStillRestoresIt) {
    Attr* type = Type();
    // Lets the hits below land a tenth of a second apart. The four of them take 4 of the 10
    // health, so the creature survives them all.
    type->invulnerabilityDuration = 0;
    Enemy* a = Spawn(type, Cell(6, 6));
    Enemy* b = Spawn(type, Cell(9, 9));
    StepSeconds(0.25f);
    EXPECT_NE(a->flashMaterial, b->flashMaterial);
    a->OnDamage(1);
    EXPECT_EQ(a->EnemyRenderer()->sharedMaterial, a->flashMaterial);
    EXPECT_EQ(b->EnemyRenderer()->sharedMaterial, b->enemyMaterial);
    // The tween is found by its flash material. Killing it must put the normal material back
    // immediately, since no frame runs before the check.
    engine::Tweens::Kill(a->flashMaterial.get());  // cut off mid-flash
    EXPECT_EQ(a->EnemyRenderer()->sharedMaterial, a->enemyMaterial);
    a->OnDamage(1);
    StepSeconds(0.1f);
    a->OnDamage(1);  // a hit during the flash flashes again
    EXPECT_EQ(a->EnemyRenderer()->sharedMaterial, a->flashMaterial);
    StepSeconds(0.5f);
    EXPECT_EQ(a->EnemyRenderer()->sharedMaterial, a->enemyMaterial);
    // A finished flash is played again by the next hit, and goes with its creature.
    a->OnDamage(1);
    EXPECT_EQ(a->EnemyRenderer()->sharedMaterial, a->flashMaterial);
    StepSeconds(0.5f);
    EXPECT_EQ(a->EnemyRenderer()->sharedMaterial, a->enemyMaterial);
    const void* flashKey = a->flashMaterial.get();  // a key only: never read
    engine::Destroy(a->gameObject());
    Step();
    // Kill returns how many tweens it ended, so 0 means that none was left running under the
    // destroyed creature's key.
    EXPECT_EQ(engine::Tweens::Kill(flashKey), 0);
}

TEST_F(EnemyHubTest, NoCreatureStandsWhereNoMeshReaches) {
    // The mesh goes before the spawn, so the creature finds no place to stand. The failure is
    // logged during the spawn, and the creature is gone after one frame.
    engine::NavMesh::RemoveAllData();
    engine::Handle<Enemy> e(Spawn(Type(), Cell(6, 6)));
    EXPECT_TRUE(log().Contains("no navigation mesh within 100 units"));
    Step();
    EXPECT_FALSE(e);
}

}  // namespace
