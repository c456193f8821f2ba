/*
 * Checks the ranges, repeatability and replaceable source of the random numbers. The static Random
 * functions draw from one shared source, which can be seeded with InitState or swapped with
 * SetSource, while some tests use an XorShiftSource directly to compare states or force a draw.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace engine;

namespace {

class RandomTest : public ::testing::Test {
protected:
    // Puts the shared source back, so a seed or a scripted source does not carry over into the
    // next test.
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomTest, IntRangeExcludesMaximumAndFloatRangeIncludesBothEnds) {
    Random::InitState(1234);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // The values 0 to 3 must all have turned up. The fixed seed makes this outcome the same on
    // every run.
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(RandomTest, FloatRangeNeverStepsPastItsEndsThroughRounding) {
    // Forces the largest possible draw, which RangeFloat picks up through the virtual Value.
    struct Top : XorShiftSource {
        float Value() override { return 1.0f; }
    } top;
    // lo + (hi - lo) * 1 rounds above hi for this pair.
    EXPECT_LE(top.RangeFloat(-82.9911575f, 65.9206696f), 65.9206696f);
    EXPECT_EQ(top.RangeFloat(65.9206696f, -82.9911575f), -82.9911575f);
}

TEST_F(RandomTest, DegenerateRangeReturnsItsBoundAndStillDraws) {
    XorShiftSource a, b;
    a.InitState(9);
    b.InitState(9);
    EXPECT_EQ(a.RangeInt(5, 5), 5);
    // One raw draw brings b level with a, so an empty range uses up exactly one number and later
    // results do not shift with the width of a range.
    b.NextU32();
    EXPECT_EQ(a.GetState(), b.GetState());
}

TEST_F(RandomTest, SameSeedGivesSameSequence) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(-100, 100));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(-100, 100), first[static_cast<size_t>(i)]);
}

TEST_F(RandomTest, ScriptedSourceAnswersFromQueuesAndRecordsCalls) {
    auto s = std::make_shared<ScriptedRandomSource>();
    Random::SetSource(s);
    s->PushInts({3, 7});
    s->PushFloat(0.25f);
    EXPECT_EQ(Random::Range(0, 10), 3);
    EXPECT_EQ(Random::Range(0, 10), 7);
    EXPECT_FLOAT_EQ(Random::value(), 0.25f);
    // The two queued integers are used up, so this call gets an ordinary value within the range.
    // It is still recorded, which makes three RangeInt calls.
    int fallback = Random::Range(0, 2);
    EXPECT_TRUE(fallback == 0 || fallback == 1);
    EXPECT_EQ(s->CallCount(RandomCall::Kind::RangeInt), 3u);
    EXPECT_EQ(s->CallCount(RandomCall::Kind::Value), 1u);
}

TEST_F(RandomTest, PerlinNoiseIsDeterministicAndBounded) {
    for (float x = -3; x < 3; x += 0.37f)
        for (float y = -3; y < 3; y += 0.41f) {
            float n = Random::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, Random::PerlinNoise(x, y));
        }
}

}  // namespace
