/*
 * Checks the helpers for tolerant dictionary access, delayed actions and scene paths, and then the
 * short text form of numbers. Dictionary helpers accept a missing dictionary or null key without
 * failing. Delayed actions run as routines on a host behaviour, so the tests step the world frame
 * by frame and watch a counter, and the host's state decides whether the action ever runs. The
 * number tests need no world and compare the finished text.
 */
#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Time.h"
#include "game/Misc/FunctionUtility.h"
#include "game/Misc/NumberUtility.h"
#include "support/TestWorld.h"

namespace {

using game::FunctionUtility;

class FunctionUtilityTest : public testing_support::TestWorld {};

TEST_F(FunctionUtilityTest, AddSafeAddsOnlyWithDictionaryAndKey) {
    std::map<std::string, int> dict;
    FunctionUtility::AddSafe(dict, std::string("a"), 1);
    // The pointer form accepts a null dictionary, and the null key below is likewise skipped;
    // neither writes to the log.
    FunctionUtility::AddSafe(static_cast<std::map<std::string, int>*>(nullptr), std::string("b"), 2);
    std::map<const int*, int> byPtr;
    FunctionUtility::AddSafe(byPtr, static_cast<const int*>(nullptr), 3);
    EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 1}}));
    EXPECT_TRUE(byPtr.empty());
    EXPECT_EQ(log().Entries().size(), 0u);
}

// A duplicate key differs from a missing dictionary: the old value 5 stays, the new 9 is dropped,
// and an error naming the key is logged.
TEST_F(FunctionUtilityTest, AddSafeWithExistingKeyLogsAndLeavesTheDictionary) {
    std::unordered_map<std::string, int> dict{{"gem", 5}};
    FunctionUtility::AddSafe(dict, std::string("gem"), 9);
    EXPECT_EQ(dict.at("gem"), 5);
    EXPECT_EQ(dict.size(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "same key has already been added. Key: gem")) << log().Dump();
}

TEST_F(FunctionUtilityTest, GetSafeFallsBackToTheDefault) {
    std::map<std::string, int> dict{{"a", 1}};
    EXPECT_EQ(FunctionUtility::GetSafe(dict, std::string("a"), -1), 1);
    EXPECT_EQ(FunctionUtility::GetSafe(dict, std::string("z"), -1), -1);
    EXPECT_EQ(FunctionUtility::GetSafe(static_cast<const std::map<std::string, int>*>(nullptr), std::string("a"), -1), -1);
    std::map<const int*, int> byPtr;
    EXPECT_EQ(FunctionUtility::GetSafe(byPtr, static_cast<const int*>(nullptr), 4), 4);
}

// An empty behaviour, there only to own the routines and to give the path test a component with a
// type name.
class Host : public engine::Behaviour {};

TEST_F(FunctionUtilityTest, ActionAfterTimeWaitsGameTime) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int ran = 0;
    auto handle = FunctionUtility::ActionAfterTime(host, 0.5f, [&] { ++ran; });
    EXPECT_TRUE(handle);
    Step(31);  // 31/64 s
    EXPECT_EQ(ran, 0);
    // Half a second is 32 frames; the counts are read at 31 and 33, one frame to either side.
    Step(2);
    EXPECT_EQ(ran, 1);
    // No action: just ends.
    EXPECT_TRUE(FunctionUtility::ActionAfterTime(host, 0.1f, nullptr));
    // A delay of 0.1 s ends within 7 frames, so after 10 the routine with no action must have left
    // its host.
    Step(10);
    EXPECT_EQ(host->RoutineCount(), 0u);
}

TEST_F(FunctionUtilityTest, ActionAfterTimeStandsStillAtTimeScaleZero) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int ran = 0;
    FunctionUtility::ActionAfterTime(host, 0.25f, [&] { ++ran; });
    engine::Time::timeScale = 0;
    // These 64 frames would cover the 0.25 s delay four times over, yet add nothing to it at scale
    // zero. Once the scale is 1 again the whole delay is still to run, 16 frames, and 17 are
    // given.
    Step(64);
    EXPECT_EQ(ran, 0);
    engine::Time::timeScale = 1;
    Step(17);
    EXPECT_EQ(ran, 1);
}

TEST_F(FunctionUtilityTest, ActionAfterTimeNeedsAnActiveEnabledBehaviourAndDiesWithIt) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<Host>();
    int ran = 0;
    host->SetEnabled(false);
    // A disabled or null host yields a handle that tests false, which is how a caller learns that
    // nothing was scheduled.
    EXPECT_FALSE(FunctionUtility::ActionAfterTime(host, 0.1f, [&] { ++ran; }));
    EXPECT_FALSE(FunctionUtility::ActionAfterTime(nullptr, 0.1f, [&] { ++ran; }));
    host->SetEnabled(true);
    EXPECT_TRUE(FunctionUtility::ActionAfterTime(host, 0.1f, [&] { ++ran; }));
    host->gameObject()->SetActive(false);
    // Switching the object off ends its routines, and switching it on again does not bring them
    // back.
    host->gameObject()->SetActive(true);
    auto* doomed = engine::GameObject::Create("Doomed")->AddComponent<Host>();
    EXPECT_TRUE(FunctionUtility::ActionAfterTime(doomed, 0.1f, [&] { ++ran; }));
    engine::Destroy(doomed->gameObject());
    // Half a second is far beyond the 0.1 s delays, so a surviving action would have raised the
    // counter.
    Step(32);
    EXPECT_EQ(ran, 0);
}

TEST_F(FunctionUtilityTest, PathsOfNodesAndComponents) {
    auto* root = engine::GameObject::Create("Root");
    auto* mid = engine::GameObject::Create("Mid", root->transform());
    auto* leaf = engine::GameObject::Create("Leaf", mid->transform());
    EXPECT_EQ(FunctionUtility::GetPath(static_cast<const engine::Transform*>(nullptr)), "NULL");
    EXPECT_EQ(FunctionUtility::GetPath(root->transform()), "/Root");
    EXPECT_EQ(FunctionUtility::GetPath(leaf->transform()), "/Root/Mid/Leaf");

    auto* host = leaf->AddComponent<Host>();
    // A component's path is its object's path followed by the type name, complete with namespace.
    EXPECT_EQ(FunctionUtility::GetPath(static_cast<const engine::Component*>(host)), "/Root/Mid/Leaf/(anonymous namespace)::Host");
    EXPECT_EQ(FunctionUtility::GetPath(static_cast<const engine::Component*>(nullptr)), "");
    engine::Destroy(host);
    // A destroyed component gives the same empty path as null, with no frame stepped in between.
    EXPECT_EQ(FunctionUtility::GetPath(static_cast<const engine::Component*>(host)), "");
}

TEST(NumberUtilityTest, FormatsWithUnitsChosenAfterRounding) {
    struct Case {
        float number;
        const char* text;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The unit is picked from the
    // rounded value: 999.6 becomes 1000 and so 1K, and 999995 would read 1000.00K and so becomes
    // 1M. 1005 must give 1.01K although 1.005 has no exact binary form and is stored slightly low.
    // Negative numbers get no unit, and M is the largest one.
    const Case cases[] = {
        {0, "0"},          {999, "999"},       {2.5f, "3"},        {-2.5f, "-3"},      {0.4f, "0"},
        {999.4f, "999"},   {999.6f, "1K"},     {1000, "1K"},       {1500, "1.5K"},     {1234, "1.23K"},
        {1235, "1.24K"},   {1005, "1.01K"},    {10000, "10K"},     {999994, "999.99K"}, {999995, "1M"},
        {999999, "1M"},    {1000000, "1M"},    {2500000, "2.5M"},  {1234567, "1.23M"}, {-5000, "-5000"},
        {-999999, "-999999"}, {123456789.0f, "123.46M"}, {5e12f, "5000000M"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::NumberUtility::FormatNumber(c.number), c.text) << c.number;
}

TEST(NumberUtilityTest, DecimalPointIgnoresTheLocale) {
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale object takes ownership of the facet, so it is not deleted here.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    std::string k = game::NumberUtility::FormatNumber(1500);
    std::string m = game::NumberUtility::FormatNumber(2500000);
    // The global locale affects the whole process, so it goes back before anything is compared.
    std::locale::global(old);
    EXPECT_EQ(k, "1.5K");
    EXPECT_EQ(m, "2.5M");
}

}  // namespace
