// Text forms of DateTime in the culture "en-US": ToString, Parse, ParseRoundtrip.

#include <cctype>

#include "engine/DateTime.h"
#include "engine/Format.h"

namespace Engine {

namespace {

// Custom indexes both month tables with month - 1 and takes the abbreviation for exactly three
// M's, the full name for four or more.
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Both day tables follow the numbering of DayOfWeek, which starts at Sunday = 0, so their order
// must not change.
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbreviations[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

FormatException BadFormat() {
    return FormatException("Input string was not in a correct format.");
}
FormatException BadDate() {
    return FormatException("String was not recognized as a valid DateTime.");
}

// Pads with zeros on the left and never cuts: 7 at width 2 gives "07", 2026 at width 3 stays
// "2026". Callers pass values of zero or more, as the zeros would land before a minus sign.
std::string Padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        digits.insert(0, size_t(width) - digits.size(), '0');
    return digits;
}

// At least 1 for an i inside the format, which keeps the loop in Custom moving forward.
int RunLength(std::string_view format, size_t i) {
    size_t j = i;
    while (j < format.size() && format[j] == format[i])
        ++j;
    return int(j - i);
}

// Unspecified is treated like Local here: the ticks are read as local wall-clock time.
TimeSpan OffsetFor(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Utc)
        return TimeSpan();
    return DateTime::LocalOffsetAtLocal(value.Ticks());
}

// Form 1 is bare hours, 2 is two-digit hours, 3 adds the minutes. An offset of -210 minutes gives
// "-3", "-03" and "-03:30". The sign is taken from the total minutes before the split, so -30
// minutes still reads "-00:30" although its hour part is zero.
std::string OffsetText(TimeSpan offset, int form) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    std::string out = minutes < 0 ? "-" : "+";
    if (minutes < 0)
        minutes = -minutes;
    const int64_t hours = minutes / 60;
    if (form == 1)
        return out + std::to_string(hours);
    if (form == 2)
        return out + Padded(hours, 2);
    return out + Padded(hours, 2) + ":" + Padded(minutes % 60, 2);
}

// An empty result means the letter is no standard format, and ToString throws on it. Quoted parts
// are copied literally by Custom, so 'r' and 'u' print their "GMT" and "Z" whatever the kind; only
// 'U' has its value converted, and that happens in ToString.
std::string_view StandardPattern(char c) {
    switch (c) {
        case 'd':
            return "M/d/yyyy";
        case 'D':
            return "dddd, MMMM d, yyyy";
        case 'f':
            return "dddd, MMMM d, yyyy h:mm tt";
        case 'F':
        case 'U':
            return "dddd, MMMM d, yyyy h:mm:ss tt";
        case 'g':
            return "M/d/yyyy h:mm tt";
        case 'G':
            return "M/d/yyyy h:mm:ss tt";
        case 'm':
        case 'M':
            return "MMMM d";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "h:mm tt";
        case 'T':
            return "h:mm:ss tt";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "MMMM yyyy";
        default:
            return {};
    }
}

// Walks the format one run of equal characters at a time. A case that consumes something other
// than its whole run must set advance itself.
std::string Custom(const DateTime& value, std::string_view format) {
    const int32_t year = value.Year();
    const int32_t month = value.Month();
    const int32_t day = value.Day();
    const int32_t hour = value.Hour();
    // Ticks within the second, 0 to 9,999,999, so seven digits hold it exactly.
    const int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        const int run = RunLength(format, i);
        size_t advance = size_t(run);
        switch (ch) {
            case 'y':
                // For the year 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
                if (run <= 2)
                    out += Padded(year % 100, run);
                else
                    out += Padded(year, run);
                break;
            case 'M':
                if (run <= 2)
                    out += Padded(month, run);
                else
                    out += run == 3 ? kMonthAbbreviations[month - 1] : kMonthNames[month - 1];
                break;
            case 'd':
                if (run <= 2)
                    out += Padded(day, run);
                else {
                    const int dow = int(value.DayOfWeek());
                    out += run == 3 ? kDayAbbreviations[dow] : kDayNames[dow];
                }
                break;
            case 'h':
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                out += Padded(hour % 12 == 0 ? 12 : hour % 12, run >= 2 ? 2 : 1);
                break;
            case 'H':
                out += Padded(hour, run >= 2 ? 2 : 1);
                break;
            case 'm':
                out += Padded(value.Minute(), run >= 2 ? 2 : 1);
                break;
            case 's':
                out += Padded(value.Second(), run >= 2 ? 2 : 1);
                break;
            case 't':
                out += run == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
                break;
            case 'f':
            case 'F': {
                if (run > 7)
                    throw BadFormat();
                // Padding to seven digits before the cut keeps leading zeros: 50,000 ticks (5 ms)
                // become "0050000", and "fff" prints "005". Further digits are dropped, not
                // rounded.
                std::string digits = Padded(fraction, 7).substr(0, size_t(run));
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0')
                        digits.pop_back();
                    // When 'F' leaves no digits, the point already written goes too, so "ss.FFF"
                    // on a whole second prints just the seconds.
                    if (digits.empty() && !out.empty() && out.back() == '.')
                        out.pop_back();
                }
                out += digits;
                break;
            }
            case 'g':
                out += "A.D.";
                break;
            case 'K':
                // K has no run forms; each K in the format prints the zone again. An Unspecified
                // value prints nothing.
                advance = 1;
                if (value.Kind() == DateTimeKind::Utc)
                    out += 'Z';
                else if (value.Kind() == DateTimeKind::Local)
                    out += OffsetText(OffsetFor(value), 3);
                break;
            case 'z':
                out += OffsetText(OffsetFor(value), run >= 3 ? 3 : run);
                break;
            case '\'':
            case '"': {
                // The same quote character must close the text, so a double quote may stand inside
                // single quotes. The advance covers both quotes: for 'T' it is 3.
                const size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos)
                    throw BadFormat();
                out += format.substr(i + 1, end - i - 1);
                advance = end + 1 - i;
                break;
            }
            case '\\':
                if (i + 1 >= format.size())
                    throw BadFormat();
                out += format[i + 1];
                advance = 2;
                break;
            case '%':
                // The percent sign is skipped and the next character read as a custom specifier.
                // It lets a lone specifier reach Custom: "%d" prints the day, while "d" alone is
                // the standard short date.
                advance = 1;
                if (i + 1 >= format.size() || format[i + 1] == '%')
                    throw BadFormat();
                break;
            default:
                out += ch;
                advance = 1;
                break;
        }
        i += advance;
    }
    return out;
}

// A small cursor over the text being parsed.
struct Reader {
    std::string_view text;
    size_t i = 0;

    bool done() const { return i >= text.size(); }
    // Returns a zero character at the end, so callers can test the next character without a bounds
    // check.
    char peek() const { return done() ? '\0' : text[i]; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++i;
        return true;
    }
    void spaces() {
        while (!done() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    }
    // 1..maxDigits digits; returns the digit count, 0 when there are none.
    int number(int maxDigits, int32_t& value) {
        // Stopping at maxDigits is no failure; a caller that needs an exact width compares the
        // returned count. Widths here go up to four, so value cannot overflow.
        value = 0;
        int count = 0;
        while (count < maxDigits && !done() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++count;
        }
        return count;
    }
};

// Fields as read from the text, with few range checks until WallTicks builds a date from them. The
// fraction is in ticks. "Z" sets both hasZone and utc, a numeric offset sets hasZone alone, and
// ParseRoundtrip relies on that difference.
struct Parsed {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool hasZone = false;
    bool utc = false;
    int64_t offsetMinutes = 0;
};

// The hour may have one or two digits, the minute and second need exactly two, and seconds and
// fraction are optional.
void ReadTime(Reader& r, Parsed& p, bool allowMeridiem) {
    if (!r.number(2, p.hour) || !r.take(':') || r.number(2, p.minute) != 2)
        throw BadDate();
    if (r.take(':')) {
        if (r.number(2, p.second) != 2)
            throw BadDate();
        if (r.take('.')) {
            int32_t digit = 0;
            int count = 0;
            while (!r.done() && std::isdigit(static_cast<unsigned char>(r.peek()))) {
                r.number(1, digit);
                // Digits past the seventh are consumed but ignored, since a tick is the smallest
                // unit.
                if (count < 7)
                    p.fraction = p.fraction * 10 + digit;
                ++count;
            }
            if (count == 0)
                throw BadDate();
            // Scales a short fraction to ticks: ".5" is read as 5 and multiplied by ten six times,
            // giving 5,000,000.
            for (int n = count; n < 7; ++n)
                p.fraction *= 10;
        }
    }
    if (!allowMeridiem)
        return;
    // Kept so the cursor can go back before the spaces when no AM or PM follows them.
    const size_t mark = r.i;
    r.spaces();
    const char c = char(std::toupper(static_cast<unsigned char>(r.peek())));
    if ((c == 'A' || c == 'P') && r.i + 1 < r.text.size() &&
        std::toupper(static_cast<unsigned char>(r.text[r.i + 1])) == 'M') {
        r.i += 2;
        // Hour 0 before a designator reads as midnight (or noon), as .NET reads it.
        if (p.hour < 0 || p.hour > 12)
            throw BadDate();
        // 12 AM becomes 0, 12 PM stays 12 and 8 PM becomes 20.
        p.hour = p.hour % 12 + (c == 'P' ? 12 : 0);
    } else {
        r.i = mark;
    }
}

// A missing zone is no error: the cursor stays put and hasZone stays false.
void ReadZone(Reader& r, Parsed& p) {
    if (r.take('Z') || r.take('z')) {
        p.hasZone = p.utc = true;
        return;
    }
    const char sign = r.peek();
    if (sign != '+' && sign != '-')
        return;
    ++r.i;
    int32_t hours = 0, minutes = 0;
    if (r.number(2, hours) != 2)
        throw BadDate();
    // The colon is optional, so "+0530" and "+05:30" both give 330 minutes.
    r.take(':');
    if (r.number(2, minutes) != 2 || hours > 14 || minutes > 59)
        throw BadDate();
    p.hasZone = true;
    p.offsetMinutes = (sign == '-' ? -1 : 1) * (int64_t(hours) * 60 + minutes);
}

// Chooses the form by the first number and its separator: four digits and '-' mean ISO 8601, one
// or two digits and '/' mean en-US. Text left over after the form, other than spaces, is an error.
Parsed ReadAny(std::string_view text) {
    Reader r{text};
    Parsed p;
    r.spaces();
    int32_t first = 0;
    const int firstDigits = r.number(4, first);
    if (firstDigits == 4 && r.take('-')) {
        // ISO 8601: yyyy-MM-dd[(T| )HH:mm[:ss[.f+]]][Z|±hh:mm]
        p.year = first;
        if (r.number(2, p.month) != 2 || !r.take('-') || r.number(2, p.day) != 2)
            throw BadDate();
        if (r.take('T') || r.take(' ')) {
            ReadTime(r, p, false);
            ReadZone(r, p);
        }
    } else if (firstDigits >= 1 && firstDigits <= 2 && r.take('/')) {
        // en-US: M/d/yyyy[ h:mm[:ss[.f+]][ AM|PM]]
        p.month = first;
        if (!r.number(2, p.day) || !r.take('/') || r.number(4, p.year) != 4)
            throw BadDate();
        r.spaces();
        if (!r.done()) {
            ReadTime(r, p, true);
            r.spaces();
            ReadZone(r, p);
        }
    } else {
        throw BadDate();
    }
    r.spaces();
    if (!r.done())
        throw BadDate();
    return p;
}

// The DateTime constructor checks the ranges. Its ArgumentOutOfRangeException is turned into a
// FormatException, the one kind TryParse catches.
int64_t WallTicks(const Parsed& p) {
    try {
        return DateTime(p.year, p.month, p.day, p.hour, p.minute, p.second).Ticks() + p.fraction;
    } catch (const ArgumentOutOfRangeException&) {
        throw BadDate();
    }
}

// Throws instead of clamping. An offset can push a valid wall time out of range:
// 0001-01-01T00:00+01:00 lies an hour before MinTicks.
int64_t ClampTicks(int64_t ticks) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks)
        throw BadDate();
    return ticks;
}

}  // namespace

std::string DateTime::ToString(std::string_view format) const {
    if (format.empty())
        return Custom(*this, StandardPattern('G'));
    // A single character is always looked up as a standard format and never falls through to the
    // custom specifiers.
    if (format.size() == 1) {
        const std::string_view pattern = StandardPattern(format[0]);
        if (pattern.empty())
            throw BadFormat();
        if (format[0] == 'U')
            return Custom(ToUniversalTime(), pattern);
        return Custom(*this, pattern);
    }
    return Custom(*this, format);
}

DateTime DateTime::Parse(std::string_view text) {
    const Parsed p = ReadAny(text);
    const int64_t wall = WallTicks(p);
    if (!p.hasZone)
        return DateTime(wall);
    // Wall time minus offset is UTC: 20:05+05:30 is 14:35 UTC. "Z" takes the same path with an
    // offset of zero.
    const int64_t utc = ClampTicks(wall - p.offsetMinutes * TimeSpan::TicksPerMinute);
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

bool DateTime::TryParse(std::string_view text, DateTime& result) {
    // Reset first, so a failed parse leaves the default value in result.
    result = DateTime();
    try {
        result = Parse(text);
        return true;
    } catch (const FormatException&) {
        return false;
    }
}

DateTime DateTime::ParseRoundtrip(std::string_view text) {
    const Parsed p = ReadAny(text);
    const int64_t wall = WallTicks(p);
    if (!p.hasZone)
        return DateTime(wall);
    // Only a literal "Z" keeps the Utc kind; "+00:00" goes on below and comes out as Local.
    if (p.utc)
        return DateTime(wall, DateTimeKind::Utc);
    const int64_t utc = ClampTicks(wall - p.offsetMinutes * TimeSpan::TicksPerMinute);
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace Engine
