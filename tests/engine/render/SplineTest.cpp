/*
 * Checks that a spline is addressed by share of its length, that the nearest-point search answers
 * with such a share too, and that a follower moves its object along a container's spline as the
 * world is stepped.
 */
#include <gtest/gtest.h>

#include "engine/render/Spline.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(SplineTest, EvaluatesByDistanceAlongTheCurve) {
    // Uneven knots on a line: t is a share of the length, not of the knots.
    Spline s({{0, 0, 0}, {1, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(s.GetLength(), 10, 0.25f);
    EXPECT_NEAR(s.EvaluatePosition(0).x, 0, 1e-4);
    EXPECT_NEAR(s.EvaluatePosition(1).x, 10, 1e-4);
    // The middle knot sits at x = 1, yet half the length is x = 5; going by knots would give about
    // 1.
    EXPECT_NEAR(s.EvaluatePosition(0.5f).x, 5, 0.3f);
    EXPECT_NEAR(s.EvaluatePosition(2).x, 10, 1e-4);  // clamped
    EXPECT_GT(s.EvaluateTangent(0.5f).x, 0);
}

TEST(SplineTest, NearestPointFindsTheClosestStretch) {
    Spline s({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}});
    Vector3 nearest;
    float t = -1;
    float d = s.GetNearestPoint({2.5f, 0, -1}, nearest, t);
    // The curve bows a little outward before the corner.
    EXPECT_NEAR(nearest.z, 0, 0.35f);
    EXPECT_NEAR(d, 1, 0.35f);
    // The curve is about 15 long and the nearest point about 2.5 along it, so t is near 0.17.
    EXPECT_LT(t, 0.3f);
    s.GetNearestPoint({0, 0, 6}, nearest, t);
    EXPECT_NEAR(t, 1, 0.02f);
    // A reversed copy answers the mirrored time: the walk-back lookup.
    Spline r({{0, 0, 5}, {5, 0, 5}, {5, 0, 0}, {0, 0, 0}});
    Vector3 mid = s.EvaluatePosition(0.3f);
    float rt = 0;
    r.GetNearestPoint(mid, nearest, rt);
    EXPECT_NEAR(rt, 0.7f, 0.02f);
    Spline empty;
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.EvaluatePosition(0.5f), Vector3{});
}

class SplineFollowerTest : public testing_support::TestWorld {};

TEST_F(SplineFollowerTest, CoversTheRestOfTheSplineInItsShareOfTheDuration) {
    auto* path = GameObject::Create("Path")->AddComponent<SplineContainer>();
    path->spline = Spline({{0, 0, 0}, {8, 0, 0}});
    path->transform()->SetPosition({0, 0, 2});
    auto* f = GameObject::Create("Walker")->AddComponent<SplineFollower>();
    f->container = path;
    f->duration = 2;
    f->Restart(false);
    f->normalizedTime = 0.5f;
    f->Play();
    // Half a second of a 2 s duration adds 0.25 to the starting 0.5, and 0.75 of 8 is x = 6. The z
    // of 2 comes from the container's position.
    StepSeconds(0.5f);
    EXPECT_NEAR(f->transform()->position().x, 6, 0.05f);
    EXPECT_NEAR(f->transform()->position().z, 2, 1e-4);
    // Only 0.5 s of the way is left, so this overshoots by 0.1 s and the follower must stop at
    // exactly 1.
    StepSeconds(0.6f);
    EXPECT_FALSE(f->isPlaying());
    EXPECT_FLOAT_EQ(f->normalizedTime, 1);
    EXPECT_NEAR(f->transform()->position().x, 8, 1e-3);
}
