/*
 * Builds, combines, formats and parses time spans held as one signed 64-bit tick count.
 * Construction and arithmetic check the range before a result is stored, and throw instead of
 * wrapping. Formatting first splits the ticks into a sign and non-negative parts, which the
 * standard and custom forms then print. Parsing gathers the same parts from text and joins them as
 * an unsigned magnitude, applying the sign last.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "engine/TimeSpan.h"

#include <cmath>
#include <limits>

#include "engine/Format.h"

namespace Engine {

namespace {

constexpr const char* kTooLong = "TimeSpan overflowed because the duration is too long.";
// Integer division truncates towards zero, so any count within these limits can be multiplied back
// to ticks without overflow.
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMaxSeconds = INT64_MAX / TimeSpan::TicksPerSecond;
constexpr int64_t kMinSeconds = INT64_MIN / TimeSpan::TicksPerSecond;

// Shared by the FromX functions; scale is the number of milliseconds in one unit. Adding half a
// millisecond away from zero before the truncating cast does the rounding: -1.5 ms becomes -2.0,
// hence -20,000 ticks.
TimeSpan Interval(double value, double scale) {
    if (std::isnan(value))
        throw std::invalid_argument("TimeSpan does not accept floating point Not-a-Number values.");
    const double milliseconds = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Must come before the cast, since converting a double outside the int64_t range is undefined.
    if (milliseconds > double(kMaxMilliseconds) || milliseconds < double(kMinMilliseconds))
        throw OverflowException(kTooLong);
    return TimeSpan(int64_t(milliseconds) * TimeSpan::TicksPerMillisecond);
}

// Pads with zeros on the left but never cuts: 5 at width 2 gives "05", 123 stays "123". Values
// must be non-negative, or the zeros would land before the minus sign.
std::string Padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        digits.insert(0, size_t(width) - digits.size(), '0');
    return digits;
}

// The seven fraction digits of a second, with `count` kept; trailing zeros
// dropped when `trim`.
std::string Fraction(int64_t fractionTicks, int count, bool trim) {
    // Padding to seven digits first keeps the leading zeros that give each digit its place.
    // Cutting truncates, not rounds: 1,290,000 ticks with count 2 gives "12".
    std::string digits = Padded(fractionTicks, 7).substr(0, size_t(count));
    if (trim) {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    return digits;
}

struct Parts {
    bool negative;
    int64_t days, hours, minutes, seconds, fraction;  // all non-negative
};

// Breaks a tick count into calendar-like parts. For example, 900,610,000,000 ticks (90,061
// seconds) become 1 day, 1 hour, 1 minute and 1 second, with no fraction.
Parts Split(int64_t ticks) {
    Parts p{};
    p.negative = ticks < 0;
    // Work in unsigned so that MinValue's magnitude fits.
    const uint64_t magnitude = p.negative ? uint64_t(0) - uint64_t(ticks) : uint64_t(ticks);
    p.days = int64_t(magnitude / uint64_t(TimeSpan::TicksPerDay));
    const uint64_t time = magnitude % uint64_t(TimeSpan::TicksPerDay);
    p.hours = int64_t(time / uint64_t(TimeSpan::TicksPerHour));
    p.minutes = int64_t(time / uint64_t(TimeSpan::TicksPerMinute) % 60);
    p.seconds = int64_t(time / uint64_t(TimeSpan::TicksPerSecond) % 60);
    p.fraction = int64_t(time % uint64_t(TimeSpan::TicksPerSecond));
    return p;
}

int RunLength(std::string_view format, size_t i) {
    size_t j = i;
    while (j < format.size() && format[j] == format[i])
        ++j;
    return int(j - i);
}

// Walks the format one run of equal letters at a time; the run length sets the minimum width, or
// the digit count for fractions. With 1 hour 5 minutes, hh\:mm gives "01:05". The sign is not
// written, so a caller that needs it must add it.
std::string CustomFormat(const Parts& p, std::string_view format) {
    const auto invalid = [] { return FormatException("Input string was not in a correct format."); };
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        const int run = RunLength(format, i);
        switch (ch) {
            case 'd':
                if (run > 8)
                    throw invalid();
                out += Padded(p.days, run);
                i += size_t(run);
                break;
            case 'h':
            case 'm':
            case 's': {
                if (run > 2)
                    throw invalid();
                const int64_t v = ch == 'h' ? p.hours : ch == 'm' ? p.minutes : p.seconds;
                out += Padded(v, run);
                i += size_t(run);
                break;
            }
            case 'f':
            case 'F':
                if (run > 7)
                    throw invalid();
                out += Fraction(p.fraction, run, ch == 'F');
                i += size_t(run);
                break;
            case '\'':
            case '"': {
                // Only the same quote character closes the text, so the other kind may appear
                // inside it.
                const size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos)
                    throw invalid();
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size())
                    throw invalid();
                out += format[i + 1];
                i += 2;
                break;
            // Skipped without output. It lets a single specifier be used alone: "%h" reaches this
            // function, while "h" is refused by ToString.
            case '%':
                ++i;
                break;
            default:
                // Separators such as ':' and '.' end up here too, so they must be quoted or
                // escaped.
                throw invalid();
        }
    }
    return out;
}

}  // namespace

TimeSpan::TimeSpan(int32_t hours, int32_t minutes, int32_t seconds) {
    // Widening to 64 bits before multiplying keeps the sum exact for all int32_t inputs. Parts may
    // be negative or beyond their usual range: 1 hour and -30 minutes make 1800 seconds.
    const int64_t total = int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds;
    if (total > kMaxSeconds || total < kMinSeconds)
        throw ArgumentOutOfRangeException(kTooLong);
    ticks_ = total * TicksPerSecond;
}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds)
    : TimeSpan(days, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int32_t days, int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    const int64_t total =
        (int64_t(days) * 86400 + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds) * 1000 +
        milliseconds;
    if (total > kMaxMilliseconds || total < kMinMilliseconds)
        throw ArgumentOutOfRangeException(kTooLong);
    ticks_ = total * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromDays(double value) {
    return Interval(value, 86'400'000.0);
}
TimeSpan TimeSpan::FromHours(double value) {
    return Interval(value, 3'600'000.0);
}
TimeSpan TimeSpan::FromMinutes(double value) {
    return Interval(value, 60'000.0);
}
TimeSpan TimeSpan::FromSeconds(double value) {
    return Interval(value, 1000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return Interval(value, 1.0);
}

TimeSpan TimeSpan::Add(TimeSpan other) const {
    int64_t result = 0;
    // The builtin reports overflow instead of performing a signed addition whose overflow would be
    // undefined.
    if (__builtin_add_overflow(ticks_, other.ticks_, &result))
        throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result))
        throw OverflowException(kTooLong);
    return TimeSpan(result);
}

TimeSpan TimeSpan::Negate() const {
    // The range has one more negative value than positive ones, so the minimum has no counterpart.
    // Duration refuses it for the same reason.
    if (ticks_ == INT64_MIN)
        throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN)
        throw OverflowException(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

// For 1 day, 2:03:04 and a half second, "c" gives 1.02:03:04.5000000, "g" gives 1:2:03:04.5 and
// "G" gives 1:02:03:04.5000000. "c" and "g" leave out zero days and a zero fraction; "G" always
// writes both.
std::string TimeSpan::ToString(std::string_view format) const {
    const Parts p = Split(ticks_);
    const std::string sign = p.negative ? "-" : "";
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string out = sign;
        if (p.days)
            out += std::to_string(p.days) + ".";
        out += Padded(p.hours, 2) + ":" + Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2);
        if (p.fraction)
            out += "." + Padded(p.fraction, 7);
        return out;
    }
    if (format == "g") {
        std::string out = sign;
        if (p.days)
            out += std::to_string(p.days) + ":";
        out += std::to_string(p.hours) + ":" + Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2);
        if (p.fraction)
            out += "." + Fraction(p.fraction, 7, true);
        return out;
    }
    if (format == "G") {
        return sign + std::to_string(p.days) + ":" + Padded(p.hours, 2) + ":" + Padded(p.minutes, 2) + ":" +
               Padded(p.seconds, 2) + "." + Padded(p.fraction, 7);
    }
    // Single characters are reserved for the standard forms above, so an unknown one never reaches
    // the custom formatter.
    if (format.size() == 1)
        throw FormatException("Input string was not in a correct format.");
    return CustomFormat(p, format);
}

bool TimeSpan::TryParse(std::string_view text, TimeSpan& result) {
    // Resetting first means that a failed parse leaves zero in result, not its previous value.
    result = TimeSpan();
    try {
        result = Parse(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads left to right with i as the shared cursor. The character after the first number decides
// its meaning: "5" is 5 days, "5:30" is 5 hours 30 minutes, and "5.03:30" is 5 days 3 hours 30
// minutes.
TimeSpan TimeSpan::Parse(std::string_view text) {
    const auto bad = [] { return FormatException("String was not recognized as a valid TimeSpan."); };
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    // Needs at least one digit and throws OverflowException on a digit past maxDigits. That limit
    // also keeps value far below the int64_t maximum, so the multiplication cannot overflow.
    const auto number = [&](int maxDigits, int64_t& value) {
        const size_t start = i;
        value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (int(i - start) >= maxDigits)
                throw OverflowException(kTooLong);
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        if (i == start)
            throw bad();
    };
    skipSpace();
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    int64_t first = 0;
    number(8, first);
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        days = first;
        number(2, hours);
        if (i >= text.size() || text[i] != ':')
            throw bad();
    } else if (i < text.size() && text[i] == ':') {
        hours = first;
    } else {
        days = first;
        skipSpace();
        if (i != text.size())
            throw bad();
        // 10,675,199 is the largest number of whole days that fits in 64-bit ticks, so the product
        // below stays in range for either sign.
        if (days > 10675199)
            throw OverflowException(kTooLong);
        return TimeSpan(negative ? -days * TicksPerDay : days * TicksPerDay);
    }
    // Both branches that get here have stopped on the colon.
    ++i;  // ':'
    number(2, minutes);
    if (i < text.size() && text[i] == ':') {
        ++i;
        number(2, seconds);
        if (i < text.size() && text[i] == '.') {
            ++i;
            const size_t start = i;
            number(7, fraction);
            // Scales the digits read to ticks: "25" is two digits, so five multiplications turn 25
            // into 2,500,000 ticks, a quarter of a second.
            for (size_t n = i - start; n < 7; ++n)
                fraction *= 10;
        }
    }
    skipSpace();
    if (i != text.size())
        throw bad();
    // Well-formed text with a part too large counts as overflow, not as a format error. "24:00" is
    // refused; a full day is written "1" or "1.00:00".
    if (hours > 23 || minutes > 59 || seconds > 59)
        throw OverflowException(kTooLong);
    const uint64_t magnitude = uint64_t(days) * uint64_t(TicksPerDay) +
                               uint64_t(hours) * uint64_t(TicksPerHour) +
                               uint64_t(minutes) * uint64_t(TicksPerMinute) +
                               uint64_t(seconds) * uint64_t(TicksPerSecond) + uint64_t(fraction);
    // The separate test on days is needed because eight digits of days can wrap the unsigned sum
    // to a small value. A negative span may be one tick larger, which admits MinValue.
    if (days > 10675199 || magnitude > uint64_t(INT64_MAX) + (negative ? 1u : 0u))
        throw OverflowException(kTooLong);
    // Negating in unsigned arithmetic turns a magnitude of 2^63 into INT64_MIN without signed
    // overflow.
    return TimeSpan(negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude));
}

}  // namespace Engine
