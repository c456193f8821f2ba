/*
 * Does calendar arithmetic on a single tick count, reads and writes ISO 8601 text, and gives the
 * current time from a replaceable source. Ticks count from 0001-01-01 and hold the reading at the
 * value's own offset; the date is worked out from them on demand, through days relative to 1970.
 * FromParts() checks the ranges of separate fields, and ParseIso8601() relies on it for that.
 * Clock::Now() asks whichever source was last set, the system clock by default.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/StaticReset.h"

namespace engine {

namespace {

// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kUnixEpochDays = 719162;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // lets one formula serve every year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March, starting at 0. The 153 formula sums the lengths of the
    // months before: 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 moves the origin from 0000-03-01 to 1970-01-01.
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on
    // the last day of a leap year or era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The last tick of 9999-12-31 (3652059 days after 0001-01-01).
constexpr int64_t kMaxTicks = int64_t{3652059} * DateTime::TicksPerDay - 1;

std::shared_ptr<ClockSource>& Current() {
    static std::shared_ptr<ClockSource> source = std::make_shared<SystemClockSource>();
    return source;
}

}  // namespace

QUELMIRE_STATIC_RESET(Clock) { Clock::Reset(); }

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return {static_cast<int64_t>(std::llround(seconds * static_cast<double>(TicksPerSecond)))};
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t fractionTicks) {
    // The month is tested before DaysInMonth() is called, since that indexes its table with month
    // - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= TicksPerSecond)
        return std::nullopt;
    DateTime t;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    t.ticks = days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond +
              fractionTicks;
    return t;
}

// Relabels the same clock reading, so the instant it names can change; ToOffset() keeps the
// instant and moves the reading.
DateTime DateTime::WithOffset(int minutes) const {
    DateTime t = *this;
    t.offsetMinutes = minutes;
    t.hasOffset = true;
    return t;
}

DateTime DateTime::ToOffset(int minutes) const {
    DateTime t;
    t.ticks = UtcTicks() + static_cast<int64_t>(minutes) * 60 * TicksPerSecond;
    if (t.ticks < 0) t.ticks = 0;
    if (t.ticks > kMaxTicks) t.ticks = kMaxTicks;
    t.offsetMinutes = minutes;
    t.hasOffset = true;
    return t;
}

void DateTime::Civil(int& y, int& m, int& d) const { CivilFromDays(ticks / TicksPerDay - kUnixEpochDays, y, m, d); }

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

// The upper test subtracts the span from the limit rather than adding it to the ticks, so a large
// positive span cannot overflow.
DateTime DateTime::Add(TimeSpan span) const {
    DateTime t = *this;
    // Clamped to the calendar's range rather than wrapping into nonsense.
    if (span.ticks > 0 && t.ticks > kMaxTicks - span.ticks) t.ticks = kMaxTicks;
    else if (span.ticks < 0 && t.ticks < -span.ticks) t.ticks = 0;
    else t.ticks += span.ticks;
    return t;
}

std::string DateTime::ToIso8601() const {
    int y, m, d;
    Civil(y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    std::string s = buf;
    if (int64_t frac = FractionTicks(); frac != 0) {
        // Seven digits with leading zeros, then trailing zeros are cut: 2500000 becomes .25. The
        // non-zero check above guarantees a digit that stops the trimming.
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(frac));
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        s += f;
    }
    if (hasOffset) {
        // The sign is written apart, since dividing a negative offset would put a minus in both
        // parts: -90 prints as -01:30.
        int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
        s += buf;
    }
    return s;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    size_t pos = 0;
    auto digits = [&](size_t count, int& out) {
        if (pos + count > text.size()) return false;
        int v = 0;
        for (size_t i = 0; i < count; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        pos += count;
        return true;
    };
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int y, mo, d, h, mi, s;
    if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d) || !expect('T') ||
        !digits(2, h) || !expect(':') || !digits(2, mi) || !expect(':') || !digits(2, s))
        return std::nullopt;
    int64_t frac = 0;
    if (expect('.')) {
        int64_t scale = TicksPerSecond;
        size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are read but dropped, not rounded.
            if (count < 7) {
                scale /= 10;
                frac += (text[pos] - '0') * scale;
            }
            ++count;
            ++pos;
        }
        if (count == 0) return std::nullopt;
    }
    auto t = FromParts(y, mo, d, h, mi, s, frac);
    if (!t) return std::nullopt;
    // Text that ends here named no offset, and the result is returned without one being set.
    if (pos == text.size()) return t;
    if (expect('Z')) return pos == text.size() ? std::optional(t->WithOffset(0)) : std::nullopt;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh, om;
        if (!digits(2, oh) || !expect(':') || !digits(2, om) || pos != text.size() || oh > 14 || om > 59)
            return std::nullopt;
        return t->WithOffset(sign * (oh * 60 + om));
    }
    return std::nullopt;
}

DateTime SystemClockSource::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t sinceEpoch = duration_cast<duration<int64_t, std::ratio<1, DateTime::TicksPerSecond>>>(now.time_since_epoch()).count();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    int offset = static_cast<int>(local.tm_gmtoff / 60);
    DateTime utc = DateTime().Add(TimeSpan::FromTicks(kUnixEpochDays * DateTime::TicksPerDay + sinceEpoch));
    // The value is marked as UTC first, so that ToOffset() starts from the right instant; an
    // offset of 120 moves the reading two hours ahead.
    return utc.WithOffset(0).ToOffset(offset);
}

DateTime Clock::Now() { return Current()->Now(); }

// Hands back the previous source so that a caller can restore it later. Null installs a new system
// clock, so Now() has a source to call.
std::shared_ptr<ClockSource> Clock::SetSource(std::shared_ptr<ClockSource> source) {
    auto old = Current();
    Current() = source ? std::move(source) : std::make_shared<SystemClockSource>();
    return old;
}

}  // namespace engine
