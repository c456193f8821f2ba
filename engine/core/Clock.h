#pragma once
// Local wall time with its UTC offset. Game code asks Clock::Now(); tests swap
// in a ManualClock so offline progress, shop refreshes and save stamps are
// exact.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time in 100 ns ticks.
struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerSecond = 10'000'000;
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromTicks(int64_t t) { return {t}; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    TimeSpan operator-() const { return {-ticks}; }
    TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    auto operator<=>(const TimeSpan&) const = default;
};

// A date and time on the local wall clock, with the UTC offset it was taken
// at. The default value is the first instant of year 1 with no offset: the
// "never set" date. Ordering and equality compare instants.
class DateTime {
public:
    static constexpr int64_t TicksPerSecond = TimeSpan::TicksPerSecond;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;

    DateTime() = default;
    static DateTime MinValue() { return {}; }
    // A wall time without offset; none when a part is out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                             int64_t fractionTicks = 0);
    // The same wall time, stamped with an offset from UTC.
    DateTime WithOffset(int offsetMinutes) const;
    // The same instant seen from another offset.
    DateTime ToOffset(int offsetMinutes) const;

    int64_t Ticks() const { return ticks; }
    // Ticks of the instant in UTC (an unstamped time counts as UTC).
    int64_t UtcTicks() const { return ticks - static_cast<int64_t>(offsetMinutes) * 60 * TicksPerSecond; }
    int UtcOffsetMinutes() const { return offsetMinutes; }
    bool HasOffset() const { return hasOffset; }
    bool IsMinValue() const { return ticks == 0 && !hasOffset; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(TimeOfDay() / (3600 * TicksPerSecond)); }
    int Minute() const { return static_cast<int>(TimeOfDay() / (60 * TicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(TimeOfDay() / TicksPerSecond % 60); }
    int64_t FractionTicks() const { return TimeOfDay() % TicksPerSecond; }

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    TimeSpan operator-(const DateTime& o) const { return {UtcTicks() - o.UtcTicks()}; }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    bool operator==(const DateTime& o) const { return UtcTicks() == o.UtcTicks(); }
    std::strong_ordering operator<=>(const DateTime& o) const { return UtcTicks() <=> o.UtcTicks(); }

    // ISO 8601: "2026-12-27T15:49:29.5+01:00". The fraction has one to seven
    // digits without trailing zeros and is left out when zero; the offset is
    // left out for an unstamped time ("0001-01-01T00:00:00").
    std::string ToIso8601() const;
    // Reads the form above; also accepts "Z" as the offset. None on bad text.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

private:
    int64_t TimeOfDay() const { return ticks % TicksPerDay; }
    void Civil(int& y, int& m, int& d) const;
    int64_t ticks = 0;  // since 0001-01-01T00:00:00 on the wall clock
    int offsetMinutes = 0;
    bool hasOffset = false;
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // The local wall time with its offset.
    virtual DateTime Now() = 0;
};

// The operating system's clock and time zone.
class SystemClockSource : public ClockSource {
public:
    DateTime Now() override;
};

// For tests: stands still until set or advanced.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(DateTime start = *DateTime::FromParts(2026, 1, 1, 12, 0, 0)) : now(start) {}
    DateTime Now() override { return now; }
    void Set(DateTime t) { now = t; }
    void Advance(TimeSpan span) { now = now.Add(span); }
    void AdvanceSeconds(double seconds) { now = now.AddSeconds(seconds); }

private:
    DateTime now;
};

class Clock {
public:
    static DateTime Now();
    static DateTime UtcNow() { return Now().ToOffset(0); }
    // Swaps the source; returns the previous one. Null restores the system clock.
    static std::shared_ptr<ClockSource> SetSource(std::shared_ptr<ClockSource> source);
    static void Reset() { SetSource(nullptr); }
};

}  // namespace engine
