/*
 * Pins down how the time helpers round, saturate, serialize and refuse values. The two wrappers
 * are checked by converting a TimeSpan or DateTime in, reading the stored parts, and passing them
 * through JSON and back. The remaining tests call static helpers for saturating date arithmetic
 * and Unix time. Only the Unix time test installs a clock, and it removes that clock again before
 * it ends; the others work from fixed values.
 */
#include <gtest/gtest.h>

#include "core/time/DateTimeExtensions.h"
#include "core/time/SerializableDateTime.h"
#include "core/time/SerializableTimeSpan.h"
#include "core/time/TimeUtils.h"
#include "engine/Clock.h"
#include "engine/testing/ManualClock.h"

namespace time_values_test {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Moorfield::Core::DateTimeExtensions;
using Moorfield::Core::SerializableDateTime;
using Moorfield::Core::SerializableTimeSpan;
using Moorfield::Core::TimeUtils;

// Fractions of a second are cut towards zero, not rounded: 90.9 s is stored as 1 min 30 s, and
// -1.5 s as -1 s rather than -2 s. A negative span carries the sign in each nonzero component.
TEST(SerializableTimeSpanTest, StoresWholeSecondComponents) {
    struct Case {
        TimeSpan span;
        int32_t days, hours, minutes, seconds;
        double totalSeconds;
    };
    const Case cases[] = {
        {TimeSpan::FromSeconds(90.9), 0, 0, 1, 30, 90},
        {TimeSpan::FromSeconds(-1.5), 0, 0, 0, -1, -1},
        {TimeSpan(2, 3, 4, 5, 999), 2, 3, 4, 5, 2 * 86400 + 3 * 3600 + 4 * 60 + 5},
        {TimeSpan::MaxValue(), 10675199, 2, 48, 5, 922337203685.0},
        {TimeSpan::MinValue(), -10675199, -2, -48, -5, -922337203685.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalSeconds);
        const SerializableTimeSpan s(c.span);
        EXPECT_EQ(s.storedDays(), c.days);
        EXPECT_EQ(s.storedHours(), c.hours);
        EXPECT_EQ(s.storedMinutes(), c.minutes);
        EXPECT_EQ(s.storedSeconds(), c.seconds);
        EXPECT_EQ(s.totalSeconds(), c.totalSeconds);
        EXPECT_EQ(s.milliseconds(), 0);
        // Converting back gives a whole number of seconds, so a span with a fraction does not
        // survive the round trip.
        EXPECT_EQ(TimeSpan(s).Ticks() % TimeSpan::TicksPerSecond, 0);
    }
    // The wrapper's maximum is itself cut to whole seconds, so it is a little below
    // TimeSpan::MaxValue().
    EXPECT_EQ(SerializableTimeSpan::maxValue().totalSeconds(), 922337203685.0);
    EXPECT_EQ(SerializableTimeSpan(), SerializableTimeSpan::zero());
}

TEST(SerializableTimeSpanTest, JsonRoundTripAndUnnormalisedComponents) {
    // Keys left out of the JSON count as zero. The 90 minutes are accepted as they stand: hours()
    // and minutes() report the normalised 1 and 30, while storedMinutes() still gives 90.
    const SerializableTimeSpan read =
        SerializableTimeSpan::FromJson(Engine::ParseJson(R"({"_minutes": 90})"));
    EXPECT_EQ(TimeSpan(read), TimeSpan(1, 30, 0));
    EXPECT_EQ(read.hours(), 1);
    EXPECT_EQ(read.minutes(), 30);
    EXPECT_EQ(read.storedMinutes(), 90);
    // Writing emits the stored components without normalising them, so loading and saving leaves
    // the text's numbers unchanged.
    EXPECT_EQ(Engine::WriteJson(read.ToJson()), R"({"_seconds":0,"_minutes":90,"_hours":0,"_days":0})");
    const SerializableTimeSpan original(TimeSpan(3, 4, 5, 6));
    EXPECT_EQ(SerializableTimeSpan::FromJson(original.ToJson()), original);
    // More than the span range in total fails on load.
    EXPECT_THROW(SerializableTimeSpan::FromJson(Engine::ParseJson(R"({"_days": 2147483647})")),
                 Engine::ArgumentOutOfRangeException);
    // A fraction, or a number too big for 32 bits, fails as malformed JSON before any span is
    // built. 4294967296 is 2^32, which a silent narrowing would turn into 0 days.
    EXPECT_THROW(SerializableTimeSpan::FromJson(Engine::ParseJson(R"({"_days": 1.5})")),
                 Engine::JsonException);
    EXPECT_THROW(SerializableTimeSpan::FromJson(Engine::ParseJson(R"({"_days": 4294967296})")),
                 Engine::JsonException);
}

TEST(SerializableTimeSpanTest, OperatorsWorkOnTheWrappedSpan) {
    const SerializableTimeSpan a(TimeSpan(0, 1, 0));
    const TimeSpan b(0, 0, 30);
    EXPECT_EQ(a + b, TimeSpan(0, 1, 30));
    // The wrapper must also work as the right-hand operand of a plain TimeSpan.
    EXPECT_EQ(b + a, TimeSpan(0, 1, 30));
    EXPECT_EQ(a - b, TimeSpan(0, 0, 30));
    EXPECT_EQ(-a, TimeSpan(0, -1, 0));
    EXPECT_TRUE(a > b);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a == TimeSpan(0, 1, 0));
    EXPECT_TRUE(TimeSpan(0, 1, 0) == a);
    EXPECT_EQ(a.CompareTo(b), 1);
    EXPECT_EQ(a.Duration(), TimeSpan(0, 1, 0));
}

TEST(SerializableDateTimeTest, KindIsLostOnStoreAndLoad) {
    const DateTime utc(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc);
    const SerializableDateTime value(utc);
    EXPECT_EQ(value.Kind(), DateTimeKind::Utc);
    // The wrapper knows its kind in memory, but conversion to DateTime and the JSON form both drop
    // it. Only the ticks carry over.
    EXPECT_EQ(DateTime(value).Kind(), DateTimeKind::Unspecified);
    const SerializableDateTime loaded = SerializableDateTime::FromJson(value.ToJson());
    EXPECT_EQ(loaded.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(loaded.Ticks(), utc.Ticks());
    EXPECT_EQ(Engine::WriteJson(value.ToJson()), R"({"_ticks":639132264000000000})");
    // Comparison goes by ticks alone: loaded is Unspecified and utc is Utc, yet they are equal.
    EXPECT_TRUE(loaded == utc);
    EXPECT_TRUE(loaded < utc.AddTicks(1));
    EXPECT_EQ(loaded - DateTime(2026, 5, 1), TimeSpan(10, 0, 0));
    EXPECT_EQ(loaded + TimeSpan(1, 0, 0), DateTime(2026, 5, 1, 11, 0, 0));
    // The accepted range is 0 to 3155378975999999999 ticks, both included; one tick beyond either
    // end throws.
    EXPECT_THROW(SerializableDateTime::FromJson(Engine::ParseJson(R"({"_ticks": 3155378976000000000})")),
                 Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(SerializableDateTime::FromJson(Engine::ParseJson(R"({"_ticks": -1})")),
                 Engine::ArgumentOutOfRangeException);
    EXPECT_NO_THROW(SerializableDateTime::FromJson(Engine::ParseJson(R"({"_ticks": 3155378975999999999})")));
}

TEST(DateTimeExtensionsTest, SaturatesAtTheEnds) {
    const DateTime max = DateTime::MaxValue();
    const DateTime min = DateTime::MinValue();
    const TimeSpan second(0, 0, 1);
    EXPECT_EQ(DateTimeExtensions::SafeAdd(max, second), max);
    EXPECT_EQ(DateTimeExtensions::SafeAdd(min, -second), min);
    EXPECT_EQ(DateTimeExtensions::SafeSubtract(min, second), min);
    EXPECT_EQ(DateTimeExtensions::SafeSubtract(max, -second), max);
    // The longest span exceeds the whole calendar range, so even from the earliest date the sum
    // must stop at the latest.
    EXPECT_EQ(DateTimeExtensions::SafeAdd(min, TimeSpan::MaxValue()), max);
    // MinValue has no positive counterpart in 64-bit ticks, so subtracting cannot be done by
    // negating the span and adding. The plain tick difference would overflow as well.
    EXPECT_EQ(DateTimeExtensions::SafeSubtract(max, TimeSpan::MinValue()), max);
    EXPECT_EQ(DateTimeExtensions::SafeAdd(min, TimeSpan::MinValue()), min);
    EXPECT_EQ(DateTimeExtensions::SafeAdd(DateTime(2026, 1, 1), second), DateTime(2026, 1, 1, 0, 0, 1));
    EXPECT_EQ(DateTimeExtensions::SafeSubtract(DateTime(2026, 1, 1), second),
              DateTime(2025, 12, 31, 23, 59, 59));
}

TEST(TimeUtilsTest, UnixTimes) {
    auto clock = std::make_shared<Engine::Testing::ManualClock>(Engine::Testing::DefaultTestTime());
    Engine::Clock::Set(clock);
    clock->Advance(std::chrono::milliseconds(1999));
    // Seconds are cut, not rounded: 1.999 s after the starting time still counts as 1 s.
    EXPECT_EQ(TimeUtils::GetUnixTimeStampInSeconds(), 1767225601);
    EXPECT_EQ(TimeUtils::GetUnixTimeStampInMilliseconds(), 1767225601999);
    // The clock was set through a static call and would outlast this test, so it is taken out
    // here.
    Engine::Clock::Set(nullptr);

    struct Case {
        double seconds;
        const char* text;
    };
    // Input is rounded to the nearest millisecond, with halves going away from zero: 1.0006 s
    // becomes 1.001 s, and -0.0005 s becomes -1 ms, which lands in 1969.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.0000000Z"},
        {0.0004, "1970-01-01T00:00:00.0000000Z"},
        {1.0006, "1970-01-01T00:00:01.0010000Z"},
        {-0.0005, "1969-12-31T23:59:59.9990000Z"},
        {1767225600.5, "2026-01-01T00:00:00.5000000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime value = TimeUtils::UnixTimeStampToDateTime(c.seconds);
        EXPECT_EQ(value.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(value.ToString("o"), c.text);
    }
    // 1e12 seconds is more than 31,000 years, far past the last year a DateTime can hold.
    EXPECT_THROW(TimeUtils::UnixTimeStampToDateTime(1e12), Engine::ArgumentOutOfRangeException);
}

}  // namespace time_values_test
