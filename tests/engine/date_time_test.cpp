/*
 * Checks the engine's time span and date types at the level of single ticks of 100 ns: field
 * splitting, rounding, range limits, text output and parsing, and conversion between UTC and local
 * time. The expected values are written out by hand, except in the last two tests, which compare
 * the engine's offsets with the C library's over a whole year. The tests share process state,
 * namely the TZ environment variable and the engine clock, so a test that changes either has to
 * put it back. Zones are given as POSIX rule strings and pinned by a scoped object whose
 * destructor restores the previous setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/TimeSpan.h"
#include "engine/testing/ManualClock.h"

namespace date_time_test {

using Engine::ArgumentOutOfRangeException;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::OverflowException;
using Engine::TimeSpan;

namespace {

// Pins the process's time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // getenv returns a pointer into the environment, which the setenv below may overwrite or
        // move, so the old value is copied into a string first.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        // localtime_r is not required to look at TZ by itself; tzset makes the C library take up
        // the new value before the test body runs.
        tzset();
    }
    // Runs on each way out of the scope, including the early return of a failed ASSERT. Nested
    // objects unwind in reverse order, so each one puts back what it found.
    ~TimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Holds no value when TZ was not set at all. That differs from TZ set to an empty string, and
    // the destructor has to unset the variable in the first case only.
    std::optional<std::string> old_;
};

}  // namespace

// Components are what is left after the larger units are taken out, while totals express the whole
// span in one unit: 3903.2 s is 3600 + 300 + 3.2.
TEST(TimeSpanTest, ComponentsAndTotals) {
    const TimeSpan span = TimeSpan::FromSeconds(3903.2);  // 1 h 5 m 3.2 s
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 5);
    EXPECT_EQ(span.Seconds(), 3);
    EXPECT_EQ(span.Milliseconds(), 200);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 3903.2 / 3600);
    // A negative span splits toward zero and each part carries the sign, so -1.5 s is -1 s and
    // -500 ms, not -2 s and +500 ms.
    const TimeSpan negative = TimeSpan::FromSeconds(-1.5);
    EXPECT_EQ(negative.Seconds(), -1);
    EXPECT_EQ(negative.Milliseconds(), -500);
    // The three-argument form takes hours, minutes and seconds, and a part beyond its usual range
    // carries over: 90 minutes become 1 h 30 min.
    EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
    // The minimum is -2^63 ticks. Its fraction is .4775808 s, which is cut to -477 ms, so
    // splitting must work without first negating the value, because its positive counterpart does
    // not fit in 64 bits.
    const TimeSpan min = TimeSpan::MinValue();
    EXPECT_EQ(min.Days(), -10675199);
    EXPECT_EQ(min.Hours(), -2);
    EXPECT_EQ(min.Minutes(), -48);
    EXPECT_EQ(min.Seconds(), -5);
    EXPECT_EQ(min.Milliseconds(), -477);
}

// One millisecond is 10,000 ticks. 0.0004 s is 0.4 ms and becomes 0, while 0.0005 s is exactly
// half a millisecond and goes up to one, or down to minus one when negative.
TEST(TimeSpanTest, FromRoundsToMillisecondsHalfAwayFromZero) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromSeconds(0.0005).Ticks(), 10'000);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.0005).Ticks(), -10'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(1, 0, 0, 0));
    // 1e10 days would be 8.64e21 ticks, far past the 64-bit limit of about 9.22e18, so the range
    // has to be tested while the value is still a double.
    EXPECT_THROW(TimeSpan::FromDays(1e10), OverflowException);
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
}

// A span is a signed 64-bit tick count, whose negative side reaches one tick further than its
// positive side. Negating the minimum or taking its absolute value therefore has no valid result
// and throws instead of wrapping.
TEST(TimeSpanTest, OverflowAtTheEdges) {
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), OverflowException);
    EXPECT_THROW(-TimeSpan::MinValue(), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), OverflowException);
    EXPECT_EQ((-TimeSpan::MaxValue()).Ticks(), -INT64_MAX);
    EXPECT_EQ(TimeSpan(-5).Duration().Ticks(), 5);
    EXPECT_THROW(TimeSpan(10675200, 0, 0, 0), ArgumentOutOfRangeException);
    // The parts add up to about 7.86e12 seconds, which still fits in 64 bits, but multiplied by
    // ten million ticks it does not. The range check has to come before that multiplication.
    EXPECT_THROW(TimeSpan(INT32_MAX, INT32_MAX, INT32_MAX), ArgumentOutOfRangeException);
    // This is the largest span of whole seconds: 10675199 days and 2:48:05 make 922,337,203,685 s,
    // and only the fraction .4775807 is left above it.
    EXPECT_NO_THROW(TimeSpan(10675199, 2, 48, 5));
    EXPECT_NO_THROW(TimeSpan(-10675199, -2, -48, -5));
}

TEST(TimeSpanTest, TextFormsAndParse) {
    struct Case {
        TimeSpan span;
        const char* format;
        const char* text;
    };
    // "c" shows days and the seven-digit fraction only when they are not zero, and "G" shows both
    // even at zero. In custom forms "fff" keeps trailing zeros and "FFF" drops them, which is why
    // 1500 ms gives "1.500" and "1.5".
    const Case cases[] = {
        {TimeSpan(1, 2, 3), "", "01:02:03"},
        {TimeSpan(2, 1, 2, 3, 400), "", "2.01:02:03.4000000"},
        {-TimeSpan(1, 2, 3), "c", "-01:02:03"},
        {TimeSpan(2, 1, 2, 3, 400), "g", "2:1:02:03.4"},
        {TimeSpan(1, 2, 3), "G", "0:01:02:03.0000000"},
        {TimeSpan(1, 2, 3), "hh\\:mm\\:ss", "01:02:03"},
        {TimeSpan(3, 4, 5, 6), "d'd 'h'h'", "3d 4h"},
        {TimeSpan::FromMilliseconds(1500), "s\\.fff", "1.500"},
        {TimeSpan::FromMilliseconds(1500), "s\\.FFF", "1.5"},
        {TimeSpan::MaxValue(), "", "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "", "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.span.ToString(c.format), c.text);
        // Only these two forms are read back. A custom form may drop parts of the span, as "3d 4h"
        // loses the minutes and seconds, so it cannot give the same value again.
        if (std::string(c.format).empty() || std::string(c.format) == "c") {
            EXPECT_EQ(TimeSpan::Parse(c.text), c.span);
        }
    }
    // The number of parts decides their meaning: a single number counts days, two parts are hours
    // and minutes, and digits after the point are a decimal fraction, so ".5" is 500 ms.
    EXPECT_EQ(TimeSpan::Parse(" 5 "), TimeSpan(5, 0, 0, 0));
    EXPECT_EQ(TimeSpan::Parse("1:30"), TimeSpan(1, 30, 0));
    EXPECT_EQ(TimeSpan::Parse("00:00:01.5"), TimeSpan::FromMilliseconds(1500));
    // Well-formed text with a part out of range raises OverflowException, while text of the wrong
    // shape, such as five parts, raises FormatException.
    EXPECT_THROW(TimeSpan::Parse("24:00:00"), OverflowException);
    // One tick above the maximum. The same digits with a minus sign are the valid minimum in the
    // table above, so the parser has to know the sign before it judges the size.
    EXPECT_THROW(TimeSpan::Parse("10675199.02:48:05.4775808"), OverflowException);
    EXPECT_THROW(TimeSpan::Parse("1:2:3:4:5"), Engine::FormatException);
    EXPECT_THROW(TimeSpan(1).ToString("x"), Engine::FormatException);
    EXPECT_THROW(TimeSpan(1).ToString("hh:mm"), Engine::FormatException);  // ':' must be escaped
    // Starting from 7 shows that a failed TryParse resets its output to zero and does not leave
    // the old value.
    TimeSpan out(7);
    EXPECT_FALSE(TimeSpan::TryParse("abc", out));
    EXPECT_EQ(out, TimeSpan());
}

TEST(DateTimeTest, CalendarFields) {
    const DateTime d(2024, 2, 29, 13, 45, 30, 123);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 30);
    EXPECT_EQ(d.Millisecond(), 123);
    // January's 31 days plus 29 in February make day 60.
    EXPECT_EQ(d.DayOfYear(), 60);
    EXPECT_EQ(d.DayOfWeek(), Engine::DayOfWeek::Thursday);
    EXPECT_EQ(d.Date(), DateTime(2024, 2, 29));
    // The five-argument form of TimeSpan starts with days, so the zero here is the day count and
    // 13 the hours.
    EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 13, 45, 30, 123));
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    const DateTime max = DateTime::MaxValue();
    EXPECT_EQ(max.Year(), 9999);
    EXPECT_EQ(max.Month(), 12);
    EXPECT_EQ(max.Day(), 31);
    EXPECT_EQ(max.ToString("o"), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime::MinValue().ToString("o"), "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::MinValue().DayOfWeek(), Engine::DayOfWeek::Monday);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeException);
    // Hour 24 is refused and not carried into the next day. The date constructor is stricter here
    // than the span constructor, which accepts 90 minutes.
    EXPECT_THROW(DateTime(2023, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    // Valid tick counts run from 0 to MaxTicks inclusive; this line and the next step one past
    // each end.
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
}

TEST(DateTimeTest, ArithmeticAtTheEdges) {
    EXPECT_THROW(DateTime::MaxValue() + TimeSpan(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue() + TimeSpan::MinValue(), ArgumentOutOfRangeException);
    // Subtracting the smallest span means adding 2^63 ticks, which overflows 64 bits before any
    // comparison with MaxTicks could be made. Signed overflow is undefined in C++, so the limit
    // must be tested without computing the sum.
    EXPECT_THROW(DateTime::MaxValue() - TimeSpan::MinValue(), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), ArgumentOutOfRangeException);
    // NaN is neither below nor above any bound, so a plain two-sided range comparison would let it
    // pass.
    EXPECT_THROW(DateTime::MinValue().AddDays(std::nan("")), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue().AddYears(10000), ArgumentOutOfRangeException);
    EXPECT_EQ((DateTime::MaxValue() - DateTime::MinValue()).Ticks(), DateTime::MaxTicks);
    // When the target month is shorter, the day is cut to that month's last one: 31 January plus a
    // month is 29 February, and 29 February plus a year is 28 February.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Going back 14 months crosses two year boundaries' worth of counting: twelve lead to March
    // 2023 and two more to January 2023.
    EXPECT_EQ(DateTime(2024, 3, 15).AddMonths(-14), DateTime(2023, 1, 15));
    // Added seconds are rounded to whole milliseconds: 1.0006 s is 1000.6 ms and adds 1001, while
    // 0.0004 s adds nothing.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(1.0006), DateTime(2024, 1, 1, 0, 0, 1, 1));
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.0004), DateTime(2024, 1, 1));
    EXPECT_EQ(DateTime(2024, 1, 1, DateTimeKind::Utc).AddHours(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));  // kind is not compared
}

TEST(DateTimeTest, UnixConversions) {
    const DateTime epoch = DateTime::UnixEpoch();
    EXPECT_EQ(epoch.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(epoch.ToUnixTimeSeconds(), 0);
    EXPECT_EQ(DateTime(epoch.Ticks() + 15'000'000, DateTimeKind::Utc).ToUnixTimeSeconds(), 1);
    // 1.5 s before the epoch lies in second -2. Plain integer division would cut toward zero and
    // give -1, putting times on both sides of the epoch into the wrong second.
    EXPECT_EQ(DateTime(epoch.Ticks() - 15'000'000, DateTimeKind::Utc).ToUnixTimeSeconds(), -2);  // floored
    EXPECT_EQ(DateTime(epoch.Ticks() - 5'000, DateTimeKind::Utc).ToUnixTimeMilliseconds(), -1);
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(1'700'000'000).ToString("o"), "2023-11-14T22:13:20.0000000Z");
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(-1).ToString("o"), "1969-12-31T23:59:59.9990000Z");
    // The seconds from 1 January 0001 to the epoch: 719,162 days of 86,400 s. It is the lowest
    // value accepted.
    EXPECT_EQ(DateTime::FromUnixTimeSeconds(-62'135'596'800), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixTimeMilliseconds(253'402'300'799'999).ToUnixTimeMilliseconds(),
              253'402'300'799'999);
    // The first second of the year 10000, just past the last millisecond accepted above. The next
    // line goes one millisecond below the lower end.
    EXPECT_THROW(DateTime::FromUnixTimeSeconds(253'402'300'800), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::FromUnixTimeMilliseconds(-62'135'596'800'001), ArgumentOutOfRangeException);
}

TEST(DateTimeTest, NowReadsTheEngineClock) {
    // With the zone at UTC, the local date read by Today is the same as the UTC date of the manual
    // clock.
    TimeZone zone("UTC");
    // The test keeps its own shared pointer, so it can still move the clock after handing it to
    // the engine.
    auto clock = std::make_shared<Engine::Testing::ManualClock>(Engine::Testing::DefaultTestTime());
    Engine::Clock::Set(clock);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1, DateTimeKind::Utc));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // 1,234,567,899 ns are 12,345,678.99 ticks. The part below one tick is cut off, not rounded,
    // so the count ends in 678.
    clock->Advance(std::chrono::nanoseconds(1'234'567'899));
    EXPECT_EQ(DateTime::UtcNow().Ticks(), DateTime(2026, 1, 1).Ticks() + 12'345'678);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 1));
    // The two readings of UtcNow agree only because the manual clock stands still between calls.
    // With a running clock this comparison could fail.
    EXPECT_EQ(DateTime::FromSystemTime(DateTime::UtcNow().ToSystemTime()), DateTime::UtcNow());
    // Clock::Set is static, so its effect would outlast this test. The checks above are EXPECTs,
    // which let a failing test still reach this line.
    Engine::Clock::Set(nullptr);
}

TEST(DateTimeTest, LocalTimeFollowsTheProcessZone) {
    TimeZone zone("EST5EDT,M3.2.0,M11.1.0");  // POSIX rules: no zone database needed
    const DateTime winterUtc(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    // In POSIX zone strings a positive number lies west of Greenwich, so EST5 is UTC-5 and noon
    // UTC becomes 07:00. In July daylight time makes it UTC-4, hence 08:00 below.
    const DateTime winterLocal = winterUtc.ToLocalTime();
    EXPECT_EQ(winterLocal.Kind(), DateTimeKind::Local);
    EXPECT_EQ(winterLocal, DateTime(2026, 1, 15, 7, 0, 0));
    EXPECT_EQ(DateTime(2026, 7, 15, 12, 0, 0, DateTimeKind::Utc).ToLocalTime(),
              DateTime(2026, 7, 15, 8, 0, 0));
    EXPECT_EQ(winterLocal.ToUniversalTime(), winterUtc);
    // The kind needs a check of its own, because equality of two dates ignores it.
    EXPECT_EQ(winterLocal.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // Unspecified reads as UTC going local and as local going UTC.
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0).ToLocalTime(), winterLocal);
    EXPECT_EQ(DateTime(2026, 1, 15, 7, 0, 0).ToUniversalTime(), winterUtc);
    EXPECT_EQ(winterLocal.ToString("zzz"), "-05:00");
    EXPECT_EQ(winterLocal.ToString("o"), "2026-01-15T07:00:00.0000000-05:00");
    // A local time is taken back to UTC before its seconds are counted: 07:00 at UTC-5 and 12:00
    // UTC are the same instant.
    EXPECT_EQ(winterLocal.ToUnixTimeSeconds(), winterUtc.ToUnixTimeSeconds());
    // Conversions saturate at the range's ends.
    EXPECT_EQ(DateTime(0, DateTimeKind::Utc).ToLocalTime(), DateTime::MinValue());
    // At UTC-5 the first conversion would land five hours below tick 0 and this one five hours
    // above MaxTicks. Both stop at the end of the range, while the arithmetic operators throw
    // there.
    EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Local).ToUniversalTime(), DateTime::MaxValue());
}

// The zone is read again after every way the environment can change under
// it: TZ set, replaced and unset, other variables added and removed around
// it (which moves or grows the array), TZ added after the array was grown.
TEST(DateTimeTest, TheZoneFollowsEveryChangeOfTheEnvironment) {
    // Restores the zone of the test run at the end, whatever the lambdas below did to TZ in
    // between.
    TimeZone pinned("UTC");
    const DateTime utc(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    const DateTime local(2026, 1, 15, 12, 0, 0, DateTimeKind::Local);
    // Noon UTC read as local time, minus noon, is the zone's offset in hours: in EST5 it gives 7 -
    // 12 = -5.
    const auto hoursAhead = [&] {
        return (utc.ToLocalTime() - DateTime(2026, 1, 15, 12, 0, 0)).TotalHours();
    };
    // Measures the same offset through the opposite conversion: noon in EST5 is 17:00 UTC, and 12
    // - 17 = -5. Both lambdas must agree, so a stale zone in either direction shows up.
    const auto hoursBehindLocal = [&] { return (utc - local.ToUniversalTime()).TotalHours(); };
    const auto inZone = [](const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    };
    const auto withoutZone = [] {
        unsetenv("TZ");
        tzset();
    };
    EXPECT_EQ(hoursAhead(), 0);
    inZone("EST5");
    EXPECT_EQ(hoursAhead(), -5);
    EXPECT_EQ(hoursBehindLocal(), -5);
    // Variables around TZ come and go: the answer stays.
    setenv("MOORFIELD_TEST_ZONE_NEIGHBOUR_A", "1", 1);
    EXPECT_EQ(hoursAhead(), -5);
    unsetenv("MOORFIELD_TEST_ZONE_NEIGHBOUR_A");
    EXPECT_EQ(hoursAhead(), -5);
    EXPECT_EQ(hoursBehindLocal(), -5);
    inZone("JST-9");
    EXPECT_EQ(hoursAhead(), 9);
    EXPECT_EQ(hoursBehindLocal(), 9);
    // Without TZ the C library's default zone (the test run's) applies; an
    // array grown and shrunk while TZ is missing still shows TZ added later.
    withoutZone();
    // The default zone depends on the machine, so its offset is measured here and later readings
    // are compared with it instead of with a fixed number.
    const double fallback = hoursAhead();
    setenv("MOORFIELD_TEST_ZONE_NEIGHBOUR_B", "1", 1);
    EXPECT_EQ(hoursAhead(), fallback);
    unsetenv("MOORFIELD_TEST_ZONE_NEIGHBOUR_B");
    EXPECT_EQ(hoursAhead(), fallback);
    // The new zone must differ from the default, or a missed change would go unnoticed. If the
    // default already is UTC+3, EST5 is used in place of MSK-3.
    inZone(fallback == 3 ? "EST5" : "MSK-3");
    EXPECT_EQ(hoursAhead(), fallback == 3 ? -5 : 3);
    EXPECT_EQ(hoursBehindLocal(), fallback == 3 ? -5 : 3);
}

TEST(DateTimeTest, EnUsTextForms) {
    TimeZone zone("UTC");
    // The single-digit day, minute and second tell padded forms from unpadded ones, hour 20 tells
    // the 12-hour clock from the 24-hour one, and 40 ms shows whether zeros of the fraction are
    // kept.
    const DateTime d(2026, 12, 6, 20, 5, 3, 40);
    struct Case {
        const char* format;
        const char* text;
    };
    // A single letter selects a standard form, so "d" is the short date. A percent sign turns the
    // letter into a custom form, and "%d" gives just the day. Quoted text and a character after a
    // backslash are copied as they are.
    const Case cases[] = {
        {"", "12/6/2026 8:05:03 PM"},
        {"G", "12/6/2026 8:05:03 PM"},
        {"g", "12/6/2026 8:05 PM"},
        {"d", "12/6/2026"},
        {"D", "Sunday, December 6, 2026"},
        {"f", "Sunday, December 6, 2026 8:05 PM"},
        {"t", "8:05 PM"},
        {"T", "8:05:03 PM"},
        {"M", "December 6"},
        {"Y", "December 2026"},
        {"s", "2026-12-06T20:05:03"},
        {"u", "2026-12-06 20:05:03Z"},
        {"o", "2026-12-06T20:05:03.0400000"},
        {"r", "Sun, 06 Dec 2026 20:05:03 GMT"},
        {"yyyy-MM-dd HH:mm:ss.fff", "2026-12-06 20:05:03.040"},
        {"ddd d MMM yy h:m:s t", "Sun 6 Dec 26 8:5:3 P"},
        {"HH:mm:ss.FFF", "20:05:03.04"},
        {"%d", "6"},
        {"'day' dd\\!", "day 06!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(d.ToString(c.format), c.text);
    }
    // The 12-hour clock has no hour 0: midnight and noon both print as 12 and differ only in AM
    // and PM.
    EXPECT_EQ(DateTime(2026, 1, 1, 0, 30, 0).ToString(), "1/1/2026 12:30:00 AM");
    EXPECT_EQ(DateTime(2026, 1, 1, 12, 0, 0).ToString("t"), "12:00 PM");
    // When "FFF" has no digits to show, the point before it disappears as well, so the result is
    // "00" and not "00.".
    EXPECT_EQ(DateTime(2026, 1, 1).ToString("ss.FFF"), "00");
    EXPECT_EQ(DateTime(2026, 1, 1, DateTimeKind::Utc).ToString("o"), "2026-01-01T00:00:00.0000000Z");
    EXPECT_THROW(d.ToString("q"), Engine::FormatException);
    EXPECT_THROW(d.ToString("'open"), Engine::FormatException);
}

TEST(DateTimeTest, ParseReadsTheTextFormsBack) {
    // A zone away from UTC makes an unwanted shift visible: here it would move a winter time by an
    // hour.
    TimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const DateTime d(2026, 12, 6, 20, 5, 3);
    // Each of these forms keeps the time down to the second and d has no fraction, so nothing is
    // lost. A form such as "g" would drop the seconds.
    for (const char* format : {"", "G", "s", "o", "yyyy-MM-dd HH:mm:ss"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(DateTime::Parse(d.ToString(format)), d);
        EXPECT_EQ(DateTime::Parse(d.ToString(format)).Kind(), DateTimeKind::Unspecified);
    }
    EXPECT_EQ(DateTime::Parse("12/6/2026 8:05 PM"), DateTime(2026, 12, 6, 20, 5, 0));
    EXPECT_EQ(DateTime::Parse("12/6/2026 12:05 am"), DateTime(2026, 12, 6, 0, 5, 0));
    EXPECT_EQ(DateTime::Parse("12/6/2026 20:05"), DateTime(2026, 12, 6, 20, 5, 0));
    EXPECT_EQ(DateTime::Parse(" 12/6/2026 "), DateTime(2026, 12, 6));
    EXPECT_EQ(DateTime::Parse("2026-12-06"), DateTime(2026, 12, 6));
    // Seven digits of fraction reach down to single ticks, so .1234567 s adds 1,234,567 of them.
    EXPECT_EQ(DateTime::Parse("2026-12-06T20:05:03.1234567").Ticks(), d.Ticks() + 1'234'567);
    // A zone makes local time (UTC+1 in winter).
    const DateTime zoned = DateTime::Parse("2026-12-06T20:05:03Z");
    EXPECT_EQ(zoned.Kind(), DateTimeKind::Local);
    EXPECT_EQ(zoned, DateTime(2026, 12, 6, 21, 5, 3));
    // 20:05:03 at +02:00 is 18:05:03 UTC, which is 19:05:03 in this zone.
    EXPECT_EQ(DateTime::Parse("2026-12-06T20:05:03+02:00"), DateTime(2026, 12, 6, 19, 5, 3));
    EXPECT_EQ(DateTime::Parse("6/6/2017 00:00:00 AM"), DateTime(2017, 6, 6));
    // Hour 00 is accepted with either designator: with PM it means noon, so 00:15 PM is 12:15. By
    // contrast, 13:00 PM is in the list of refused texts below.
    EXPECT_EQ(DateTime::Parse("6/6/2017 00:15:00 PM"), DateTime(2017, 6, 6, 12, 15, 0));
    // Round-trip keeps the kind.
    const DateTime utc(2026, 12, 6, 20, 5, 3, DateTimeKind::Utc);
    // Parse would turn the trailing Z into local time and return 21:05:03; ParseRoundtrip keeps
    // both the clock reading and the kind.
    EXPECT_EQ(DateTime::ParseRoundtrip(utc.ToString("o")).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseRoundtrip(utc.ToString("o")), utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(DateTime::ParseRoundtrip(local.ToString("o")), local);
    EXPECT_EQ(DateTime::ParseRoundtrip(local.ToString("o")).Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::ParseRoundtrip(DateTime::MaxValue().ToString("o")), DateTime::MaxValue());
    // The last text is a valid date and time, but at +01:00 its UTC instant lies an hour before
    // year 1. It has to fail as a format error like the others, not with a range exception.
    for (const char* bad : {"", "2026-13-01", "2/30/2026", "12/6/26", "12/6/2026 13:00 PM",
                            "2026-12-06T25:00", "tomorrow", "2026-12-06 junk", "0001-01-01T00:00:00+01:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DateTime::Parse(bad), Engine::FormatException);
        DateTime out(5);
        EXPECT_FALSE(DateTime::TryParse(bad, out));
        EXPECT_EQ(out, DateTime());
    }
}

// The local offset is kept for the span last asked about; it must match the C
// library's answer at every second whatever the order of the questions: around
// transitions on the hour, on the half and quarter hour, at odd minutes, and
// after a change of zone within the same hour.
TEST(DateTimeTest, TheLocalOffsetMatchesTheCLibraryAtEverySecond) {
    // The reference answer: tm_gmtoff is the offset in seconds east of UTC that holds at this
    // instant, daylight time included.
    const auto direct = [](int64_t seconds) {
        const std::time_t at = std::time_t(seconds);
        std::tm local{};
        localtime_r(&at, &local);
        return int64_t(local.tm_gmtoff);
    };
    // Turns Unix seconds into ticks since year 1 for the call, and the returned offset from ticks
    // back into seconds.
    const auto cached = [](int64_t seconds) {
        return DateTime::LocalOffsetAtUtc(DateTime::UnixEpochTicks + seconds * TimeSpan::TicksPerSecond)
                   .Ticks() /
               TimeSpan::TicksPerSecond;
    };
    // A minus sign means east of Greenwich. Angle brackets allow digits and signs in a zone's
    // name, and the part after a slash is the local time of the change, 02:00 when left out.
    const char* zones[] = {
        "CET-1CEST,M3.5.0,M10.5.0/3",                         // whole hours
        "NST3:30NDT,M3.2.0,M11.1.0",                          // half-hour offset
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",               // a half-hour shift
        "<+0530>-5:30<+0545>-5:45,M3.5.0/0:17,M10.5.0/4:43",  // quarter-hour offsets, odd minutes
        "UTC0",
    };
    // The fixed seed gives the same shuffle on every run with the same library, so a failure can
    // be repeated.
    std::mt19937 order(20260329);
    const int64_t start = 1767225600;  // 2026-01-01 00:00 UTC
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        TimeZone zone(name);
        std::vector<int64_t> transitions;
        // Samples about 73,000 instants of the year. 433 shares no factor with 3600, so the
        // samples drift through the hour instead of hitting the same few minutes again and again.
        for (int64_t t = start; t < start + 366 * 86400; t += 433) {
            ASSERT_EQ(cached(t), direct(t)) << t;
            // Keeps the last sample before a change of offset; the change itself lies within the
            // following 433 seconds.
            if (direct(t) != direct(t + 433))
                transitions.push_back(t);
        }
        for (const int64_t near : transitions) {
            std::vector<int64_t> seconds;
            // Adding 433 to the upper end leaves a full hour after the change even when it falls
            // at the far end of the step. That makes 7,634 seconds for each transition.
            for (int64_t t = near - 3600; t <= near + 3600 + 433; ++t)
                seconds.push_back(t);
            // Shuffling makes the questions jump back and forth across the change, so an offset
            // remembered for one side is at once asked about on the other.
            std::shuffle(seconds.begin(), seconds.end(), order);
            for (const int64_t t : seconds)
                ASSERT_EQ(cached(t), direct(t)) << t;
        }
    }
    // A zone change within one hour is seen at once.
    TimeZone utc("UTC0");
    EXPECT_EQ(cached(start), 0);
    // Asks about the same instant as before, so only noticing the new zone can change the answer.
    // On leaving, this object puts UTC0 back first, and the one above then restores the original
    // zone.
    TimeZone east("<+03>-3");
    EXPECT_EQ(cached(start), 3 * 3600);
}

// The other way (a local wall-clock time to UTC) is kept for the local hour
// last asked about too; it must give mktime's own answer at every second,
// also inside the hour a transition skips or repeats.
TEST(DateTimeTest, TheOffsetOfLocalTimesMatchesMktimeAtEverySecond) {
    // mktime's offset for a local second, read from broken-down fields as a caller would give them.
    const auto direct = [](int64_t wallSeconds) {
        const std::time_t at = std::time_t(wallSeconds);
        std::tm fields{};
        // Splits the seconds as if they were UTC, which yields the wall-clock fields without any
        // shift by the zone.
        gmtime_r(&at, &fields);
        // Lets mktime decide whether daylight time applies. The 0 left by gmtime_r would claim
        // standard time and make summer answers an hour wrong.
        fields.tm_isdst = -1;
        // Wall clock minus UTC is the offset: 12:00 in CET is 11:00 UTC, which gives 3600.
        return wallSeconds - int64_t(mktime(&fields));
    };
    // The argument is a wall-clock reading counted in ticks, not an instant in UTC as in the test
    // before.
    const auto cached = [](int64_t wallSeconds) {
        return DateTime::LocalOffsetAtLocal(DateTime::UnixEpochTicks + wallSeconds * TimeSpan::TicksPerSecond)
                   .Ticks() /
               TimeSpan::TicksPerSecond;
    };
    const char* zones[] = {
        "CET-1CEST,M3.5.0,M10.5.0/3",
        "NST3:30NDT,M3.2.0,M11.1.0",
        "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
        "<+0530>-5:30<+0545>-5:45,M3.5.0/0:17,M10.5.0/4:43",
        "UTC0",
    };
    std::mt19937 order(20261025);
    const int64_t start = 1767225600;  // 2026-01-01 00:00
    for (const char* name : zones) {
        SCOPED_TRACE(name);
        TimeZone zone(name);
        std::vector<int64_t> transitions;
        for (int64_t t = start; t < start + 366 * 86400; t += 433) {
            ASSERT_EQ(cached(t), direct(t)) << t;
            if (direct(t) != direct(t + 433))
                transitions.push_back(t);
        }
        // Without a transition the loop below would check nothing and still pass, so a zone with
        // daylight rules must have shown at least one. UTC0 has none.
        ASSERT_FALSE(std::string(name) != "UTC0" && transitions.empty());
        for (const int64_t near : transitions) {
            std::vector<int64_t> seconds;
            // The window counts wall-clock seconds, so it covers readings that occur never or
            // twice. For CET in 2026 these are 02:00 to 03:00 on 29 March and on 25 October.
            for (int64_t t = near - 3600; t <= near + 3600 + 433; ++t)
                seconds.push_back(t);
            std::shuffle(seconds.begin(), seconds.end(), order);
            for (const int64_t t : seconds)
                ASSERT_EQ(cached(t), direct(t)) << t;
        }
    }
    TimeZone utc("UTC0");
    EXPECT_EQ(cached(start), 0);
    TimeZone east("<+03>-3");
    EXPECT_EQ(cached(start), 3 * 3600) << "a zone change within one hour is seen at once";
}

}  // namespace date_time_test
