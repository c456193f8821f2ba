// A box bound to its cell as a box answers every query as it did loose: the
// cell keeps the box's height, where a wall's cell has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Common form for all query kinds, so that they can be compared in one loop. A query that yields
// only part of it leaves the rest at the defaults.
struct Answer {
    bool hit = false;
    float distance = 0;
    Vector3 point{};
    Collider* collider = nullptr;
};

// Holds the question as a function, because each one is asked twice: before and after binding.
struct Query {
    const char* name;
    std::function<Answer()> ask;
};

class CellBoxTest : public testing_support::TestWorld {
protected:
    static constexpr int kMask = 1 << Layers::Environment;
    BoxCollider* box = nullptr;
    GameObject* mover = nullptr;

    void SetUp() override {
        // The base set-up runs first, before the grid and the box are created.
        TestWorld::SetUp();
        StaticGridDesc desc;
        desc.width = desc.height = 5;
        Physics::SetStaticGrid(desc, std::vector<uint8_t>(25, 0));
        auto* go = GameObject::Create("Rock");
        go->layer = Layers::Environment;
        go->transform()->SetPosition({2, 0, 2});
        // The turned box still covers exactly the cell's square, so binding has to accept it.
        go->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0}));  // a quarter turn
        box = go->AddComponent<BoxCollider>();
    }

    // Marks the cell solid before handing it the box, and returns whether the box was accepted.
    bool Bind() {
        Physics::SetCellSolid(2, 2, true);
        return Physics::BindCellColliderAsBox(2, 2, box);
    }

    // Distance and point are zeroed on a miss, so leftover values in the hit cannot make two
    // misses differ.
    static Answer FromHit(bool hit, const RaycastHit& h) { return {hit, hit ? h.distance : 0, hit ? h.point : Vector3{}, h.collider}; }
    static Answer FromList(const std::vector<Collider*>& found) { return {!found.empty(), 0, {}, found.empty() ? nullptr : found[0]}; }

    // Each query sits where a wall's unlimited column and the box differ.
    std::vector<Query> Queries() {
        // Origin and direction are captured by value, since the returned function runs long after
        // this call ends.
        auto ray = [](Vector3 o, Vector3 d) {
            return [o, d] {
                RaycastHit h;
                bool hit = Physics::Raycast(o, d, h, 10, kMask);
                return FromHit(hit, h);
            };
        };
        // The box spans -0.5 to 0.5 in height and starts at x = 1.5. The sphere at x = 0.4 is 1.1
        // away sideways and 0.6 above, about 1.253 and just over its radius of 1.25; at x = 0.5 it
        // is about 1.17 and touches. The capsule beams pass 0.6 above the top, between their radii
        // of 0.55 and 0.65.
        return {
            {"ray at the box's height", ray({0, 0, 2}, {1, 0, 0})},
            {"ray over its top", ray({0, 1.1f, 2}, {1, 0, 0})},
            {"ray down onto its top", ray({2.2f, 3, 1.9f}, {0, -1, 0})},
            {"ray from below it", ray({2, -3, 2}, {0, 1, 0})},
            {"sphere cast under it",
             [] {
                 RaycastHit h;
                 bool hit = Physics::SphereCast({0, -0.8f, 2}, 0.25f, {1, 0, 0}, h, 10, kMask);
                 return FromHit(hit, h);
             }},
            {"sphere cast grazing its top",
             [] {
                 RaycastHit h;
                 bool hit = Physics::SphereCast({0, 0.6f, 2}, 0.25f, {1, 0, 0}, h, 10, kMask);
                 return FromHit(hit, h);
             }},
            // The sword's reach from the player's height: in reach sideways, out of it above.
            {"sphere from above, out of reach", [] { return FromList(Physics::OverlapSphere({0.4f, 1.1f, 2}, 1.25f, kMask)); }},
            {"sphere from above, in reach", [] { return FromList(Physics::OverlapSphere({0.5f, 1.1f, 2}, 1.25f, kMask)); }},
            {"capsule beam over it", [] { return FromList(Physics::OverlapCapsule({0, 1.1f, 2}, {4, 1.1f, 2}, 0.55f, kMask)); }},
            {"capsule beam through it", [] { return FromList(Physics::OverlapCapsule({0, 1.1f, 2}, {4, 1.1f, 2}, 0.65f, kMask)); }},
            {"check box beside it", [] { return Answer{Physics::CheckBox({2, 0, 3.2f}, {0.5f, 0.5f, 0.25f}, {}, kMask)}; }},
            {"closest point from above", [this] { return Answer{true, 0, Physics::ClosestPoint({2.3f, 4, 2.1f}, box), box}; }},
        };
    }
};

TEST_F(CellBoxTest, ABoundBoxAnswersEveryQueryAsItDidLoose) {
    // Brings the queries up to date with the position and turn given in SetUp.
    Physics::SyncTransforms();
    std::vector<Answer> loose;
    const std::vector<Query> queries = Queries();
    // These answers are the reference, so they must be gathered before Bind.
    for (const Query& q : queries) loose.push_back(q.ask());
    ASSERT_TRUE(Bind());
    EXPECT_TRUE(box->IsBoundToCell());
    for (size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(queries[i].name);
        const Answer bound = queries[i].ask();
        EXPECT_EQ(bound.hit, loose[i].hit);
        EXPECT_NEAR(bound.distance, loose[i].distance, 1e-4f);
        EXPECT_NEAR((bound.point - loose[i].point).magnitude(), 0, 1e-4f);
        EXPECT_EQ(bound.collider, loose[i].collider);
    }
    // A few of them must tell the height apart, or the table proves nothing.
    EXPECT_FALSE(loose[1].hit);
    EXPECT_TRUE(loose[2].hit);
    // The indexes follow the order in Queries(), so a query inserted ahead of these shifts them.
    EXPECT_FALSE(loose[6].hit);
    EXPECT_TRUE(loose[7].hit);
}

TEST_F(CellBoxTest, AControllerSlidesAlongTheBoundBoxAndPassesOverIt) {
    // Moves a fresh walker 3 units along x from height y and returns how far it got. At 1.1 its
    // lower end is at 0.1, below the box's top at 0.5; at 1.7 it is at 0.7 and clears it.
    auto run = [this](float y) {
        auto* go = GameObject::Create("Walker");
        go->transform()->SetPosition({0, y, 2});
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.3f;
        cc->height = 2;
        cc->Move({3, 0, 0});
        const float x = go->transform()->position().x;
        Destroy(go);
        // Lets the destruction take effect, so this walker is not in the way of the next run.
        Step();
        return x;
    };
    const float blockedLoose = run(1.1f), overLoose = run(1.7f);
    ASSERT_TRUE(Bind());
    EXPECT_NEAR(run(1.1f), blockedLoose, 1e-3f);
    EXPECT_NEAR(run(1.7f), overLoose, 1e-3f);
    // 1.5 is the box's near face, so the lower walker was really stopped and the comparison means
    // something.
    EXPECT_LT(blockedLoose, 1.5f);
    EXPECT_NEAR(overLoose, 3, 1e-3f);
}

TEST_F(CellBoxTest, OnlyABoxOnExactlyTheCellsSquareIsBound) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"smaller than the cell", [this] { box->size = {0.9f, 1, 0.9f}; }},
        {"turned by an eighth", [this] { box->transform()->SetRotation(Quaternion::Euler(0, 45, 0)); }},
        {"off the cell", [this] { box->transform()->SetPosition({2.3f, 0, 2}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case alters the same box, so size, position and turn are restored first; otherwise
        // a refusal could come from the case before.
        box->size = {1, 1, 1};
        box->transform()->SetPosition({2, 0, 2});
        box->transform()->SetRotation({});
        c.change();
        EXPECT_FALSE(Physics::BindCellColliderAsBox(2, 2, box));
        EXPECT_FALSE(box->IsBoundToCell());
        // A refused binding must leave nothing behind in the cell.
        EXPECT_EQ(Physics::CellCollider(2, 2), nullptr);
    }
    // A sphere is refused even when centred on the cell, as only a box can fill its square.
    auto* ball = GameObject::Create("Ball")->AddComponent<SphereCollider>();
    ball->transform()->SetPosition({2, 0, 2});
    EXPECT_FALSE(Physics::BindCellColliderAsBox(2, 2, ball));
}

TEST_F(CellBoxTest, AnUnboundBoxIsLooseAgainAndItsCellAnswersNothing) {
    ASSERT_TRUE(Bind());
    // The box is released first and the cell opened after, the reverse of Bind.
    Physics::UnbindCollider(box);
    Physics::SetCellSolid(2, 2, false);
    EXPECT_FALSE(box->IsBoundToCell());
    EXPECT_EQ(Physics::CellCollider(2, 2), nullptr);
    RaycastHit h;
    ASSERT_TRUE(Physics::Raycast({0, 0, 2}, {1, 0, 0}, h, 10));
    EXPECT_EQ(h.collider, box);
    // The ray now meets the box itself and not the cell, though it is in the same place.
    EXPECT_FALSE(h.isCell);
    // Once loose, the box follows its transform again. Moving it two cells away must leave the old
    // spot empty, which shows that the cell kept no copy.
    box->transform()->SetPosition({2, 0, 4});
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 2}, {1, 0, 0}, 10));
}

}  // namespace
