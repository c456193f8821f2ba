/*
 * Places single bugs and scripts their behaviour through queued random draws, then checks where
 * they sit, when they flee, when they can be hit and what a kill sets off. The draws are consumed
 * in the order the bug asks for them, so each test queues its numbers before Place or before the
 * phase that uses them. A draw added to or moved within the bug's code shifts the meaning of all
 * the numbers after it.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Enemy/BugAttributesScriptableObject.h"
#include "game/Enemy/Bugs.h"
#include "game/Events/IntEvent.h"
#include "game/Events/IntGameEventListener.h"
#include "game/Variables/Vector3Variable.h"

using namespace creature_test;
using game::BugAttributesScriptableObject;
using game::Bugs;
using States = game::Bugs::BugStates;

namespace {

class BugsTest : public CreatureFixture {
protected:
    game::Vector3Variable player;
    BugAttributesScriptableObject kind;
    game::IntVariable totalBugs;

    // Parks the player far from the cell the bugs use, so nothing is scared until a test moves the
    // player closer.
    BugsTest() { player.value = {50, 0, 50}; }

    // Init comes last because it sets the bug up from its kind and already uses queued draws: the
    // height is in place when this returns. Passing no kind uses the fixture's own, which a test
    // may change beforehand.
    Bugs* Place(Vector3 at, bool front = true, BugAttributesScriptableObject* k = nullptr) {
        engine::GameObject* go = world().Instantiate(game::CreatureTemplates::Bug(), at, {});
        auto* bug = go->GetComponent<Bugs>();
        bug->playerPosition = &player;
        bug->totalBugCount = &totalBugs;
        bug->Init(k ? k : &kind, front);
        return bug;
    }
    float Height(Bugs* b) const { return b->transform()->position().y; }
};

TEST_F(BugsTest, APlacedBugSitsInItsBandAndAMoveBouncesBackIntoIt) {
    struct Case {
        float startHeight;
        float length;
        bool up;
        float end;
    };
    kind.waitDuration = {0.05f, 100};
    // Draws: idle wait, height, glow; the move's length and direction; a long
    // idle after it.
    for (Case c : {Case{0.5f, 0.5f, false, 0.9f}, Case{1.5f, 0.3f, true, 1.3f}, Case{1.0f, 0.3f, true, 1.3f}}) {
        SCOPED_TRACE(c.startHeight);
        random().PushFloats({0, c.startHeight, 0.99f, c.length, c.up ? 0.9f : 0.1f, 1});
        Bugs* bug = Place(Cell(6, 6));
        EXPECT_FLOAT_EQ(Height(bug), c.startHeight);
        Step(5);
        EXPECT_EQ(bug->BugState(), States::Moving);
        StepSeconds(8);
        EXPECT_NEAR(Height(bug), c.end, 0.1f);
        engine::Destroy(bug->gameObject());
        // Lets the destruction take place before the next case puts a bug in the same cell.
        Step();
    }
}

// The limit itself counts as close: 2.1 leaves the bug idle and 2.0 scares it. At height 1.6 the
// straight distance would be about 2.56, so measuring with the height included would fail here.
TEST_F(BugsTest, ThePlayerScaresItFromTwoUnitsOnTheFloorPlane) {
    random().PushFloats({1000, 1.6f, 0.99f});  // a long idle, high on the wall
    Bugs* bug = Place(Cell(6, 6));
    Vector3 p = bug->transform()->position();
    player.value = {p.x + 2.1f, 0, p.z};
    Step();
    EXPECT_EQ(bug->BugState(), States::Idle);
    player.value = {p.x + 2.0f, 0, p.z};  // 2 away on the floor, further through the height
    Step();
    EXPECT_EQ(bug->BugState(), States::Scared);
    EXPECT_TRUE(bug->CanBeDamaged());  // a fleeing bug can be hit
    StepSeconds(1);
    EXPECT_FALSE(bug->CanBeDamaged());  // hiding
    player.value = {50, 0, 50};
    // Queued only now, since the draws for hiding and for the next idle are taken after the scare.
    random().PushFloats({3, 1000});  // hidden for 3 s, then a long idle at home
    StepSeconds(12);
    EXPECT_EQ(bug->BugState(), States::Idle);
    EXPECT_TRUE(bug->CanBeDamaged());
    EXPECT_NEAR(Height(bug), 1.6f, 0.11f);
    EXPECT_FLOAT_EQ(bug->spriteRenderer->color.a, 1);
}

TEST_F(BugsTest, AReScareOnTheWayBackExposesItAndFadesFromWhereTheAlphaIs) {
    // No waiting while hidden, so the bug sets off for home as soon as the player is gone and the
    // time of its fade-in can be predicted.
    kind.scareWait = {0, 0};
    random().PushFloats({1000, 0.5f, 0.99f});
    Bugs* bug = Place(Cell(6, 6));
    Vector3 p = bug->transform()->position();
    player.value = {p.x, 0, p.z};
    StepSeconds(2);
    ASSERT_FALSE(bug->CanBeDamaged());
    player.value = {50, 0, 50};
    // On the way back, past the fade-in's start.
    StepSeconds(2.3f);
    float alpha = bug->spriteRenderer->color.a;
    // The scare has to hit a half-faded bug. If speeds or fade times change, these two stop the
    // test instead of letting it pass without covering that case.
    ASSERT_GT(alpha, 0);
    ASSERT_LT(alpha, 1);
    player.value = {p.x, 0, p.z};
    Step();
    EXPECT_EQ(bug->BugState(), States::Scared);
    EXPECT_TRUE(bug->CanBeDamaged());
    StepSeconds(3);
    EXPECT_NEAR(bug->spriteRenderer->color.a, 0, 1e-4f);  // no half-visible bug
}

TEST_F(BugsTest, AFlyingBugNeverMovesUnlessScared) {
    kind.bugType = BugAttributesScriptableObject::BugTypes::Fly;
    // A first draw of 0 gives the shortest idle, so ten seconds would be ample for a crawling bug
    // to move. The position is compared exactly because not even a drift is allowed.
    random().PushFloats({0, 1.0f, 0.99f});
    Bugs* bug = Place(Cell(6, 6));
    Vector3 start = bug->transform()->position();
    StepSeconds(10);
    EXPECT_EQ(bug->BugState(), States::Idle);
    EXPECT_EQ(bug->transform()->position(), start);
}

// The first blow kills. The second lands on a bug already dead and must change nothing: the heat
// values are summed, so a repeated raise would give 6 and not 3.
TEST_F(BugsTest, AKilledBugHeatsCountsAndDiesOnce) {
    game::IntEvent heat;
    int heatRaised = 0;
    world().Instantiate(engine::Template{"Heat", [&](engine::GameObject& g) {
        auto* l = g.AddComponent<game::IntGameEventListener>();
        l->Event = &heat;
        l->Response = [&](int v) { heatRaised += v; };
    }});
    auto* normal = Own<CountingLoot>();
    random().PushFloats({1000, 1.0f, 0.99f});
    Bugs* bug = Place(Cell(6, 6));
    bug->generateHeatEvent = &heat;
    bug->normalLootTable = normal;
    bug->OnDamage(1);
    bug->OnDamage(1);
    EXPECT_EQ(heatRaised, 3);
    EXPECT_EQ(totalBugs.Value(), 1);
    EXPECT_EQ(normal->rolls, 1);
}

TEST_F(BugsTest, AGlowingBugDropsRicherLootAndNeverReturnsOnceFled) {
    auto* glowLoot = Own<CountingLoot>();
    // The third draw decides the glow. 0.01 lies below 0.025, while the 0.99 used in the other
    // tests keeps their bugs ordinary.
    random().PushFloats({1000, 1.0f, 0.01f});  // under the 2.5 % chance
    Bugs* bug = Place(Cell(6, 6));
    ASSERT_TRUE(bug->Glow());
    bug->glowLootTable = glowLoot;
    EXPECT_EQ(bug->LootTable(), glowLoot);
    // The handle turns false when the bug is destroyed, where the plain pointer could no longer be
    // used to ask.
    engine::Handle<Bugs> h(bug);
    Vector3 p = bug->transform()->position();
    player.value = {p.x, 0, p.z};
    StepSeconds(2);
    EXPECT_FALSE(h);
}

TEST_F(BugsTest, AFreezeHoldsAMovingBugAndItsAnimationResumesAtItsSpeed) {
    kind.waitDuration = {0.05f, 0.05f};
    random().PushFloats({0, 1.0f, 0.99f, 0.5f, 0.9f});
    Bugs* bug = Place(Cell(6, 6));
    Step(5);
    ASSERT_EQ(bug->BugState(), States::Moving);
    float speed = bug->animator->speed;
    // A moving bug must have a speed above zero, or the comparison after the unfreeze could not
    // tell a resumed animation from a stopped one.
    EXPECT_GT(speed, 0);
    bug->OnGameFreeze();
    bug->OnGameFreeze();  // a second freeze must not take 0 as the speed to resume
    float h = Height(bug);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Height(bug), h);
    EXPECT_FLOAT_EQ(bug->animator->speed, 0);
    bug->OnGameUnfreeze();
    EXPECT_FLOAT_EQ(bug->animator->speed, speed);
}

}  // namespace
