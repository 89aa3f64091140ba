#pragma once
// A signed length of time in 100-nanosecond ticks, with the .NET rules the game
// relies on: components truncated towards zero, totals as doubles, FromX
// rounding to the nearest millisecond (halves away from zero), overflow checked.
//
// Text forms (culture "en-US"): "c" (also "", "t", "T") [-][d.]hh:mm:ss[.fffffff];
// "g" [-][d:]h:mm:ss[.FFFFFFF]; "G" [-]d:hh:mm:ss.fffffff; and custom formats
// of d..dddddddd, h, hh, m, mm, s, ss, f..fffffff, F..FFFFFFF, 'quoted' and \x.
//
// Threading: a value type; any thread.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DateTimeErrors.h"

namespace Engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 600'000'000;
    static constexpr int64_t TicksPerHour = 36'000'000'000;
    static constexpr int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // These throw ArgumentOutOfRangeException when the span leaves the range.
    TimeSpan(int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds);
    TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    // Rounded to the nearest millisecond, halves away from zero. NaN throws
    // std::invalid_argument; a span out of range throws OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    constexpr int64_t Ticks() const { return ticks_; }
    constexpr int32_t Days() const { return int32_t(ticks_ / TicksPerDay); }
    constexpr int32_t Hours() const { return int32_t((ticks_ / TicksPerHour) % 24); }
    constexpr int32_t Minutes() const { return int32_t((ticks_ / TicksPerMinute) % 60); }
    constexpr int32_t Seconds() const { return int32_t((ticks_ / TicksPerSecond) % 60); }
    constexpr int32_t Milliseconds() const { return int32_t((ticks_ / TicksPerMillisecond) % 1000); }

    double TotalDays() const { return double(ticks_) / double(TicksPerDay); }
    double TotalHours() const { return double(ticks_) / double(TicksPerHour); }
    double TotalMinutes() const { return double(ticks_) / double(TicksPerMinute); }
    double TotalSeconds() const { return double(ticks_) / double(TicksPerSecond); }
    double TotalMilliseconds() const { return double(ticks_) / double(TicksPerMillisecond); }

    // Throw OverflowException past the range.
    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    int32_t CompareTo(TimeSpan other) const {
        return ticks_ < other.ticks_ ? -1 : ticks_ > other.ticks_ ? 1 : 0;
    }
    bool Equals(TimeSpan other) const { return ticks_ == other.ticks_; }
    int32_t GetHashCode() const { return int32_t(ticks_) ^ int32_t(ticks_ >> 32); }

    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;
    TimeSpan operator+(TimeSpan other) const { return Add(other); }
    TimeSpan operator-(TimeSpan other) const { return Subtract(other); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const { return *this; }

    // Throws FormatException for a format it does not know.
    std::string ToString(std::string_view format = {}) const;
    // Reads the "c" form back ([ws][-]{d | [d.]hh:mm[:ss[.fffffff]]}[ws]).
    // Throws FormatException for other text, OverflowException out of range.
    static TimeSpan Parse(std::string_view text);
    static bool TryParse(std::string_view text, TimeSpan& result);

private:
    int64_t ticks_ = 0;
};

}  // namespace Engine

template <>
struct std::hash<Engine::TimeSpan> {
    size_t operator()(Engine::TimeSpan t) const noexcept { return std::hash<int64_t>()(t.Ticks()); }
};
