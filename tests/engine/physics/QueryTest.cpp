/*
 * Checks the physics queries in two ways. RandomScene builds seeded caves full of mixed shapes,
 * and BruteRay and BruteOverlap work out each answer by visiting every cell and collider through
 * ForAll; rays, sphere casts and overlaps must then agree with them. SmallCaveTest uses a single
 * solid cell, where distances, normals and layers can be worked out by hand, and also checks when
 * changes to colliders become visible to queries. A last test covers the layer names and masks.
 * Scenes are built through the static World and Physics calls, so a RandomScene must be finished
 * with before the next one is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A random cave with walls (some bound to wall objects on varied layers) and
// loose shapes of every kind, and a brute-force answer over all of them.
class RandomScene {
public:
    // Feeds both the scene and the queries the tests draw from it. An extra draw anywhere shifts
    // everything after it, so adding one changes what each seed covers.
    std::mt19937 rng;
    int w = 0, h = 0;
    StaticGridDesc desc;
    std::vector<uint8_t> solid;
    // Disabled shapes are listed too; ForAll has to leave them out.
    std::vector<Collider*> all;          // every collider, bound or not
    // Null for open cells and for solid cells that have no wall object.
    std::vector<Collider*> cellOwner;    // per cell

    explicit RandomScene(uint32_t seed) : rng(seed) {
        World::Reset();  // each seed starts from an empty world
        w = 8 + static_cast<int>(rng() % 20);
        h = 8 + static_cast<int>(rng() % 20);
        desc.width = w;
        desc.height = h;
        // A fractional offset catches code that takes the grid to start at the origin or cells to
        // sit on whole coordinates.
        desc.cellZero = {Uniform(-10, 0), 0, Uniform(-10, 0)};
        solid.assign(static_cast<size_t>(w * h), 0);
        for (auto& s : solid) s = Uniform(0, 1) < 0.3f ? 1 : 0;
        Physics::SetStaticGrid(desc, solid);
        cellOwner.assign(solid.size(), nullptr);
        const int layers[] = {Layers::Walls, Layers::Destructible, Layers::Environment};
        for (int i = 0; i < w * h; ++i) {
            // Half of the solid cells stay bare, so queries meet walls with and without a
            // collider. The second draw happens for solid cells only.
            if (!solid[static_cast<size_t>(i)] || Uniform(0, 1) < 0.5f) continue;
            auto* go = GameObject::Create("Wall");
            go->layer = layers[rng() % 3];
            go->transform()->SetPosition(Physics::CellCenter(i % w, i / w));
            auto* box = go->AddComponent<BoxCollider>();
            box->isTrigger = Uniform(0, 1) < 0.15f;
            Physics::BindCellCollider(i % w, i / w, box);
            cellOwner[static_cast<size_t>(i)] = box;
            all.push_back(box);
        }
        int shapes = 10 + static_cast<int>(rng() % 30);
        for (int i = 0; i < shapes; ++i) {
            auto* go = GameObject::Create("Shape");
            // Layers 0 to 11, the same range as the 12 bits RandomMask can set.
            go->layer = static_cast<int>(rng() % 12);
            go->transform()->SetPosition(RandomPoint());
            go->transform()->SetRotation(Quaternion::Euler(Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)));
            Collider* c = nullptr;
            switch (rng() % 3) {
                case 0: {
                    auto* b = go->AddComponent<BoxCollider>();
                    b->size = {Uniform(0.2f, 3), Uniform(0.2f, 3), Uniform(0.2f, 3)};
                    c = b;
                    break;
                }
                case 1: {
                    auto* s = go->AddComponent<SphereCollider>();
                    s->radius = Uniform(0.1f, 1.5f);
                    c = s;
                    break;
                }
                default: {
                    auto* k = go->AddComponent<CapsuleCollider>();
                    k->radius = Uniform(0.1f, 1);
                    // The height can be less than twice the radius, for instance 0.2 with radius
                    // 1, so capsules with no straight part are covered as well.
                    k->height = Uniform(0.2f, 4);
                    k->direction = static_cast<int>(rng() % 3);
                    c = k;
                    break;
                }
            }
            // Together with the rotation above, an off-centre shape shows whether the local centre
            // is turned along with the object.
            c->center = {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f)};
            c->isTrigger = Uniform(0, 1) < 0.2f;
            if (Uniform(0, 1) < 0.1f) c->SetEnabled(false);
            all.push_back(c);
        }
        // Queries follow without a frame in between, so the new transforms are pushed to the
        // physics side here. The brute-force answers need no such step, as they compute each shape
        // afresh.
        Physics::SyncTransforms();
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // Reaches 1.5 units past the outer cell faces on every side, so queries also start outside the
    // grid and look in.
    Vector3 RandomPoint() {
        return {desc.cellZero.x + Uniform(-2, static_cast<float>(w) + 1), Uniform(-2, 2),
                desc.cellZero.z + Uniform(-2, static_cast<float>(h) + 1)};
    }
    Vector3 RandomDir() {
        Vector3 d{Uniform(-1, 1), Uniform(-0.3f, 0.3f), Uniform(-1, 1)};
        // Rounding gives -1, 0 or 1 per axis, which yields rays running exactly along cell borders
        // or through corners. Both can round to 0, and the next line replaces that zero vector
        // before it is normalised.
        if (Uniform(0, 1) < 0.2f) d = {std::round(d.x), 0, std::round(d.z)};  // axis and diagonal rays
        if (d.sqrMagnitude() < 1e-6f) d = {1, 0, 0};
        return d.normalized();
    }
    // -1 has every bit set and so matches all layers. The other masks can be 0, which must find
    // nothing.
    int RandomMask() { return Uniform(0, 1) < 0.3f ? -1 : static_cast<int>(rng() & 0xFFF); }

    // Turns the index into column i % w and row i / w, then takes half a unit to each side of the
    // centre. There is no height, because walls count as endless in y.
    geom::Column Column(int i) const {
        Vector3 c = Physics::CellCenter(i % w, i / w);
        return {c.x - 0.5f, c.z - 0.5f, c.x + 0.5f, c.z + 0.5f};
    }

    // Cells (with owner, or null) and loose colliders that a query may see.
    template <class CellF, class ShapeF>
    void ForAll(int mask, bool triggers, CellF&& onCell, ShapeF&& onShape) const {
        for (int i = 0; i < w * h; ++i) {
            if (!solid[static_cast<size_t>(i)]) continue;
            Collider* o = cellOwner[static_cast<size_t>(i)];
            int layer = o ? o->layer() : Layers::Walls;
            if (!((mask >> layer) & 1)) continue;
            if (o && o->isTrigger && !triggers) continue;
            onCell(i, o);
        }
        for (Collider* c : all) {
            // Bound boxes were already answered as cells. Visiting them here as well would count
            // them twice, and as boxes of limited height.
            if (c->IsBoundToCell() || !c->IsLive()) continue;
            if (!((mask >> c->layer()) & 1) || (c->isTrigger && !triggers)) continue;
            onShape(c, c->ComputeShape());
        }
    }
};

// A negative radius means a plain ray. Otherwise the moving sphere is treated as a ray against
// shapes grown by its radius: a sphere of 0.5 cast at a sphere of 1 becomes a ray against one of
// 1.5, and boxes and cells get rounded edges. Returns Infinity on a miss, leaving who and cell as
// they were.
float BruteRay(const RandomScene& s, Vector3 o, Vector3 d, float maxT, int mask, bool triggers, Collider** who,
               int* cell, float radius = -1) {
    float best = Physics::Infinity;
    s.ForAll(
        mask, triggers,
        [&](int i, Collider* owner) {
            float t;
            Vector3 n;
            bool hit = radius < 0 ? geom::RayColumn(s.Column(i), o, d, maxT, t, n)
                                  : geom::RayRoundedColumn(s.Column(i), radius, o, d, maxT, t, n);
            // Strictly smaller, so of two hits at the same distance the first one visited stays.
            if (hit && t < best) best = t, *who = owner, *cell = i;
        },
        [&](Collider* c, const WorldShape& sh) {
            float t;
            Vector3 n;
            float r = radius < 0 ? 0 : radius;
            bool hit = false;
            if (sh.kind == WorldShape::Kind::Box)
                hit = radius < 0 ? geom::RayObb(sh.box, o, d, maxT, t, n) : geom::RayRoundedObb(sh.box, r, o, d, maxT, t, n);
            else if (sh.kind == WorldShape::Kind::Sphere)
                hit = geom::RaySphere(sh.a, sh.radius + r, o, d, maxT, t, n);
            else
                hit = geom::RayCapsule(sh.a, sh.b, sh.radius + r, o, d, maxT, t, n);
            if (hit && t < best) best = t, *who = c, *cell = -1;
        });
    return best;
}

// Bare cells have no collider to put in the list, so they are reported through anyCell alone. The
// Check queries need that flag, since they must say yes to a bare wall too.
std::vector<Collider*> BruteOverlap(const RandomScene& s, const WorldShape& q, int mask, bool triggers, bool* anyCell) {
    std::set<Collider*> found;
    *anyCell = false;
    s.ForAll(
        mask, triggers,
        [&](int i, Collider* owner) {
            if (!ShapeOverlapsColumn(q, s.Column(i))) return;
            *anyCell = true;
            if (owner) found.insert(owner);
        },
        [&](Collider* c, const WorldShape& sh) {
            if (ShapesOverlap(q, sh)) found.insert(c);
        });
    std::vector<Collider*> out(found.begin(), found.end());
    // The set orders by address, which changes between runs. Sorting by instance ID gives the
    // order the overlap queries are compared in, element by element.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

class PhysicsQueryTest : public testing_support::TestWorld {};

TEST_F(PhysicsQueryTest, CastsMatchBruteForceOnRandomCaves) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        RandomScene s(seed);
        for (int k = 0; k < 300; ++k) {
            Vector3 o = s.RandomPoint(), d = s.RandomDir();
            // One query in five has no length limit, so rays that leave the grid without hitting
            // anything are covered as well.
            float maxT = s.Uniform(0, 1) < 0.2f ? Physics::Infinity : s.Uniform(0.5f, 30);
            int mask = s.RandomMask();
            bool triggers = s.Uniform(0, 1) < 0.5f;
            auto q = triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " query " << k);

            Collider* who = nullptr;
            int cell = -1;
            float expect = BruteRay(s, o, d, maxT, mask, triggers, &who, &cell);
            RaycastHit hit;
            bool got = Physics::Raycast(o, d, hit, maxT, mask, q);
            // A finite distance from BruteRay means a hit. This has to stop the test on a
            // mismatch, because the checks below read fields that only a hit fills.
            ASSERT_EQ(got, std::isfinite(expect));
            if (got) {
                EXPECT_NEAR(hit.distance, expect, 1e-4f);
                EXPECT_NEAR((hit.point - (o + d * hit.distance)).magnitude(), 0, 1e-4f);
                EXPECT_NEAR(hit.normal.magnitude(), 1, 1e-3f);
                // The normal must point back against the ray. The small margin allows for grazing
                // hits, where the two are nearly at right angles.
                EXPECT_LT(Vector3::Dot(hit.normal, d), 1e-4f);
            }
            EXPECT_EQ(Physics::RaycastAll(o, d, maxT, mask, q).empty(), !got);

            // Linecast to the end of a finite ray agrees with the raycast.
            if (std::isfinite(maxT)) {
                // An unlimited ray has no end point to pass: axis rays have zero components, and
                // infinity times zero is NaN.
                EXPECT_EQ(Physics::Linecast(o, o + d * maxT, mask, q), got);
            }

            float radius = s.Uniform(0.05f, 0.8f);
            expect = BruteRay(s, o, d, maxT, mask, triggers, &who, &cell, radius);
            got = Physics::SphereCast(o, radius, d, hit, maxT, mask, q);
            ASSERT_EQ(got, std::isfinite(expect)) << "sphere cast";
            if (got) {
                EXPECT_NEAR(hit.distance, expect, 1e-4f);
                // The hit point lies on the swept sphere's surface.
                Vector3 at = o + d * hit.distance;
                // When the sphere stops, its centre is exactly one radius from the point it
                // touches.
                EXPECT_NEAR((hit.point - at).magnitude(), radius, 1e-3f);
            }
        }
    }
}

TEST_F(PhysicsQueryTest, OverlapsMatchBruteForceOnRandomCaves) {
    for (uint32_t seed = 21; seed <= 32; ++seed) {
        RandomScene s(seed);
        for (int k = 0; k < 200; ++k) {
            int mask = s.RandomMask();
            bool triggers = s.Uniform(0, 1) < 0.5f;
            auto q = triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
            SCOPED_TRACE(testing::Message() << "seed " << seed << " query " << k);
            Vector3 c = s.RandomPoint();
            float r = s.Uniform(0.05f, 3);
            bool anyCell;

            auto expect = BruteOverlap(s, MakeSphereShape(c, r), mask, triggers, &anyCell);
            // Compares whole vectors, so a missing collider, a duplicate or a different order all
            // fail.
            EXPECT_EQ(Physics::OverlapSphere(c, r, mask, q), expect);
            // Must be true even when the list is empty, if the sphere touches a bare wall cell.
            EXPECT_EQ(Physics::CheckSphere(c, r, mask, q), !expect.empty() || anyCell);

            // The second end lies up to 3 units away and can nearly coincide with the first, where
            // the capsule is almost a sphere.
            Vector3 p1 = c + s.RandomDir() * s.Uniform(0, 3);
            expect = BruteOverlap(s, MakeCapsuleShape(c, p1, r), mask, triggers, &anyCell);
            EXPECT_EQ(Physics::OverlapCapsule(c, p1, r, mask, q), expect);
            EXPECT_EQ(Physics::CheckCapsule(c, p1, r, mask, q), !expect.empty() || anyCell);

            // These are half extents, so the query boxes measure 0.2 to 4 units along an edge.
            Vector3 half{s.Uniform(0.1f, 2), s.Uniform(0.1f, 2), s.Uniform(0.1f, 2)};
            Quaternion rot = Quaternion::Euler(s.Uniform(-180, 180), s.Uniform(-180, 180), s.Uniform(-180, 180));
            expect = BruteOverlap(s, MakeBoxShape(c, half, rot), mask, triggers, &anyCell);
            EXPECT_EQ(Physics::OverlapBox(c, half, rot, mask, q), expect);
            EXPECT_EQ(Physics::CheckBox(c, half, rot, mask, q), !expect.empty() || anyCell);
        }
    }
}

TEST_F(PhysicsQueryTest, ClosestPointIsOnTheColliderAndNearest) {
    RandomScene s(77);
    for (Collider* c : s.all) {
        // Bound walls follow the cell's column and not the box's own shape, so they are checked
        // separately below.
        if (c->IsBoundToCell()) continue;
        WorldShape sh = c->ComputeShape();
        for (int k = 0; k < 20; ++k) {
            Vector3 p = s.RandomPoint();
            Vector3 q = Physics::ClosestPoint(p, c);
            // No sampled point of the shape is nearer than the answer.
            for (int j = 0; j < 50; ++j) {
                // Takes a random point within 0.5 of the answer and pulls it onto the shape, so
                // each probe is a valid rival. If one lay nearer to p, the answer would not be the
                // closest.
                Vector3 probe = ClosestPointOnShape(sh, q + s.RandomDir() * s.Uniform(0, 0.5f));
                EXPECT_GE((probe - p).magnitude() + 1e-3f, (q - p).magnitude());
            }
            // The check above would accept a point off the shape that is too near to p. A tiny
            // sphere around the answer must therefore touch the shape.
            EXPECT_TRUE(ShapesOverlap(MakeSphereShape(q, 1e-3f), sh));
        }
    }
    // A bound wall answers with its cell's column.
    for (size_t i = 0; i < s.cellOwner.size(); ++i) {
        if (!s.cellOwner[i]) continue;
        Vector3 cc = Physics::CellCenter(static_cast<int>(i) % s.w, static_cast<int>(i) / s.w);
        // The offset is past the side face in x, so x is cut to +0.5. In z, 0.2 is within the cell
        // and stays, and y = 7 stays because a column has no top.
        Vector3 q = Physics::ClosestPoint(cc + Vector3{3, 7, 0.2f}, s.cellOwner[i]);
        EXPECT_NEAR(q.x, cc.x + 0.5f, 1e-5f);
        EXPECT_NEAR(q.y, 7, 1e-5f);
        EXPECT_NEAR(q.z, cc.z + 0.2f, 1e-5f);
        break;
    }
}

// Known answers on a small cave with the game's grid mapping.
class SmallCaveTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        // 5x5 cave, xLengthHalf = yLengthHalf = 2: cell (x, y) at (x - 1, 0, y - 1).
        StaticGridDesc d;
        d.width = d.height = 5;
        d.cellZero = {-1, 0, -1};
        std::vector<uint8_t> solid(25, 0);
        // Index 4 + 2 * 5 = 14. The block covers x from 2.5 to 3.5 and z from 0.5 to 1.5, and most
        // distances in the tests below are measured to its face at x = 2.5.
        solid[4 + 2 * 5] = 1;  // cell (4, 2): world x 3, z 1
        Physics::SetStaticGrid(d, solid);
    }
};

TEST_F(SmallCaveTest, RayHitsTheWallFaceWithItsNormalAndCell) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 1}, {1, 0, 0}, hit, 10, Layers::AllLayers));
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_EQ(hit.normal, (Vector3{-1, 0, 0}));
    EXPECT_EQ(hit.cell, (Vector2Int{4, 2}));
    EXPECT_TRUE(hit.isCell);
    // A bare wall is a hit without a collider, so code using the result has to look at isCell
    // before it touches the collider.
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 1}, {1, 0, 0}, 2.4f, Layers::AllLayers));
    // The bare cell is on the Walls layer, which this mask leaves out.
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 1}, {1, 0, 0}, 10, LayerMask::GetMask({"Player", "Enemy"})));
    // Broken: the cell opens.
    Physics::SetCellSolid(4, 2, false);
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 1}, {1, 0, 0}, 10, Layers::AllLayers));
}

TEST_F(SmallCaveTest, BoundWallReportsItsColliderLayerAndTriggerState) {
    auto* go = GameObject::Create("Wall");
    go->layer = Layers::Destructible;
    auto* col = go->AddComponent<BoxCollider>();
    Physics::BindCellCollider(4, 2, col);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, hit, 10, LayerMask::GetMask({"Destructible"})));
    EXPECT_EQ(hit.collider, col);
    // The sphere reaches from 2.2 to 2.6 and so passes the face at 2.5.
    EXPECT_EQ(Physics::OverlapSphere({2.4f, 0, 1}, 0.2f), std::vector<Collider*>{col});
    // Once bound, the cell answers on its owner's layer only and no longer on Walls.
    EXPECT_FALSE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, 10, LayerMask::GetMask({"Walls"})));
    col->isTrigger = true;  // broken wall
    // The trigger flag was changed by a plain assignment, so a sync comes before the next queries.
    // Disabling the collider further down is checked without one.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, 10, Layers::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, 10, Layers::AllLayers, QueryTriggerInteraction::Collide));
    col->SetEnabled(false);  // parked
    // A disabled owner hides the cell altogether; it does not fall back to a bare wall, as it does
    // once the owner is destroyed.
    EXPECT_FALSE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, 10, Layers::AllLayers, QueryTriggerInteraction::Collide));
    // Destroyed: the cell stays solid and answers as a bare wall.
    col->SetEnabled(true);
    World::Get().Destroy(go);
    Step();
    EXPECT_EQ(Physics::CellCollider(4, 2), nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 0, 1}, {1, 0, 0}, hit, 10, LayerMask::GetMask({"Walls"})));
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(SmallCaveTest, SphereCastReportsContactPointAndSkipsStartOverlaps) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 1}, 0.25f, {1, 0, 0}, hit, 10, Layers::AllLayers));
    // The centre stops one radius before the face: 2.5 - 0.25 = 2.25. The contact point is on the
    // face itself, at 2.5.
    EXPECT_NEAR(hit.distance, 2.25f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_EQ(hit.normal, (Vector3{-1, 0, 0}));
    // Grazing the wall's corner.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 1.6f}, 0.25f, {1, 0, 0}, hit, 10, Layers::AllLayers));
    EXPECT_GT(hit.distance, 2.25f);
    // At 2.4 the sphere already reaches 2.65, inside the wall, and an overlap at the start is not
    // reported as a hit.
    EXPECT_FALSE(Physics::SphereCast({2.4f, 0, 1}, 0.25f, {1, 0, 0}, hit, 10, Layers::AllLayers));
}

TEST_F(SmallCaveTest, RayStartingInsideAColliderDoesNotHitIt) {
    auto* go = GameObject::Create("Rock");
    go->AddComponent<SphereCollider>()->radius = 1;
    RaycastHit hit;
    // Starts half a unit inside the rock and leaves through its surface; the way out does not
    // count as a hit. From z = -3 the near side at -1 is hit after 2 units.
    EXPECT_FALSE(Physics::Raycast({0, 0, -0.5f}, {0, 0, -1}, hit, 10));
    ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit, 10));
    EXPECT_NEAR(hit.distance, 2, 1e-5f);
    EXPECT_EQ(hit.collider, go->GetComponent<Collider>());
}

TEST_F(SmallCaveTest, QueriesSeeMovesAfterTheNextFramePhase) {
    auto* go = GameObject::Create("Crate");
    go->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.2f));
    go->transform()->SetPosition({0, 0, 2});
    Step();
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.2f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 2}, 0.2f));
    // Deactivating takes effect for the very next query, whereas the move above was given a frame
    // first.
    go->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 2}, 0.2f));
}

// A collider's world shape is kept between frames only while nothing it is
// made of changes: every change below must move what the queries see.
TEST_F(SmallCaveTest, AColliderIsFoundWhereEveryChangeOfItsOwnOrItsParentsPutsIt) {
    GameObject* chain[6];
    chain[0] = GameObject::Create("Root");
    for (int i = 1; i < 6; ++i) chain[i] = GameObject::Create("Link", chain[i - 1]->transform());
    GameObject* holder = GameObject::Create("Holder", chain[1]->transform());
    auto* box = holder->AddComponent<BoxCollider>();
    box->size = {0.2f, 0.2f, 0.2f};
    auto* deep = chain[5]->AddComponent<SphereCollider>();  // deeper than any shortcut follows
    deep->radius = 0.1f;
    deep->center = {0, 0, -10};
    // Runs a frame and then asks with a tiny sphere. It looks for the collider among the results
    // and ignores others that may lie nearby.
    auto at = [this](Collider* c, Vector3 p) {
        Step();
        auto found = Physics::OverlapSphere(p, 0.05f);
        return std::find(found.begin(), found.end(), c) != found.end();
    };
    EXPECT_TRUE(at(box, {0, 0, 0}));
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector3 boxAt;
    } cases[] = {
        {"root moved", [&] { chain[0]->transform()->localPosition = {0, 0, 1}; }, {0, 0, 1}},
        {"link turned", [&] { chain[1]->transform()->localRotation = Quaternion::Euler(0, 90, 0); box->center = {0, 0, 0.5f}; },
         {0.5f, 0, 1}},
        {"link scaled", [&] { chain[1]->transform()->localScale = {2, 2, 2}; }, {1, 0, 1}},
        {"own centre", [&] { box->center = {0, 0, 0}; }, {0, 0, 1}},
        {"own size", [&] { box->size = {3, 0.2f, 0.2f}; }, {0, 0, 3.5f}},
        {"moved to another parent", [&] { holder->transform()->SetParent(nullptr, false); }, {0, 0, 0}},
    };
    for (auto& c : cases) {
        c.apply();
        EXPECT_TRUE(at(box, c.boxAt)) << c.change;
    }
    // Five parents up: the root's move still reaches the deepest collider.
    chain[1]->transform()->localRotation = Quaternion{};
    chain[1]->transform()->localScale = {1, 1, 1};
    chain[0]->transform()->localPosition = {0, 0, 12};
    EXPECT_TRUE(at(deep, {0, 0, 2}));
    chain[0]->transform()->localPosition = {0, 0, 13};
    EXPECT_TRUE(at(deep, {0, 0, 3}));
}

// A plain interface with no engine base class. Looking it up only works if the search recognises a
// Behaviour that also derives from it.
struct IDamageableProbe {
    virtual ~IDamageableProbe() = default;
    virtual bool CanBeDamaged() const = 0;
};
struct Crate : Behaviour, IDamageableProbe {
    bool CanBeDamaged() const override { return true; }
};

TEST_F(SmallCaveTest, CollidersLeadToBehavioursAndInterfacesOnTheirObjects) {
    auto* root = GameObject::Create("Crate");
    root->AddComponent<Crate>();
    auto* child = GameObject::Create("Hitbox", root->transform());
    child->AddComponent<SphereCollider>();
    auto hits = Physics::OverlapSphere({0, 0, 0}, 0.1f);
    ASSERT_EQ(hits.size(), 1u);
    // The plain lookup covers the hitbox object alone and must not climb to the crate.
    // GetComponentInParent below is the call that does.
    EXPECT_EQ(hits[0]->GetComponent<IDamageableProbe>(), nullptr);
    auto* found = hits[0]->gameObject()->GetComponentInParent<IDamageableProbe>();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->CanBeDamaged());
}

TEST_F(SmallCaveTest, ParkedCollidersAreFoundWhereTheyAreAndNowhereElse) {
    // At this distance neighbouring float values are about 0.001 apart, so the checks use a radius
    // of 1 and not a tight tolerance.
    const Vector3 parked{-10000, -10000, 10000};
    auto* go = GameObject::Create("Parked");
    go->transform()->SetPosition(parked);
    auto* col = go->AddComponent<SphereCollider>();
    GameObject::Create("Here")->AddComponent<SphereCollider>();
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere(parked, 1), std::vector<Collider*>{col});
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u);
    EXPECT_NE(Physics::OverlapSphere({0, 0, 0}, 1)[0], col);
    // A ray that starts 5 units before the far sphere must still find it, so distance from the
    // origin is no reason to drop a collider.
    EXPECT_TRUE(Physics::Raycast(parked + Vector3{0, 0, -5}, {0, 0, 1}, 10));
}

TEST(LayerTableTest, NamesIndicesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 6);
    EXPECT_EQ(LayerMask::NameToLayer("Environment"), 8);
    EXPECT_EQ(LayerMask::LayerToName(LayerMask::NameToLayer("Walls")), "Walls");
    // An unknown name gives -1, which is not a usable shift count, so it has to be checked before
    // a mask is built from it. An index past the 32 layers gives an empty name.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask m = LayerMask::GetMask({"Enemy", "Destructible", "Environment"});
    EXPECT_TRUE(m.Contains(Layers::Enemy));
    EXPECT_FALSE(m.Contains(Layers::Player));
    // Starts with Enemy, Destructible and Environment, adds Player and takes Enemy away, which
    // leaves exactly the three bits listed.
    EXPECT_EQ(m.With(Layers::Player).Without(Layers::Enemy).value,
              (1 << Layers::Destructible) | (1 << Layers::Environment) | (1 << Layers::Player));
}

}  // namespace
