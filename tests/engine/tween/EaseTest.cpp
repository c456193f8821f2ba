/*
 * Checks the easing functions and the keyframe curve against numbers that can be worked out on
 * paper. The easing tests compare single points, then both ends of each curve in the enum range,
 * then the overshoot of the back curves. The curve tests cover zero and one key, Hermite
 * interpolation between keys, clamping outside the key range, sorting and stepped tangents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace engine;

// One sample: the curve, the input time from 0 to 1 and the value it must return there.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Reference values computed by hand from the textbook formulas.
TEST(EaseTest, CurvesMatchTheirExactValues) {
    // Unset shares OutQuad's value, 0.75 at the midpoint. The four OutBounce rows each land in a
    // different piece of the curve, whose borders are 1/2.75, 2/2.75 and 2.5/2.75 (about 0.364,
    // 0.727 and 0.909). InBounce at 0.3 is one minus OutBounce at 0.7.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.5f * 3.1415927f * 0.5f)},
        {Ease::OutSine, 0.5f, std::sin(0.5f * 3.1415927f * 0.5f)},
        {Ease::InOutSine, 0.25f, -0.5f * (std::cos(3.1415927f * 0.25f) - 1.0f)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Unset, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBack, 0.5f, 0.25f * (2.70158f * -0.5f + 1.70158f) + 1.0f},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::OutBounce, 0.8f, 7.5625f * (0.8f - 2.25f / 2.75f) * (0.8f - 2.25f / 2.75f) + 0.9375f},
        {Ease::OutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / 2.75f) * (0.95f - 2.625f / 2.75f) + 0.984375f},
        {Ease::InBounce, 0.3f, 1.0f - (7.5625f * (0.7f - 1.5f / 2.75f) * (0.7f - 1.5f / 2.75f) + 0.75f)},
        {Ease::OutElastic, 0.0f, 0.0f},
        {Ease::OutElastic, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-6f) << EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // Walks the enum by number, so the curves must follow one another without gaps from Linear to
    // InOutBounce; one placed outside that span is not checked here.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        Ease ease = static_cast<Ease>(e);
        // The plain InExpo formula gives 2^-10, about 0.001, at time 0, which is far outside this
        // tolerance, so the ends need exact values.
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << EaseName(ease);
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-5f) << EaseName(ease);
    }
}

TEST(EaseTest, BackCurvesOvershoot) {
    // 0.04 * (2.70158 * 0.2 - 1.70158) is about -0.046; OutBack mirrors it, giving about 1.046 at
    // 0.8.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
}

TEST(AnimationCurveTest, EmptyIsZeroAndSingleKeyIsConstant) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.3f), 0.0f);
    AnimationCurve one{{0.5f, 2.0f}};
    // With one key there is no segment to interpolate, so times on either side return its value.
    EXPECT_EQ(one.Evaluate(-4.0f), 2.0f);
    EXPECT_EQ(one.Evaluate(9.0f), 2.0f);
}

TEST(AnimationCurveTest, HermiteSegmentsUseTangentsAndClampTime) {
    // The arguments are start time, start value, end time, end value: a slope of 2, held at 0 and
    // 4 outside the keys.
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 3.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 4.0f);

    // Flat tangents: the smoothstep shape.
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // 3s^2 - 2s^3 at s = 0.25 is 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);

    // Out tangent 2 from (0,0) to (1,0) with in tangent 0: h10 = s^3 - 2s^2 + s at s = 0.5 is 0.125.
    AnimationCurve bump{{0, 0, 0, 2}, {1, 0, 0, 0}};
    // Both key values are 0, so only the tangent term is left: 0.125 times tangent 2 times segment
    // length 1.
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.25f);

    // Keys added out of order are kept sorted; an infinite tangent steps.
    AnimationCurve steps;
    steps.AddKey(Keyframe{1, 5, INFINITY, 0});
    steps.AddKey(Keyframe{0, 1, 0, INFINITY});
    EXPECT_EQ(steps.keys().front().time, 0.0f);
    // The step holds the left key's value right up to the next key, and the next key's own time
    // already returns the new value.
    EXPECT_EQ(steps.Evaluate(0.9f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 5.0f);
}
