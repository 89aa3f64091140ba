#pragma once
// A point in time as .NET counts it: 100-nanosecond ticks since
// 0001-01-01 00:00:00 in the proleptic Gregorian calendar, with a kind
// (unspecified, UTC or local). Equality and order look at the ticks only.
//
// Local time is the process's time zone (TZ, read through the C library); tests
// pin it with setenv("TZ", ...) and tzset(). The offset is kept per thread for
// the hour last asked about (up to a transition within it), so reading local
// time every frame costs no C library call; a change of TZ is seen at once.
// The current time comes from Engine::Clock, so tests move it with a ManualClock.
//
// Arithmetic that leaves 0001-01-01 .. 9999-12-31 23:59:59.9999999 throws
// ArgumentOutOfRangeException; AddX(double) rounds to the nearest millisecond,
// halves away from zero.
//
// Text (culture "en-US"): the default form is "G" (M/d/yyyy h:mm:ss tt); the
// standard forms d D f F g G M o r s t T u U Y and the custom specifiers are
// in ToString. Parse reads the en-US forms and ISO 8601 back.
//
// Threading: a value type; any thread. Local conversions call the C library's
// reentrant time functions.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/DateTimeErrors.h"
#include "engine/TimeSpan.h"

namespace Engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Throws ArgumentOutOfRangeException for ticks outside MinTicks..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
             int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }

    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    // A wall-clock instant as a UTC date-time (floored to the tick).
    static DateTime FromSystemTime(SystemTime time);
    // Saturates at SystemTime's range (years 1677 to 2262).
    SystemTime ToSystemTime() const;

    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }
    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const {
        return Engine::DayOfWeek((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
    }
    int32_t Hour() const { return int32_t(ticks_ / TimeSpan::TicksPerHour % 24); }
    int32_t Minute() const { return int32_t(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int32_t Second() const { return int32_t(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int32_t Millisecond() const { return int32_t(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }

    DateTime Add(TimeSpan value) const { return AddTicks(value.Ticks()); }
    DateTime Subtract(TimeSpan value) const;
    TimeSpan Subtract(DateTime value) const { return TimeSpan(ticks_ - value.ticks_); }
    DateTime AddTicks(int64_t value) const;
    DateTime AddMilliseconds(double value) const { return AddRounded(value, 1); }
    DateTime AddSeconds(double value) const { return AddRounded(value, 1000); }
    DateTime AddMinutes(double value) const { return AddRounded(value, 60'000); }
    DateTime AddHours(double value) const { return AddRounded(value, 3'600'000); }
    DateTime AddDays(double value) const { return AddRounded(value, 86'400'000); }
    DateTime AddMonths(int32_t months) const;
    DateTime AddYears(int32_t years) const;

    // Unspecified counts as UTC for ToLocalTime and as local for
    // ToUniversalTime, as .NET does; results saturate at the range's ends.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // Whole seconds / milliseconds since the Unix epoch of this instant read as
    // UTC (local values are converted first), floored.
    int64_t ToUnixTimeSeconds() const;
    int64_t ToUnixTimeMilliseconds() const;
    // Throw ArgumentOutOfRangeException outside years 1..9999.
    static DateTime FromUnixTimeSeconds(int64_t seconds);
    static DateTime FromUnixTimeMilliseconds(int64_t milliseconds);

    static int32_t Compare(DateTime a, DateTime b) { return a.CompareTo(b); }
    int32_t CompareTo(DateTime other) const {
        return ticks_ < other.ticks_ ? -1 : ticks_ > other.ticks_ ? 1 : 0;
    }
    bool Equals(DateTime other) const { return ticks_ == other.ticks_; }
    int32_t GetHashCode() const { return int32_t(ticks_) ^ int32_t(ticks_ >> 32); }

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }
    DateTime operator+(TimeSpan value) const { return Add(value); }
    DateTime operator-(TimeSpan value) const { return Subtract(value); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }

    // Throws FormatException for an unknown standard format or a bad custom one.
    std::string ToString(std::string_view format = {}) const;

    // en-US forms ("12/26/2026 8:05:03 PM", "12/26/2026 20:05", "12/26/2026")
    // and ISO 8601 ("2026-12-26T20:05:03.1234567Z"). A text with "Z" or an
    // offset becomes local time of kind Local; others are Unspecified.
    // Throws FormatException.
    static DateTime Parse(std::string_view text);
    static bool TryParse(std::string_view text, DateTime& result);
    // Reads the "o" form back keeping its kind: "Z" gives Utc, an offset gives
    // Local (converted), neither gives Unspecified.
    static DateTime ParseRoundtrip(std::string_view text);

    // Offset of local time from UTC at a UTC instant / at a local wall-clock time.
    static TimeSpan LocalOffsetAtUtc(int64_t utcTicks);
    static TimeSpan LocalOffsetAtLocal(int64_t localTicks);

private:
    DateTime AddRounded(double value, int64_t millisecondsPerUnit) const;
    void DatePart(int32_t& year, int32_t& month, int32_t& day, int32_t& dayOfYear) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine

template <>
struct std::hash<Engine::DateTime> {
    size_t operator()(Engine::DateTime t) const noexcept { return std::hash<int64_t>()(t.Ticks()); }
};
