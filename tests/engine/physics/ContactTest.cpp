/*
 * Runs small scenes through the engine's frame loop and checks who gets told about contacts, how a
 * character controller moves against grid walls, and how rigidbodies behave. The trigger tests
 * place spheres with Make, advance time with Step, and read the text lines that Recorder
 * components append to one log in the fixture. The controller tests lay out a cave of solid cells
 * with Cave, move a player or a body through it, and compare the final position with the wall
 * faces. World, Time, the static grid and the layer rules are reached through static calls, so
 * several tests reset or restore them between phases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    // Builds one line such as "Shot.Enter(Target)@12": owner, event, other object, fixed step
    // count. The log pointer has to be set before the first contact, as it starts out null and is
    // used without a check.
    void Note(const char* what, Collider* other) {
        log->push_back(gameObject()->name + "." + what + "(" + other->gameObject()->name + ")@" +
                       std::to_string(World::Get().FixedStepCount()));
    }
    void OnTriggerEnter(Collider* o) override { Note("Enter", o); }
    void OnTriggerStay(Collider* o) override { Note("Stay", o); }
    void OnTriggerExit(Collider* o) override { Note("Exit", o); }
};

class TriggerTest : public testing_support::TestWorld {
protected:
    std::vector<std::string> log;

    // Every sphere has radius 0.5, so two of them touch once their centres are less than 1 apart.
    // A collider made without a body counts as static; the kinematic flag is what makes it a
    // mover.
    GameObject* Make(const char* name, Vector3 at, bool trigger, bool kinematicBody) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = 0.5f;
        s->isTrigger = trigger;
        if (kinematicBody) go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<Recorder>()->log = &log;
        return go;
    }
};

TEST_F(TriggerTest, EnterStayExitComeInOrderAtFixedSteps) {
    // Created before Target, so it is the older object and its Enter is expected to be the first
    // line of the log.
    auto* shot = Make("Shot", {-3, 0, 0}, true, true);
    Make("Target", {0, 0, 0}, false, false);
    // 1/64 s frames against 0.02 s steps: some frames run no step at all.
    for (int frame = 0; frame < 70; ++frame) {
        // Covers x from -3 to 3.9. The spheres overlap for |x| < 1, which is frames 21 to 39, or
        // about 0.3 s. That spans well over three fixed steps, enough for an Enter, at least one
        // Stay and an Exit.
        shot->transform()->SetPosition({-3 + 0.1f * static_cast<float>(frame), 0, 0});
        Step();
    }
    ASSERT_FALSE(log.empty());
    // Per side: one Enter, then only Stays, then one Exit, each at a distinct step.
    for (std::string side : {"Shot", "Target"}) {
        std::vector<std::string> mine;
        // Cuts the event name out of each line of this side. In "Shot.Enter(Target)@12" the side
        // has 4 letters and the bracket is at index 10, so 10 - 4 - 1 = 5 letters are taken from
        // index 5: "Enter".
        for (auto& l : log)
            if (l.rfind(side + ".", 0) == 0) mine.push_back(l.substr(side.size() + 1, l.find('(') - side.size() - 1));
        ASSERT_GE(mine.size(), 3u) << side;
        EXPECT_EQ(mine.front(), "Enter");
        EXPECT_EQ(mine.back(), "Exit");
        for (size_t i = 1; i + 1 < mine.size(); ++i) EXPECT_EQ(mine[i], "Stay");
    }
    EXPECT_EQ(log.front().find("Shot.Enter(Target)"), 0u) << log.front();
}

TEST_F(TriggerTest, NoContactsWhileTimeScaleIsZero) {
    Make("Shot", {0, 0, 0}, true, true);
    Make("Target", {0.5f, 0, 0}, false, false);
    // The spheres already overlap, 0.5 apart, so an empty log can only mean that no contact step
    // ran. The scale is put back to 1 afterwards, and two frames of 1/64 s then add up to more
    // than one 0.02 s step.
    Time::timeScale = 0;
    Step(20);
    EXPECT_TRUE(log.empty());
    Time::timeScale = 1;
    Step(2);
    EXPECT_FALSE(log.empty());
}

TEST_F(TriggerTest, StaticPairsAndFilteredLayersMakeNoContact) {
    // A loose trigger needs no body to meet a static collider...
    Make("Plate", {0, 0, 0}, true, false);
    Make("Rock", {0.2f, 0, 0}, false, false);
    Step(4);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().substr(0, 18), "Plate.Enter(Rock)@");
    // ...but a broken wall (a trigger bound to its cell) meets only movers.
    World::Reset();
    // Cleared after the reset, so that lines from the Plate and Rock half cannot be taken for
    // contacts of the wall.
    log.clear();
    StaticGridDesc d;
    d.width = d.height = 4;
    Physics::SetStaticGrid(d, std::vector<uint8_t>(16, 1));
    auto* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({1, 0, 1});
    wall->AddComponent<Recorder>()->log = &log;
    auto* wallCol = wall->AddComponent<BoxCollider>();
    wallCol->isTrigger = true;
    Physics::BindCellCollider(1, 1, wallCol);
    // Rock at x = 1.2 lies inside the wall's cell, which spans 0.5 to 1.5. The overlap is real,
    // and what prevents the contact is that neither side has a body.
    Make("Rock", {1.2f, 0, 1}, false, false);
    Step(4);
    EXPECT_TRUE(log.empty());
    Physics::ClearStaticGrid();

    struct Case {
        const char* what;
        bool ignorePair, include, exclude;
        bool expectContact;
    };
    const Case cases[] = {
        {"plain", false, false, false, true},
        {"pair ignored", true, false, false, false},
        {"excluded", false, false, true, false},
        {"include beats the switch", true, true, false, true},
    };
    for (const Case& c : cases) {
        World::Reset();
        // The ignored layer pairs are shared state. Without this reset the "pair ignored" case
        // would leak into the "excluded" one after it, which would then pass for the wrong reason.
        LayerCollision::Reset();
        log.clear();
        auto* shot = Make("Shot", {5, 0, 0}, true, true);
        shot->layer = Layers::Projectile;
        auto* enemy = Make("Enemy", {5.5f, 0, 0}, false, false);
        enemy->layer = Layers::Enemy;
        auto* col = shot->GetComponent<Collider>();
        if (c.ignorePair) Physics::IgnoreLayerCollision(Layers::Projectile, Layers::Enemy);
        // The collider's own include mask is set on one side only, and that is enough to bring
        // back a pair that the layer table switches off.
        if (c.include) col->includeLayers = LayerMask().With(Layers::Enemy);
        if (c.exclude) col->excludeLayers = LayerMask().With(Layers::Enemy);
        Step(3);
        EXPECT_EQ(!log.empty(), c.expectContact) << c.what;
    }
}

TEST_F(TriggerTest, KinematicTriggerMeetsBoundWallAndDisableSendsExit) {
    StaticGridDesc d;
    d.width = d.height = 4;
    std::vector<uint8_t> solid(16, 0);
    solid[2] = 1;  // cell (2, 0) at world (2, 0, 0)
    Physics::SetStaticGrid(d, solid);
    auto* wall = GameObject::Create("Wall");
    wall->layer = Layers::Walls;
    wall->transform()->SetPosition({2, 0, 0});
    wall->AddComponent<Recorder>()->log = &log;
    // The cell's near face is at x = 1.5 and the shot at 1.2 reaches 1.7, so they overlap by 0.2
    // from the first step.
    Physics::BindCellCollider(2, 0, wall->AddComponent<BoxCollider>());
    auto* shot = Make("Shot", {1.2f, 0, 0}, true, true);
    Step(2);
    // Both sides hear it; the older object of the pair first.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 17), "Wall.Enter(Shot)@");
    EXPECT_EQ(log[1].substr(0, 17), "Shot.Enter(Wall)@");
    log.clear();
    // Nothing moves here. The Exit has to come from the collider going away, and both sides must
    // still be told, once each and in the same order as for Enter.
    shot->GetComponent<Collider>()->SetEnabled(false);
    Step(2);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 16), "Wall.Exit(Shot)@");
    EXPECT_EQ(log[1].substr(0, 16), "Shot.Exit(Wall)@");
}

// The body a collider belongs to is kept between hierarchy changes: every
// change below must be seen by the next question.
TEST_F(TriggerTest, TheAttachedBodyFollowsEveryHierarchyChange) {
    auto* holder = GameObject::Create("holder");
    auto* other = GameObject::Create("other");
    auto* shot = GameObject::Create("shot", holder->transform());
    auto* col = shot->AddComponent<SphereCollider>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    Rigidbody* held = holder->AddComponent<Rigidbody>();
    // Filled in by the fourth change. The lambdas capture it by reference, so the expected value
    // is read after the change has been applied.
    Rigidbody* own = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<Rigidbody*()> expected;
    };
    // The rows build on each other and must stay in this order. The first applies nothing, because
    // the body was added above, after a query had already answered null. Destroying the object's
    // own body is checked with no Step in between, while the parent's body gets one.
    const std::vector<Change> changes = {
        {"a parent body is added", [] {}, [&] { return held; }},
        {"the object moves to a parent without one", [&] { shot->transform()->SetParent(other->transform()); }, [] { return nullptr; }},
        {"it moves back", [&] { shot->transform()->SetParent(holder->transform()); }, [&] { return held; }},
        {"it gets its own body", [&] { own = shot->AddComponent<Rigidbody>(); }, [&] { return own; }},
        {"its own body is destroyed", [&] { Destroy(own); }, [&] { return held; }},
        {"the parent body is destroyed", [&] { Destroy(held); Step(); }, [] { return nullptr; }},
    };
    for (const auto& c : changes) {
        c.apply();
        EXPECT_EQ(col->attachedRigidbody(), c.expected()) << c.what;
    }
}

struct HitRecorder : Behaviour {
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
};

struct CollisionCounter : Behaviour {
    int count = 0;
    void OnCollisionEnter(const Collision&) override { ++count; }
};

class ControllerTest : public testing_support::TestWorld {
protected:
    int w = 0, h = 0;
    std::vector<uint8_t> solid;
    // Takes the cells by value, so callers keep their own vector. The copy kept here is what
    // Clearance measures against, independently of the physics code under test.
    void Cave(int width, int height, std::vector<uint8_t> cells) {
        w = width;
        h = height;
        solid = std::move(cells);
        StaticGridDesc d;
        d.width = w;
        d.height = h;
        Physics::SetStaticGrid(d, solid);
    }
    // Distance from the controller's centre (x-z) to the nearest solid cell.
    float Clearance(Vector3 p) const {
        float best = 1e9f;
        for (int i = 0; i < w * h; ++i) {
            if (!solid[static_cast<size_t>(i)]) continue;
            geom::Column c{static_cast<float>(i % w) - 0.5f, static_cast<float>(i / w) - 0.5f,
                           static_cast<float>(i % w) + 0.5f, static_cast<float>(i / w) + 0.5f};
            best = std::min(best, std::sqrt(geom::SqrDistColumn(c, p.x, p.z)));
        }
        return best;
    }
};

TEST_F(ControllerTest, FastMovesNeverEndInsideAWall) {
    // A fixed seed makes each run repeat the same caves and moves, so a failing round and frame
    // can be found again.
    std::mt19937 rng(5);
    for (int round = 0; round < 6; ++round) {
        std::vector<uint8_t> cells(30 * 30, 0);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                cells[static_cast<size_t>(x + y * 30)] =
                    (x == 0 || y == 0 || x == 29 || y == 29 || (rng() % 100 < 18 && (x != 15 || y != 15))) ? 1 : 0;
        Cave(30, 30, cells);
        auto* go = GameObject::Create("Player");
        go->transform()->SetPosition({15, 1.1f, 15});
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.3f;
        Vector3 dir{1, 0, 0};
        for (int frame = 0; frame < 300; ++frame) {
            if (frame % 20 == 0) {
                float a = static_cast<float>(rng() % 360) * Mathf::Deg2Rad;
                dir = {std::cos(a), 0, std::sin(a)};
            }
            float speed = 10 + static_cast<float>(rng() % 21);  // up to 30 units/s
            // One call moves between 1/3 and 1 unit. At top speed that is a whole cell, more than
            // three times the radius, so a move that tested only its end point could jump past a
            // wall.
            cc->Move(dir * speed * (1.0f / 30.0f));
            Vector3 p = go->transform()->position();
            ASSERT_GE(Clearance(p), cc->radius - 1e-3f) << "round " << round << " frame " << frame;
        }
        // The old player has to be gone before the next round replaces the cave and creates
        // another one at the same spot.
        World::Get().Destroy(go);
        Step();
    }
}

TEST_F(ControllerTest, SlidesAlongAWallAndReportsTheBoundCollider) {
    std::vector<uint8_t> cells(10 * 10, 0);
    for (int x = 0; x < 10; ++x) cells[static_cast<size_t>(x + 6 * 10)] = 1;  // a wall row at z = 6
    Cave(10, 10, cells);
    auto* wallGo = GameObject::Create("Wall");
    auto* wallCol = wallGo->AddComponent<BoxCollider>();
    // Only this cell of the row has a collider. The player first meets the wall face at about x =
    // 3.1, inside the cell's range of 2.5 to 3.5, so one of its hits must name that collider.
    Physics::BindCellCollider(3, 6, wallCol);
    auto* go = GameObject::Create("Player");
    go->transform()->SetPosition({2, 1.1f, 4});
    auto* cc = go->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    auto* rec = go->AddComponent<HitRecorder>();
    // Into the wall at 45 degrees, 30 units/s.
    for (int i = 0; i < 6; ++i) cc->Move(Vector3{1, 0, 1}.normalized() * 1.0f);
    Vector3 p = go->transform()->position();
    EXPECT_NEAR(p.z, 5.5f - 0.4f, 0.01f);  // resting against the wall's face
    EXPECT_GT(p.x, 5.5f);                  // and it kept moving along it
    ASSERT_FALSE(rec->hits.empty());
    bool sawWall = false;
    for (auto& hit : rec->hits) sawWall |= hit.collider == wallCol;
    EXPECT_TRUE(sawWall);
    EXPECT_EQ(rec->hits.front().normal, (Vector3{0, 0, -1}));

    // Ghost: the player walks through once its layer pair is ignored.
    go->layer = Layers::Player;
    Physics::IgnoreLayerCollision(Layers::Player, Layers::Walls);
    // By now the player stands before cells with no collider, which answer on the Walls layer.
    // From z = 5.1 a free move of 2 ends at 7.1, beyond the far face at 6.5.
    cc->Move({0, 0, 2});
    EXPECT_GT(go->transform()->position().z, 6.5f);
}

TEST_F(ControllerTest, DisabledControllerIgnoresMoveButTakesPositions) {
    Cave(4, 4, std::vector<uint8_t>(16, 0));
    auto* go = GameObject::Create("Player");
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetEnabled(false);
    cc->Move({1, 0, 0});
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 0, 0}));
    // Set while the controller is off. Enabling it must take over this position and not bring back
    // an older one, which the move to x = 2.5 confirms.
    go->transform()->SetPosition({2, 1.1f, 2});
    cc->SetEnabled(true);
    EXPECT_EQ(go->transform()->position(), (Vector3{2, 1.1f, 2}));
    cc->Move({0.5f, 0, 0});
    EXPECT_NEAR(go->transform()->position().x, 2.5f, 1e-5f);
}

TEST_F(ControllerTest, DynamicBodyIsDampedAndStopsAtWalls) {
    std::vector<uint8_t> cells(10 * 10, 0);
    for (int z = 0; z < 10; ++z) cells[static_cast<size_t>(7 + z * 10)] = 1;  // wall column at x = 7
    Cave(10, 10, cells);
    auto* go = GameObject::Create("Enemy");
    go->transform()->SetPosition({3, 0.5f, 5});
    go->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* rb = go->AddComponent<Rigidbody>();
    auto* hits = go->AddComponent<CollisionCounter>();
    rb->linearDamping = 0.05f;
    // VelocityChange ignores mass and shows in the velocity at once, before any step. The centre
    // may travel 3.2 units in x until the sphere touches the face at 6.5, which takes about 0.1 s
    // of the second simulated below.
    rb->AddForce({30, 0, 10}, ForceMode::VelocityChange);
    EXPECT_EQ(rb->velocity, (Vector3{30, 0, 10}));
    StepSeconds(1);
    Vector3 p = go->transform()->position();
    EXPECT_LE(p.x, 6.5f - 0.3f + 1e-3f);  // never through the wall
    EXPECT_GT(p.z, 6);                   // slid along it
    EXPECT_NEAR(rb->velocity.x, 0, 1e-3f);
    EXPECT_LT(rb->velocity.z, 10);       // damped

    // Pressed against the wall for the whole second: one collision report.
    EXPECT_EQ(hits->count, 1);

    // Kinematic bodies ignore forces and are not moved by the step.
    rb->isKinematic = true;
    // Cleared first, so that a velocity of zero after AddForce proves the force was ignored.
    rb->velocity = {};
    rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    Vector3 before = go->transform()->position();
    Step(5);
    EXPECT_EQ(go->transform()->position(), before);
    EXPECT_EQ(rb->velocity, (Vector3{}));
}

}  // namespace
