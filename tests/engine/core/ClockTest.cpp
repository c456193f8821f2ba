/*
 * Checks date parsing, printing and arithmetic, then the clock that hands out the current time. A
 * time may carry an offset from UTC or none; comparing and subtracting work on the instant, while
 * the parts and the text show local time. The clock reads from a replaceable source, which the
 * fixture sets back to the system clock between cases.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "support/TestWorld.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

TEST(DateTimeTest, IsoTextRoundTrips) {
    struct Case {
        const char* text;
        const char* canonical;  // null: same as text
    };
    // Times hold seven decimals of a second. Longer fractions are cut, not rounded: .123456789
    // gives .1234567, where rounding would give .1234568. Trailing zeros are dropped, Z is printed
    // as +00:00, and a text without an offset stays without one.
    const Case cases[] = {
        {"0001-01-01T00:00:00", nullptr},
        {"2026-12-27T15:49:29+01:00", nullptr},
        {"2026-12-27T15:49:29.5+01:00", nullptr},
        {"2024-02-29T23:59:59.1234567-05:30", nullptr},
        {"2026-06-01T00:00:00.0000001+00:00", nullptr},
        {"2026-06-01T08:00:00.250Z", "2026-06-01T08:00:00.25+00:00"},
        {"2026-06-01T08:00:00.123456789+02:00", "2026-06-01T08:00:00.1234567+02:00"},
        {"9999-12-31T23:59:59.9999999", nullptr},
    };
    for (const auto& c : cases) {
        auto t = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ToIso8601(), c.canonical ? c.canonical : c.text);
    }
}

TEST(DateTimeTest, BadTextIsRefused) {
    // Among these, 2026 is not a leap year, so 29 February is refused, as are hour 24, an offset
    // hour of one digit, a dot with no digits after it, and year 0.
    for (const char* bad : {"", "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-01-01 00:00:00",
                            "2026-01-01T24:00:00", "2026-01-01T00:00:00+1:00", "2026-01-01T00:00:00.",
                            "2026-01-01T00:00:00+01:00x", "0000-01-01T00:00:00", "yesterday"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}

TEST(DateTimeTest, PartsAndArithmeticCrossDaysAndLeapYears) {
    auto t = *DateTime::FromParts(2024, 2, 28, 23, 30, 0);
    // 23:30 plus one hour is 00:30 on 29 February, as 2024 is a leap year. Two full days from the
    // start lead to 1 March.
    auto later = t.AddSeconds(3600);
    EXPECT_EQ(later.Year(), 2024);
    EXPECT_EQ(later.Month(), 2);
    EXPECT_EQ(later.Day(), 29);
    EXPECT_EQ(later.Hour(), 0);
    EXPECT_EQ(later.Minute(), 30);
    EXPECT_DOUBLE_EQ((later - t).TotalSeconds(), 3600.0);
    EXPECT_EQ(t.AddSeconds(86400 * 2).Month(), 3);
    // Below the first instant stays at it rather than wrapping.
    EXPECT_TRUE(DateTime::MinValue().AddSeconds(-5).IsMinValue());
}

TEST(DateTimeTest, ComparesInstantsAcrossOffsets) {
    // WithOffset attaches an offset and keeps the clock time: 14:00 at +120 minutes and 13:00 at
    // +60 are both 12:00 UTC. ToOffset instead keeps the instant and changes the clock time.
    auto berlin = DateTime::FromParts(2026, 7, 1, 14, 0, 0)->WithOffset(120);
    auto london = DateTime::FromParts(2026, 7, 1, 13, 0, 0)->WithOffset(60);
    auto utc = berlin.ToOffset(0);
    EXPECT_EQ(berlin, london);
    EXPECT_EQ(utc.Hour(), 12);
    EXPECT_EQ(utc.ToIso8601(), "2026-07-01T12:00:00+00:00");
    EXPECT_LT(london, london.AddSeconds(1));
    EXPECT_DOUBLE_EQ((london.AddSeconds(15.5) - berlin).TotalSeconds(), 15.5);
}

class ClockTest : public testing_support::TestWorld {};

TEST_F(ClockTest, ManualClockIsInjectedAndResetBetweenCases) {
    // Shared with the clock, so the test can keep moving the time after handing it over.
    auto manual = std::make_shared<engine::ManualClock>(*DateTime::FromParts(2026, 3, 1, 9, 0, 0));
    engine::Clock::SetSource(manual);
    EXPECT_EQ(engine::Clock::Now().ToIso8601(), "2026-03-01T09:00:00");
    // The clock time stays 09:00 and gains an offset of -5 hours. After 90 seconds that is
    // 09:01:30 local, or 14:01:30 UTC.
    manual->Set(manual->Now().WithOffset(-300));
    manual->AdvanceSeconds(90);
    EXPECT_EQ(engine::Clock::Now().ToIso8601(), "2026-03-01T09:01:30-05:00");
    EXPECT_EQ(engine::Clock::UtcNow().ToIso8601(), "2026-03-01T14:01:30+00:00");
}

TEST_F(ClockTest, SystemClockGivesLocalTimeWithOffset) {
    // The previous case's manual clock is gone.
    auto now = engine::Clock::Now();
    EXPECT_TRUE(now.HasOffset());
    EXPECT_GE(now.Year(), 2024);
    auto utc = engine::Clock::UtcNow();
    // The two reads happen at slightly different moments, hence the slack. The local offset plays
    // no part, since the difference is between instants.
    EXPECT_LT(std::abs((utc - now).TotalSeconds()), 5.0);
}

}  // namespace
