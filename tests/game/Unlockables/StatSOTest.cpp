/*
 * Checks how a stat asset turns its level index into a value: reads are offsets from the current
 * level, and an index outside the list is clamped and logged. The fixture creates the stats in the
 * asset registry and writes their fields directly; the last test loads them from JSON content
 * instead. Most checks pair the returned value with the number of log entries, so a silent clamp
 * fails too.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRegistry.h"
#include "game/Unlockables/StatSO.h"
#include "support/TestWorld.h"

namespace {

using engine::LogLevel;
using game::StatSO;

class StatSOTest : public testing_support::TestWorld {
protected:
    // The counter gives each asset its own name, so one test can hold several stats. The level is
    // written straight to the field and so skips the clamping in SetStatIndex.
    StatSO* Stat(std::vector<float> values, int level = 0) {
        auto* s = engine::AssetRegistry::Get().Create<StatSO>("Stat" + std::to_string(++made));
        s->statValues = std::move(values);
        s->statIndex = level;
        return s;
    }
    int made = 0;
};

TEST_F(StatSOTest, LevelsReadValuesAndReportMaxed) {
    auto* s = Stat({1, 1.5f, 2});
    EXPECT_FLOAT_EQ(s->GetStatValue(0), 1.0f);
    EXPECT_FLOAT_EQ(s->GetStatValue(1), 1.5f);
    EXPECT_FALSE(s->IsMaxed());
    EXPECT_EQ(s->MaxValue(), 2);
    s->SetStatIndex(2);
    EXPECT_TRUE(s->IsMaxed());
    EXPECT_FLOAT_EQ(s->GetStatValue(0), 2.0f);
    EXPECT_EQ(log().Count(LogLevel::Warning), 0u);
}

TEST_F(StatSOTest, SetStatIndexClampsAtBothEndsWithWarning) {
    struct Case {
        int set;
        int stored;
        const char* warning;
    } cases[] = {
        {3, 2, "Cannot increase stat index past the number of stat values"},
        {7, 2, "Cannot increase stat index past the number of stat values"},
        {-1, 0, "below the first stat value"},
        {1, 1, nullptr},
    };
    for (auto& c : cases) {
        // Starting at level 2 makes the stored 0 and 1 proof that the index really moved.
        auto* s = Stat({1, 1.5f, 2}, 2);
        log().Clear();
        s->SetStatIndex(c.set);
        EXPECT_EQ(s->StatIndex(), c.stored) << "set " << c.set;
        if (c.warning) {
            EXPECT_TRUE(log().Contains(LogLevel::Warning, c.warning)) << log().Dump();
            EXPECT_EQ(log().Count(LogLevel::Warning), 1u);
        } else {
            EXPECT_EQ(log().Count(LogLevel::Warning), 0u);
        }
    }
}

TEST_F(StatSOTest, ReadingPastTheLevelsClampsAndLogs) {
    auto* s = Stat({1, 1.5f, 2}, 2);
    // Level 2 plus offset 1 asks for index 3 of three values, so the last one comes back.
    EXPECT_FLOAT_EQ(s->GetStatValue(1), 2.0f);
    EXPECT_EQ(log().Count(LogLevel::Error), 1u);
    s->statIndex = -4;  // only a damaged save carries this
    EXPECT_FLOAT_EQ(s->GetStatValue(0), 1.0f);
    EXPECT_EQ(log().Count(LogLevel::Error), 2u);
    auto* empty = Stat({});
    EXPECT_FLOAT_EQ(empty->GetStatValue(0), 0.0f);
}

TEST_F(StatSOTest, ContentNeedsAtLeastOneValue) {
    engine::ContentErrors errors;
    EXPECT_FALSE(engine::AssetRegistry::Get().LoadText(R"([{"type":"StatSO","name":"Hollow","statType":"Luck"}])",
                                                        "stats.json", errors));
    EXPECT_TRUE(errors.Contains("Hollow")) << errors.ToString();
    errors = {};
    ASSERT_TRUE(engine::AssetRegistry::Get().LoadText(
        R"([{"type":"StatSO","name":"Luck","statType":"Luck","statValues":[1,1.1]}])", "stats.json", errors))
        << errors.ToString();
    auto* luck = engine::AssetRegistry::Get().Find<StatSO>("Luck");
    EXPECT_EQ(luck->statType, StatSO::StatTypes::Luck);
    // Pins the numbers behind the names: adding or removing an enumerator ahead of these shifts
    // them and fails here.
    EXPECT_EQ(static_cast<int>(StatSO::StatTypes::MaxHealth), 7);
    EXPECT_EQ(static_cast<int>(StatSO::StatTypes::None), 29);
}

}  // namespace
