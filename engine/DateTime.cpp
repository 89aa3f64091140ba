#include "engine/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include <unistd.h>  // environ

namespace Engine {

namespace {

constexpr const char* kUnrepresentable =
    "The added or subtracted value results in an un-representable DateTime.";
constexpr int32_t kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int32_t kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kMaxMilliseconds = 315'537'897'600'000;  // days to year 10000 x milliseconds per day

int64_t DateToTicks(int32_t year, int32_t month, int32_t day) {
    if (year >= 1 && year <= 9999 && month >= 1 && month <= 12) {
        const int32_t* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
        if (day >= 1 && day <= days[month] - days[month - 1]) {
            const int64_t y = year - 1;
            const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
            return n * TimeSpan::TicksPerDay;
        }
    }
    throw ArgumentOutOfRangeException(
        "Year, Month, and Day parameters describe an un-representable DateTime.");
}

int64_t TimeToTicks(int32_t hour, int32_t minute, int32_t second) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw ArgumentOutOfRangeException(
            "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return (int64_t(hour) * 3600 + int64_t(minute) * 60 + second) * TimeSpan::TicksPerSecond;
}

int64_t Saturate(int64_t ticks) {
    if (ticks < DateTime::MinTicks)
        return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks)
        return DateTime::MaxTicks;
    return ticks;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The zone's offset from UTC at a Unix second, as the C library gives it.
int64_t ZoneOffsetSeconds(int64_t seconds) {
    const std::time_t at = std::time_t(seconds);
    std::tm local{};
    if (!localtime_r(&at, &local))
        return 0;
    return int64_t(local.tm_gmtoff);
}

// TZ's value, or null, as getenv gives it. getenv walks the whole
// environment on every call, and the frame asks for local time several times,
// so the answer is kept per thread with where it was found: the slot that held
// TZ (or, without TZ, the last entry and the end) is read again, and any
// setenv, putenv or unsetenv that could change the answer moves the array or
// changes what that slot holds. A change elsewhere only costs one more walk.
const char* ZoneVariable() {
    struct Seen {
        char** environment = nullptr;
        size_t slot = 0;              // TZ's place, or the end's when there is none
        const char* entry = nullptr;  // what the slot held
        const char* last = nullptr;   // without TZ: the entry before the end
        const char* value = nullptr;
        bool known = false;
    };
    thread_local Seen seen;
    char** const environment = environ;
    if (seen.known && environment == seen.environment && environment != nullptr &&
        environment[seen.slot] == seen.entry &&
        (seen.entry != nullptr || seen.slot == 0 || environment[seen.slot - 1] == seen.last))
        return seen.value;
    seen = Seen{};
    seen.environment = environment;
    seen.known = true;
    if (environment == nullptr)
        return nullptr;
    size_t slot = 0;
    for (; environment[slot] != nullptr; ++slot) {
        const char* entry = environment[slot];
        if (entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '=') {
            seen.value = entry + 3;
            break;
        }
    }
    seen.slot = slot;
    seen.entry = environment[slot];
    seen.last = slot > 0 ? environment[slot - 1] : nullptr;
    return seen.value;
}

// The local offset of the span of UTC seconds last asked about, one per
// thread. Every frame asks for local time twice, and a zone's offset changes
// only at its transitions, which fall on whole hours or quarter hours and
// never twice within one hour. So the offset is looked up at the two ends of
// the hour that holds the second asked for: when they agree it holds for that
// whole hour; when they differ, the transition is found by halving and the
// span is the part of the hour on the asked second's side of it.
//
// The span is dropped when TZ changes (setenv and tzset, as tests do): the
// environment string is compared by address, and glibc never reuses the
// address of a released value for another one.
struct LocalOffsetSpan {
    int64_t from = 0;    // first UTC tick of the span
    int64_t until = 0;   // first tick past it; empty while from == until
    int64_t offset = 0;  // in ticks
    const char* zone = nullptr;
};

int64_t CachedLocalOffsetTicks(int64_t utcTicks) {
    thread_local LocalOffsetSpan span;
    const char* zone = ZoneVariable();
    if (utcTicks >= span.from && utcTicks < span.until && zone == span.zone)
        return span.offset;
    const int64_t seconds = FloorDiv(utcTicks - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    const int64_t hour = FloorDiv(seconds, 3600) * 3600;
    const int64_t first = ZoneOffsetSeconds(hour);
    const int64_t last = ZoneOffsetSeconds(hour + 3599);
    int64_t from = hour, until = hour + 3600, offset = first;
    if (first != last) {
        // The first second of the later offset is in (hour, hour + 3599].
        int64_t low = hour, high = hour + 3599;
        while (high - low > 1) {
            const int64_t middle = low + (high - low) / 2;
            (ZoneOffsetSeconds(middle) == first ? low : high) = middle;
        }
        if (seconds < high) {
            until = high;
        } else {
            from = high;
            offset = last;
        }
    }
    const auto ticks = [](int64_t unixSeconds) {
        return DateTime::UnixEpochTicks + unixSeconds * TimeSpan::TicksPerSecond;
    };
    span = {ticks(from), ticks(until), offset * TimeSpan::TicksPerSecond, zone};
    return span.offset;
}

// What mktime takes off a local wall-clock second to reach UTC, in seconds;
// none when the C library cannot place the second.
std::optional<int64_t> WallOffsetSeconds(int64_t wallSeconds) {
    const DateTime wall(Saturate(DateTime::UnixEpochTicks + wallSeconds * TimeSpan::TicksPerSecond));
    std::tm fields{};
    fields.tm_year = wall.Year() - 1900;
    fields.tm_mon = wall.Month() - 1;
    fields.tm_mday = wall.Day();
    fields.tm_hour = wall.Hour();
    fields.tm_min = wall.Minute();
    fields.tm_sec = wall.Second();
    fields.tm_isdst = -1;
    const std::time_t utcSeconds = mktime(&fields);
    if (utcSeconds == std::time_t(-1) && wallSeconds != -1)
        return std::nullopt;
    return wallSeconds - int64_t(utcSeconds);
}

// The same for local wall-clock time (ToUniversalTime), one span per thread:
// mktime reads the zone's file again on every call (a stat of /etc/localtime
// at least), and the map's timers convert local times every frame. A local
// hour whose first and last seconds get the same offset as the second asked
// for is kept whole; an hour with a transition in it (twice a year) is asked
// second by second, so gaps and repeated hours get exactly mktime's answer.
struct WallOffsetSpan {
    int64_t from = 0;    // first local tick of the span
    int64_t until = 0;   // first tick past it; empty while from == until
    int64_t offset = 0;  // in ticks
    const char* zone = nullptr;
};

std::optional<int64_t> CachedWallOffsetTicks(int64_t localTicks) {
    thread_local WallOffsetSpan span;
    const char* zone = ZoneVariable();
    if (localTicks >= span.from && localTicks < span.until && zone == span.zone)
        return span.offset;
    const int64_t seconds =
        FloorDiv(Saturate(localTicks) - DateTime::UnixEpochTicks, TimeSpan::TicksPerSecond);
    const std::optional<int64_t> offset = WallOffsetSeconds(seconds);
    if (!offset)
        return std::nullopt;
    const auto ticks = [](int64_t unixSeconds) {
        return DateTime::UnixEpochTicks + unixSeconds * TimeSpan::TicksPerSecond;
    };
    const int64_t hour = FloorDiv(seconds, 3600) * 3600;
    if (ticks(hour) >= DateTime::MinTicks && ticks(hour + 3600) <= DateTime::MaxTicks &&
        WallOffsetSeconds(hour) == offset && WallOffsetSeconds(hour + 3599) == offset)
        span = {ticks(hour), ticks(hour + 3600), *offset * TimeSpan::TicksPerSecond, zone};
    return *offset * TimeSpan::TicksPerSecond;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < MinTicks || ticks > MaxTicks)
        throw ArgumentOutOfRangeException(
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second)), kind_(kind) {}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   int32_t millisecond, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, kind) {
    if (millisecond < 0 || millisecond >= 1000)
        throw ArgumentOutOfRangeException("Valid values are between 0 and 999, inclusive.");
    ticks_ += int64_t(millisecond) * TimeSpan::TicksPerMillisecond;
    if (ticks_ > MaxTicks)
        throw ArgumentOutOfRangeException(
            "Combination of arguments to the DateTime constructor is out of the legal range.");
}

DateTime DateTime::FromSystemTime(SystemTime time) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    const int64_t sinceEpoch = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
    return DateTime(UnixEpochTicks + sinceEpoch, DateTimeKind::Utc);
}

SystemTime DateTime::ToSystemTime() const {
    const int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    const int64_t sinceEpoch = utc - UnixEpochTicks;
    return Clock::FromRealtime(
        FloorDiv(sinceEpoch, TimeSpan::TicksPerSecond),
        (sinceEpoch - FloorDiv(sinceEpoch, TimeSpan::TicksPerSecond) * TimeSpan::TicksPerSecond) * 100);
}

DateTime DateTime::UtcNow() {
    return FromSystemTime(Clock::UtcNow());
}
DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    return Now().Date();
}

bool DateTime::IsLeapYear(int32_t year) {
    if (year < 1 || year > 9999)
        throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DateTime::DaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12)
        throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    const int32_t* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

void DateTime::DatePart(int32_t& year, int32_t& month, int32_t& day, int32_t& dayOfYear) const {
    int64_t n = ticks_ / TimeSpan::TicksPerDay;
    const int64_t y400 = n / 146097;
    n -= y400 * 146097;
    int64_t y100 = n / 36524;
    if (y100 == 4)
        y100 = 3;
    n -= y100 * 36524;
    const int64_t y4 = n / 1461;
    n -= y4 * 1461;
    int64_t y1 = n / 365;
    if (y1 == 4)
        y1 = 3;
    year = int32_t(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    n -= y1 * 365;
    dayOfYear = int32_t(n + 1);
    const bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
    const int32_t* days = leap ? kDaysToMonth366 : kDaysToMonth365;
    int32_t m = int32_t(n >> 5) + 1;
    while (n >= days[m])
        ++m;
    month = m;
    day = int32_t(n - days[m - 1] + 1);
}

int32_t DateTime::Year() const {
    int32_t y, m, d, doy;
    DatePart(y, m, d, doy);
    return y;
}

int32_t DateTime::Month() const {
    int32_t y, m, d, doy;
    DatePart(y, m, d, doy);
    return m;
}

int32_t DateTime::Day() const {
    int32_t y, m, d, doy;
    DatePart(y, m, d, doy);
    return d;
}

int32_t DateTime::DayOfYear() const {
    int32_t y, m, d, doy;
    DatePart(y, m, d, doy);
    return doy;
}

DateTime DateTime::AddTicks(int64_t value) const {
    if (value > MaxTicks - ticks_ || value < MinTicks - ticks_)
        throw ArgumentOutOfRangeException(kUnrepresentable);
    return DateTime(ticks_ + value, kind_);
}

DateTime DateTime::Subtract(TimeSpan value) const {
    const int64_t v = value.Ticks();
    if (v < ticks_ - MaxTicks || v > ticks_ - MinTicks)
        throw ArgumentOutOfRangeException(kUnrepresentable);
    return DateTime(ticks_ - v, kind_);
}

DateTime DateTime::AddRounded(double value, int64_t millisecondsPerUnit) const {
    const double milliseconds = value * double(millisecondsPerUnit) + (value >= 0 ? 0.5 : -0.5);
    // The negated test also catches NaN.
    if (!(milliseconds > -double(kMaxMilliseconds) && milliseconds < double(kMaxMilliseconds)))
        throw ArgumentOutOfRangeException("Value to add was out of range.");
    return AddTicks(int64_t(milliseconds) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int32_t months) const {
    if (months < -120000 || months > 120000)
        throw ArgumentOutOfRangeException("Months value must be between +/-120000.");
    int32_t y, m, d, doy;
    DatePart(y, m, d, doy);
    const int32_t i = m - 1 + months;
    if (i >= 0) {
        m = i % 12 + 1;
        y += i / 12;
    } else {
        m = 12 + (i + 1) % 12;
        y += (i - 11) / 12;
    }
    if (y < 1 || y > 9999)
        throw ArgumentOutOfRangeException(kUnrepresentable);
    const int32_t days = DaysInMonth(y, m);
    if (d > days)
        d = days;
    return DateTime(DateToTicks(y, m, d) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int32_t years) const {
    if (years < -10000 || years > 10000)
        throw ArgumentOutOfRangeException("Years value must be between +/-10000.");
    return AddMonths(years * 12);
}

TimeSpan DateTime::LocalOffsetAtUtc(int64_t utcTicks) {
    return TimeSpan(CachedLocalOffsetTicks(utcTicks));
}

TimeSpan DateTime::LocalOffsetAtLocal(int64_t localTicks) {
    if (const std::optional<int64_t> offset = CachedWallOffsetTicks(localTicks))
        return TimeSpan(*offset);
    return LocalOffsetAtUtc(localTicks);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local)
        return *this;
    return DateTime(Saturate(ticks_ + LocalOffsetAtUtc(ticks_).Ticks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc)
        return *this;
    return DateTime(Saturate(ticks_ - LocalOffsetAtLocal(ticks_).Ticks()), DateTimeKind::Utc);
}

int64_t DateTime::ToUnixTimeSeconds() const {
    const int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    return utc / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

int64_t DateTime::ToUnixTimeMilliseconds() const {
    const int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    return utc / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::FromUnixTimeSeconds(int64_t seconds) {
    constexpr int64_t kMin = -62'135'596'800;
    constexpr int64_t kMax = 253'402'300'799;
    if (seconds < kMin || seconds > kMax)
        throw ArgumentOutOfRangeException(
            "Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixTimeMilliseconds(int64_t milliseconds) {
    constexpr int64_t kMin = -62'135'596'800'000;
    constexpr int64_t kMax = 253'402'300'799'999;
    if (milliseconds < kMin || milliseconds > kMax)
        throw ArgumentOutOfRangeException(
            "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTime(UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

}  // namespace Engine
