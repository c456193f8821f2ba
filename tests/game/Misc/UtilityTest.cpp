/*
 * Checks weighted random choice, list shuffling and a frame-based rate limiter. The fixtures'
 * random source can be fed with chosen rolls and records every draw with its bounds, so the tests
 * check both the result and how much randomness was used. Weighted choice sums the weights, draws
 * once below the total, and takes the entry in whose share the roll falls. The number of draws
 * matters as much as the result, because an extra draw would shift everything later taken from the
 * same random sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Misc/IListExtensions.h"
#include "game/Misc/Utility.h"
#include "support/TestWorld.h"

namespace {

using engine::RandomCall;

struct Entry {
    const char* name;
    int weight;
};
using Choice = game::Utility<Entry, std::string>;

class WeightedChoiceTest : public testing_support::TestWorld {
protected:
    // Both records grow with every choice made in a test; nothing clears them in between.
    std::vector<int> weightCalls;
    int objCalls = 0;

    // Wraps the choice with callbacks that note each call, so a test can see how often weights and
    // objects are asked for.
    std::string Choose(const std::vector<Entry>* entries) {
        return Choice::GetRandomWeightedObj(
            entries,
            [&](const Entry& e) {
                weightCalls.push_back(e.weight);
                return e.weight;
            },
            [&](const Entry& e) {
                ++objCalls;
                return std::string(e.name);
            });
    }
    // The entry chosen for a given roll.
    std::string ForRoll(const std::vector<Entry>& entries, int roll) {
        // The roll must be queued before the choice is made, since the choice draws it at once.
        random().PushInt(roll);
        return Choose(&entries);
    }
};

TEST_F(WeightedChoiceTest, EachRollMapsToTheFirstRunningSumAboveIt) {
    struct Case {
        std::vector<Entry> entries;
        std::vector<std::string> byRoll;  // expected entry for rolls 0, 1, 2...
    };
    // With weights 3, 0 and 2 the running sums are 3, 3 and 5. Roll 2 is below the first sum and
    // gives a; roll 3 is not below either 3, so it passes over the zero entry and gives c.
    const std::vector<Case> cases = {
        {{{"a", 1}, {"b", 1}}, {"a", "b"}},
        {{{"a", 3}, {"zero", 0}, {"c", 2}}, {"a", "a", "a", "c", "c"}},
        {{{"zero", 0}, {"b", 2}, {"zero2", 0}, {"zero3", 0}, {"e", 1}}, {"b", "b", "e"}},
        {{{"only", 5}}, {"only", "only", "only", "only", "only"}},
    };
    for (const auto& c : cases) {
        int total = 0;
        for (auto& e : c.entries) total += e.weight;
        // Each list needs one expected name per possible roll, or the loop below would read past
        // its end.
        ASSERT_EQ(static_cast<size_t>(total), c.byRoll.size());
        for (int roll = 0; roll < total; ++roll) {
            SCOPED_TRACE("roll " + std::to_string(roll));
            // Drops the draws recorded for the previous roll, so the count of one applies to this
            // choice alone.
            random().ClearCalls();
            EXPECT_EQ(ForRoll(c.entries, roll), c.byRoll[static_cast<size_t>(roll)]);
            ASSERT_EQ(random().Calls().size(), 1u);
            EXPECT_EQ(random().Calls()[0].kind, RandomCall::Kind::RangeInt);
            EXPECT_EQ(random().Calls()[0].min, 0);
            EXPECT_EQ(random().Calls()[0].max, static_cast<float>(total));  // exclusive
        }
    }
}

TEST_F(WeightedChoiceTest, WeightsReadOnceInOrderAndObjectOnce) {
    std::vector<Entry> entries = {{"a", 4}, {"b", 0}, {"c", 9}};
    // The running sums are 4, 4 and 13, so a roll of 5 lands in c.
    random().PushInt(5);
    EXPECT_EQ(Choose(&entries), "c");
    EXPECT_EQ(weightCalls, (std::vector<int>{4, 0, 9}));
    EXPECT_EQ(objCalls, 1);
}

TEST_F(WeightedChoiceTest, ShareOfEachEntryFollowsItsWeight) {
    // A fixed seed makes the 8000 choices repeatable.
    random().InitState(1234);
    std::vector<Entry> entries = {{"a", 1}, {"b", 0}, {"c", 3}};
    std::map<std::string, int> counts;
    for (int i = 0; i < 8000; ++i) counts[Choose(&entries)]++;
    EXPECT_EQ(counts.count("b"), 0u);
    // A quarter of 8000 is 2000; the standard deviation is about 39, so 200 leaves roughly five of
    // them as room.
    EXPECT_NEAR(counts["a"], 2000, 200);
    EXPECT_NEAR(counts["c"], 6000, 200);
}

TEST_F(WeightedChoiceTest, EmptyOrMissingListLogsAndDrawsNothing) {
    std::vector<Entry> empty;
    EXPECT_EQ(Choose(&empty), "");
    EXPECT_EQ(Choose(nullptr), "");
    EXPECT_TRUE(random().Calls().empty());
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log().Contains("The object list is empty or null."));
    EXPECT_EQ(objCalls, 0);
}

TEST_F(WeightedChoiceTest, AllZeroWeightsLogAndReturnNoneAfterOneDraw) {
    // Several lengths are tried so that the outcome does not depend on the number of entries.
    for (size_t n : {1u, 4u, 5u}) {
        SCOPED_TRACE(n);
        std::vector<Entry> entries(n, Entry{"z", 0});
        random().ClearCalls();
        log().Clear();
        EXPECT_EQ(Choose(&entries), "");
        // Even with a total of zero one draw is made, unlike the empty list, which makes none.
        EXPECT_EQ(random().Calls().size(), 1u);
        EXPECT_EQ(log().Count(engine::LogLevel::Error), 1u) << log().Dump();
    }
    EXPECT_EQ(objCalls, 0);
}

TEST_F(WeightedChoiceTest, NegativeWeightCountsAsZeroWithAnError) {
    std::vector<Entry> entries = {{"neg", -5}, {"b", 2}};
    EXPECT_EQ(ForRoll(entries, 0), "b");
    // The upper bound is 2, not -3: the -5 is left out of the sum and does not reduce the share of
    // b.
    EXPECT_EQ(random().Calls()[0].max, 2);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "negative weight -5")) << log().Dump();
}

TEST_F(WeightedChoiceTest, WeightsBeyondTheIntegerRangeDoNotOverflow) {
    std::vector<Entry> entries = {{"a", 2'000'000'000}, {"b", 2'000'000'000}};
    // The weights add up to 4,000,000,000, above the 32-bit integer limit of 2,147,483,647, so a
    // float is drawn instead. At 0.75 the roll stands at 3,000,000,000, past the first
    // 2,000,000,000 and so in b.
    random().PushFloat(0.75f);
    EXPECT_EQ(Choose(&entries), "b");
    EXPECT_EQ(random().Calls().size(), 1u);
}

TEST_F(WeightedChoiceTest, OldFormMakesTheSameFairChoice) {
    std::vector<Entry> entries = {{"a", 3}, {"zero", 0}, {"c", 2}};
    auto weight = [](const Entry& e) { return e.weight; };
    auto obj = [](const Entry& e) { return std::string(e.name); };
    const char* expected[] = {"a", "a", "a", "c", "c"};
    for (int roll = 0; roll < 5; ++roll) {
        random().PushInt(roll);
        EXPECT_EQ(Choice::GetRandomWeightedObjOld(&entries, weight, obj), expected[roll]);
    }
    // A missing list also gives an empty result here, but this form logs a different message.
    EXPECT_EQ(Choice::GetRandomWeightedObjOld(nullptr, weight, obj), "");
    EXPECT_TRUE(log().Contains("No valid tiles could be placed."));
}

class ShuffleTest : public testing_support::TestWorld {};

TEST_F(ShuffleTest, OneDrawPerPositionButTheLast) {
    std::vector<int> one = {7};
    game::IListExtensions::Shuffle(one);
    EXPECT_TRUE(random().Calls().empty());

    std::vector<int> three = {10, 20, 30};
    // Position i draws from i up to the length, upper bound excluded, so an element may stay where
    // it is. Drawing 2 then 1 turns 10, 20, 30 into 30, 20, 10, and the last position has nothing
    // left to swap with.
    random().PushInts({2, 1});  // swap 0<->2, then 1<->1
    game::IListExtensions::Shuffle(three);
    ASSERT_EQ(random().Calls().size(), 2u);
    EXPECT_EQ(random().Calls()[0].min, 0);
    EXPECT_EQ(random().Calls()[0].max, 3);
    EXPECT_EQ(random().Calls()[1].min, 1);
    EXPECT_EQ(random().Calls()[1].max, 3);
    EXPECT_EQ(three, (std::vector<int>{30, 20, 10}));

    game::IListExtensions::Shuffle(static_cast<std::vector<int>*>(nullptr));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Shuffle"));
}

TEST_F(ShuffleTest, RateLimiterFiresOnMultiplesOfTheFrameCount) {
    std::vector<int64_t> fired;
    for (int i = 0; i < 7; ++i) {
        if (game::Utility<>::RateLimiter(3)) fired.push_back(engine::Time::frameCount);
        // Stepping after the check means frame 0 is tested as well, and it counts as a multiple of
        // 3.
        Step();
    }
    EXPECT_EQ(fired, (std::vector<int64_t>{0, 3, 6}));
    // Zero and negative intervals never fire; a remainder by zero would be undefined.
    EXPECT_FALSE(game::Utility<>::RateLimiter(0));
    EXPECT_FALSE(game::Utility<>::RateLimiter(-2));
}

}  // namespace
