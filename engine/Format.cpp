/*
 * Turns numbers, dates and composite format strings into text, and reads numbers back from text. A
 * number first becomes a decimal digit string with a power-of-ten scale, so rounding, grouping and
 * padding work on digits and not on binary arithmetic. FormatComposite parses the items and hands
 * each one's format to FormatArg::ToString, whose visitor sends integers to FormatInteger and
 * doubles to FormatDouble; unless a special case answers first, both end in FormatNumber, which
 * picks a standard letter or a custom pattern. The parsers check the syntax themselves and throw
 * on bad text. Calls share no mutable state.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "engine/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace Engine {

namespace {

FormatException BadSpecifier() {
    return FormatException("Format specifier was invalid.");
}

// A decimal number as .NET formats it: value = 0.d1d2d3... x 10^scale, digits
// without trailing zeros; no digits is zero.
struct Number {
    std::string digits;
    // May exceed the digit count or be negative: 1200 is "12" with scale 4, and 0.05 is "5" with
    // scale -1.
    int scale = 0;
    bool negative = false;

    bool isZero() const { return digits.empty(); }
    // An index outside the stored digits reads as '0', so callers can walk over the zeros trimmed
    // from 1200, or those after the point in 0.05, without bounds checks.
    char digitAt(int index) const {
        return index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0';
    }
};

// isZero only looks for empty digits, so a number whose digits are all zeros must be emptied here.
// Its scale returns to 0 to give zero a single form.
void TrimTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0')
        n.digits.pop_back();
    if (n.digits.empty())
        n.scale = 0;
}

// precision counts significant digits: 1234.5 at 15 prints as 1.23450000000000e+03 and becomes
// "12345" with scale 4. The value must be finite; FormatDouble handles NaN and the infinities
// first.
Number FromDouble(double value, int precision) {
    Number n;
    n.negative = std::signbit(value);
    if (value == 0)
        return n;
    // The digits printf's "%.*e" gives, without its locale and its cost.
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1);
    const std::string_view text(buf, size_t(written.ptr - buf));
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            n.digits += text[i];
    // The printed form has one digit before the point and Number has none, so the scale is the
    // exponent plus one.
    n.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    TrimTrailingZeros(n);
    return n;
}

Number FromUnsigned(uint64_t magnitude, bool negative) {
    Number n;
    n.negative = negative;
    if (magnitude == 0)
        return n;
    n.digits = std::to_string(magnitude);
    n.scale = int(n.digits.size());
    TrimTrailingZeros(n);
    return n;
}

// Keeps `keep` digits, rounding half away from zero; a number that rounds to
// zero loses its sign.
void Round(Number& n, int keep) {
    // keep is 0 or negative when the last wanted place lies before the first digit. 0.005 to two
    // decimals has scale -2, so keep is 0 and the 5 still rounds up to 0.01; 0.0005 gives keep -1
    // and becomes zero.
    int i = 0;
    const int size = int(n.digits.size());
    while (i < keep && i < size)
        ++i;
    if (i == keep && i < size && n.digits[size_t(i)] >= '5') {
        // The carry runs back over nines. 9996 cut to three digits loses them all and becomes "1"
        // with scale 5, so callers must read the scale after Round, not before.
        while (i > 0 && n.digits[size_t(i - 1)] == '9')
            --i;
        if (i > 0) {
            n.digits[size_t(i - 1)]++;
        } else {
            n.scale++;
            n.digits = "1";
            i = 1;
        }
    } else if (keep < 0) {
        i = 0;
    }
    n.digits.resize(size_t(std::min(i, int(n.digits.size()))));
    TrimTrailingZeros(n);
    if (n.isZero())
        n.negative = false;
}

std::string Grouped(const std::string& integerDigits) {
    std::string out;
    const size_t size = integerDigits.size();
    for (size_t i = 0; i < size; ++i) {
        // A comma goes before a digit when the count from it to the end is a multiple of three:
        // "1234567" gets one before the 2 and one before the 5.
        if (i > 0 && (size - i) % 3 == 0)
            out += ',';
        out += integerDigits[i];
    }
    return out;
}

// Digits past the scale are left out without rounding, so a caller that wants a rounded integer
// part calls Round first.
std::string IntegerDigits(const Number& n) {
    if (n.scale <= 0)
        return "0";
    std::string out;
    for (int i = 0; i < n.scale; ++i)
        out += n.digitAt(i);
    return out;
}

std::string FractionDigits(const Number& n, int decimals) {
    std::string out;
    for (int k = 0; k < decimals; ++k)
        out += n.digitAt(n.scale + k);
    return out;
}

// n is a copy, so rounding leaves the caller's number alone. scale + decimals counts the digits
// down to the last decimal shown: 1234.567 with two decimals keeps 4 + 2. The sign is read after
// Round, so -0.001 gives "0.00".
std::string FixedText(Number n, int decimals, bool groups) {
    Round(n, n.scale + decimals);
    std::string out = n.negative ? "-" : "";
    const std::string integer = IntegerDigits(n);
    out += groups ? Grouped(integer) : integer;
    if (decimals > 0)
        out += "." + FractionDigits(n, decimals);
    return out;
}

std::string ExponentText(int exponent, char letter, int minDigits) {
    std::string digits = std::to_string(std::abs(exponent));
    if (int(digits.size()) < minDigits)
        digits.insert(0, size_t(minDigits) - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

// One digit stands before the point, hence decimals + 1 digits are kept and the exponent is scale
// - 1: 1234.56 with six decimals gives 1.234560E+003. Zero has scale 0, so its exponent is set to
// 0 explicitly or it would show as -1.
std::string ScientificText(Number n, int decimals, char letter) {
    Round(n, decimals + 1);
    std::string out = n.negative ? "-" : "";
    out += n.digitAt(0);
    if (decimals > 0) {
        out += '.';
        for (int k = 1; k <= decimals; ++k)
            out += n.digitAt(k);
    }
    return out + ExponentText(n.isZero() ? 0 : n.scale - 1, letter, 3);
}

std::string GeneralText(Number n, int precision, char letter) {
    Round(n, precision);
    std::string out = n.negative ? "-" : "";
    if (n.isZero())
        return "0";
    const int size = int(n.digits.size());
    // The exponent written is scale - 1, so with 15 digits the switch comes at 1E+15, and on the
    // small side at 1E-05; 0.0001 has scale -3 and stays in fixed form.
    if (n.scale > precision || n.scale < -3) {
        out += n.digits[0];
        if (size > 1)
            out += "." + n.digits.substr(1);
        return out + ExponentText(n.scale - 1, letter, 2);
    }
    out += IntegerDigits(n);
    if (size > n.scale) {
        out += '.';
        // A negative scale starts at negative indexes, which supply the zeros after the point:
        // 0.0001 reads indexes -3 to -1 as zeros, then the 1.
        for (int i = n.scale; i < size; ++i)
            out += n.digitAt(i);
    }
    return out;
}

// Splits "positive;negative;zero", honouring quotes and escapes.
std::vector<std::string> Sections(std::string_view format) {
    // Quotes and backslashes stay in the pieces because CustomText interprets them again; here
    // they only keep a ';' inside a literal from splitting. At least one section comes back, even
    // for an empty format.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\\' && i + 1 < format.size()) {
            sections.back() += c;
            ++i;
            sections.back() += format[i];
            continue;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

std::string CustomText(Number n, std::string_view format) {
    const std::vector<std::string> sections = Sections(format);
    std::string section = sections[0];
    bool writeSign = true;
    // An empty negative or zero section falls back to the first one. A negative section in use
    // replaces the minus sign with its own pattern: -5 with "0;(0)" gives (5).
    if (n.negative && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        writeSign = false;
    } else if (n.isZero() && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    }

    // First pass: the shape of the placeholders.
    int integerPlaceholders = 0, firstZero = -1, decimals = 0, lastZeroDecimal = -1;
    // Commas after an integer placeholder wait in pendingCommas until what follows decides:
    // another integer placeholder makes them grouping, the point or the end makes each one divide
    // by 1000. "#,##0," does both, so 1234567 gives 1,235.
    int pendingCommas = 0, scaleCommas = 0, percents = 0;
    bool groups = false, afterPoint = false;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            const size_t end = section.find(c, i + 1);
            if (end == std::string::npos)
                throw FormatException("Input string was not in a correct format.");
            i = end;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (c == '0')
                    lastZeroDecimal = decimals;
                ++decimals;
            } else {
                if (pendingCommas > 0 && integerPlaceholders > 0)
                    groups = true;
                pendingCommas = 0;
                if (c == '0' && firstZero < 0)
                    firstZero = integerPlaceholders;
                ++integerPlaceholders;
            }
        } else if (c == ',' && !afterPoint) {
            if (integerPlaceholders > 0)
                ++pendingCommas;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            scaleCommas += pendingCommas;
            pendingCommas = 0;
        } else if (c == '%') {
            ++percents;
        }
    }
    if (!afterPoint)
        scaleCommas += pendingCommas;
    // Moving the scale multiplies by 100 per '%' and divides by 1000 per scaling comma without
    // touching the digits. Round needs the final position of the point, so it comes after.
    if (!n.isZero())
        n.scale += 2 * percents - 3 * scaleCommas;
    Round(n, n.scale + decimals);

    // A zero integer part starts empty, so "#.##" writes 0.5 as ".5". A '0' placeholder brings the
    // zero back through the padding, which counts from the first '0': "#000" asks for at least
    // three digits.
    std::string integer = n.scale > 0 ? IntegerDigits(n) : "";
    const int minimum = firstZero < 0 ? 0 : integerPlaceholders - firstZero;
    if (int(integer.size()) < minimum)
        integer.insert(0, size_t(minimum) - integer.size(), '0');
    // Decimals are shown up to the last '0' placeholder or the last nonzero digit, whichever is
    // further: "0.0##" writes 2 as 2.0 and 1.25 as 1.25.
    int lastDecimal = lastZeroDecimal;
    for (int k = 0; k < decimals; ++k)
        if (n.digitAt(n.scale + k) != '0')
            lastDecimal = std::max(lastDecimal, k);

    // Second pass: write.
    std::string out = (writeSign && n.negative) ? "-" : "";
    int placeholder = 0, decimal = 0;
    size_t next = 0;  // next integer digit to write
    afterPoint = false;
    // Grouping depends on how many digits are still to come, not on where the pattern has its
    // comma. Padding zeros count as digits, so 5 with "0,000" gives 0,005.
    const auto writeIntegerDigit = [&](size_t count) {
        for (size_t k = 0; k < count && next < integer.size(); ++k) {
            out += integer[next++];
            const size_t left = integer.size() - next;
            if (groups && left > 0 && left % 3 == 0)
                out += ',';
        }
    };
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size())
                out += section[++i];
        } else if (c == '\'' || c == '"') {
            // The first pass threw for an unclosed quote, so the closing one is found here.
            const size_t end = section.find(c, i + 1);
            out += section.substr(i + 1, end - i - 1);
            i = end;
        } else if ((c == '0' || c == '#') && !afterPoint) {
            // Placeholders line up with the last digits, and the first one also writes the
            // surplus: 12345 with "00-00" has five digits for four placeholders, so it writes two
            // and the text is 123-45. When digits are short, the leading placeholders write
            // nothing.
            const int remainingPlaceholders = integerPlaceholders - placeholder;
            const size_t remainingDigits = integer.size() - next;
            if (placeholder == 0 && remainingDigits > size_t(remainingPlaceholders))
                writeIntegerDigit(remainingDigits - size_t(remainingPlaceholders) + 1);
            else if (remainingDigits >= size_t(remainingPlaceholders))
                writeIntegerDigit(1);
            ++placeholder;
        } else if (c == '0' || c == '#') {
            if (decimal <= lastDecimal)
                out += n.digitAt(n.scale + decimal);
            ++decimal;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            // Without integer placeholders the integer digits still come first.
            if (integerPlaceholders == 0)
                writeIntegerDigit(integer.size());
            // The point disappears when no decimal is shown: "0.##" writes 3 as "3".
            if (lastDecimal >= 0)
                out += '.';
        } else if (c == ',') {
            // group and scaling commas write nothing themselves
        } else {
            out += c;
        }
    }
    return out;
}

// Precision digits after the format letter; -1 when there are none.
int Precision(std::string_view format) {
    // -2 marks text after the letter that is not a number up to 99; IsStandard then refuses the
    // format and it is read as a custom pattern. Stopping at 99 also keeps value from overflowing
    // on long digit runs.
    if (format.size() == 1)
        return -1;
    int value = 0;
    for (size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9')
            return -2;
        value = value * 10 + (format[i] - '0');
        if (value > 99)
            return -2;
    }
    return value;
}

bool IsStandard(std::string_view format) {
    if (format.empty())
        return false;
    const char c = format[0];
    // An unknown letter such as "Q" still counts as standard, so it ends in BadSpecifier instead
    // of being written as a literal. "Q-" does not count and becomes a custom pattern.
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && Precision(format) != -2;
}

std::string FormatNumber(const Number& n, std::string_view format, int defaultPrecision, bool isInteger,
                         std::string (*roundTrip)(const Number&)) {
    if (format.empty())
        return GeneralText(n, defaultPrecision, 'E');
    if (!IsStandard(format))
        return CustomText(n, format);
    const int precision = Precision(format);
    const char letter = format[0];
    switch (letter) {
        case 'G':
        case 'g':
            return GeneralText(n, precision <= 0 ? defaultPrecision : precision, letter == 'G' ? 'E' : 'e');
        case 'F':
        case 'f':
            return FixedText(n, precision < 0 ? 2 : precision, false);
        case 'N':
        case 'n':
            return FixedText(n, precision < 0 ? 2 : precision, true);
        case 'E':
        case 'e':
            return ScientificText(n, precision < 0 ? 6 : precision, letter);
        case 'P':
        case 'p': {
            Number percent = n;
            if (!percent.isZero())
                percent.scale += 2;
            const std::string text = FixedText(percent, precision < 0 ? 2 : precision, true);
            return text + " %";
        }
        case 'C':
        case 'c': {
            const std::string text = FixedText(n, precision < 0 ? 2 : precision, true);
            // The '-' is looked for in the rounded text, not in n.negative, so -0.001 gives $0.00
            // without parentheses.
            return text[0] == '-' ? "($" + text.substr(1) + ")" : "$" + text;
        }
        case 'R':
        case 'r':
            if (isInteger)
                return GeneralText(n, defaultPrecision, 'E');
            return roundTrip(n);
        case 'D':
        case 'd': {
            if (!isInteger)
                throw BadSpecifier();
            std::string digits = n.isZero() ? "0" : IntegerDigits(n);
            // The precision is a minimum digit count that excludes the sign: -5 with "D3" gives
            // -005. A missing precision is -1 and never pads.
            if (int(digits.size()) < precision)
                digits.insert(0, size_t(precision) - digits.size(), '0');
            return (n.negative ? "-" : "") + digits;
        }
        default:
            throw BadSpecifier();
    }
}

std::string HexText(uint64_t bits, std::string_view format) {
    const int precision = Precision(format);
    std::string digits;
    const char* alphabet = format[0] == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    // The body runs before the test, so zero writes "0" rather than nothing.
    do {
        digits.insert(digits.begin(), alphabet[bits & 15]);
        bits >>= 4;
    } while (bits);
    if (int(digits.size()) < precision)
        digits.insert(0, size_t(precision) - digits.size(), '0');
    return digits;
}

// Reads format[0] unchecked, so callers rule out an empty format first.
bool IsHex(std::string_view format) {
    return (format[0] == 'X' || format[0] == 'x') && Precision(format) != -2;
}

// Keeps the short form only if it parses back to the same value: 0.1 passes at 15 digits, 1.0 / 3
// needs 17. The largest double rounds up past the range in its short form; from_chars then leaves
// back at 0, the comparison fails and the long form is used.
std::string DoubleRoundTrip(double value, int shortDigits, int longDigits, bool single) {
    const Number shortForm = FromDouble(value, shortDigits);
    const std::string text = GeneralText(shortForm, shortDigits, 'E');
    // A float's text round-trips when it reads back as the same float, not the same double.
    bool same = false;
    if (single) {
        float back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        same = back == float(value);
    } else {
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        same = back == value;
    }
    if (same)
        return text;
    return GeneralText(FromDouble(value, longDigits), longDigits, 'E');
}

// The general format of a double whose text has no exponent (1e-5 <= |value| <
// 1e15): its 15 significant digits without trailing zeros, which is what the C
// library's "%.15G" writes for such a value. Saves and signatures format many
// numbers, and this skips the digit bookkeeping of the general path.
std::optional<std::string> PlainGeneralText(double value) {
    const double magnitude = std::fabs(value);
    // Zero falls outside this range, so -0.0 takes the general path, which writes it as "0".
    if (!(magnitude >= 1e-5 && magnitude < 1e15))
        return std::nullopt;
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const std::string_view text(buf, size_t(written.ptr - buf));
    // An exponent can still appear: to_chars uses one below 1e-4, and 999999999999999.9 rounds up
    // to 1e+15. The general path then writes it with its capital 'E'.
    if (text.find('e') != std::string_view::npos)
        return std::nullopt;
    return std::string(text);
}

std::string FormatDouble(double value, bool single, std::string_view format) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (!single && (format.empty() || format == "G"))
        if (std::optional<std::string> text = PlainGeneralText(value))
            return std::move(*text);
    const int digits = single ? 7 : 15;
    // Must stay ahead of the FormatNumber call below, which passes a null roundTrip that an 'R'
    // format would call.
    if (format.size() >= 1 && (format[0] == 'R' || format[0] == 'r') && Precision(format) != -2)
        return single ? DoubleRoundTrip(double(float(value)), 7, 9, true)
                      : DoubleRoundTrip(value, 15, 17, false);
    if (!format.empty() && IsHex(format))
        throw BadSpecifier();
    // "G" asks for its own number of digits; every other format starts from 15 (or 7).
    int taken = digits;
    // "G17" shows 0.1 as 0.10000000000000001. Larger requests are capped at the digits that a
    // round trip needs, 17 or 9 for a float.
    if (format.size() > 1 && (format[0] == 'G' || format[0] == 'g') && Precision(format) > digits)
        taken = std::min(Precision(format), single ? 9 : 17);
    return FormatNumber(FromDouble(value, taken), format, digits, false, nullptr);
}

std::string FormatInteger(uint64_t magnitude, bool negative, std::string_view format) {
    if (!format.empty() && IsHex(format))
        return HexText(negative ? uint64_t(0) - magnitude : magnitude, format);
    const Number n = FromUnsigned(magnitude, negative);
    // The value's own digit count is the default precision, so the general form neither rounds an
    // integer nor gives it an exponent. An explicit "G2" can do both: 1234 becomes 1.2E+03.
    return FormatNumber(n, format, int(std::max<size_t>(1, std::to_string(magnitude).size())), true, nullptr);
}

// The index or the alignment width of a format item: digits from `at`, below
// kMaxItemNumber as .NET requires (so a width can neither wrap nor ask for
// gigabytes of padding). Throws FormatException.
constexpr int kMaxItemNumber = 1'000'000;
int ItemNumber(std::string_view format, size_t& at) {
    const size_t start = at;
    int value = 0;
    while (at < format.size() && format[at] >= '0' && format[at] <= '9') {
        value = value * 10 + (format[at] - '0');
        // Tested after each digit, so value is below the limit before the next multiplication and
        // cannot overflow an int.
        if (value >= kMaxItemNumber)
            throw FormatException("Input string was not in a correct format.");
        ++at;
    }
    if (at == start)
        throw FormatException("Input string was not in a correct format.");
    return value;
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        bool single;
        // Null, booleans and strings ignore the format: "{0:N2}" writes a string unchanged.
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int64_t v) const {
            // Negating as uint64_t also works for INT64_MIN, where -v would overflow.
            const uint64_t magnitude = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
            return FormatInteger(magnitude, v < 0, format);
        }
        std::string operator()(uint64_t v) const { return FormatInteger(v, false, format); }
        std::string operator()(double v) const { return FormatDouble(v, single, format); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const DateTime& v) const { return v.ToString(format); }
        std::string operator()(const TimeSpan& v) const { return v.ToString(format); }
    };
    return std::visit(Visitor{format, isSingle_}, value_);
}

std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    while (i < format.size()) {
        const char ch = format[i];
        if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException("Input string was not in a correct format.");
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:format]}
        ++i;
        // A '{' at the very end fails here too, since ItemNumber demands at least one digit.
        const size_t index = size_t(ItemNumber(format, i));
        int alignment = 0;
        if (i < format.size() && format[i] == ',') {
            ++i;
            bool negative = false;
            if (i < format.size() && format[i] == '-') {
                negative = true;
                ++i;
            }
            alignment = ItemNumber(format, i);
            if (negative)
                alignment = -alignment;
        }
        std::string itemFormat;
        if (i < format.size() && format[i] == ':') {
            ++i;
            // The item's format runs to the first '}' and has no escape for it, so it cannot
            // contain that character.
            while (i < format.size() && format[i] != '}')
                itemFormat += format[i++];
        }
        if (i >= format.size() || format[i] != '}')
            throw FormatException("Input string was not in a correct format.");
        ++i;
        if (index >= args.size())
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        std::string text = args[index].ToString(itemFormat);
        // A positive width pads on the left, a negative one on the right: 42 with "{0,5}" gets
        // three spaces in front. Longer text is never cut.
        const size_t width = size_t(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            if (alignment > 0)
                text.insert(0, width - text.size(), ' ');
            else
                text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

FormatException BadNumber() {
    return FormatException("Input string was not in a correct format.");
}

}  // namespace

double ParseDouble(std::string_view text) {
    const std::string_view t = Trimmed(text);
    if (t == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (t == "Infinity" || t == "+Infinity")
        return std::numeric_limits<double>::infinity();
    if (t == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    // Collects the number in the form from_chars takes, without group commas: "1,234.5" becomes
    // "1234.5".
    std::string plain;
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        plain += t[i++];
    // The decimal order of the first significant digit (1 for "5", 0 for
    // "0.5", -2 for "0.005"): with the exponent, whether a value out of range
    // is too large or too small.
    int64_t integerDigits = 0, fractionDigits = 0;
    int64_t order = 0;
    bool significant = false;
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || (t[i] == ',' && integerDigits > 0))) {
        if (t[i] != ',') {
            if (t[i] != '0')
                significant = true;
            if (significant)
                ++order;
            plain += t[i];
            ++integerDigits;
        }
        ++i;
    }
    if (i < t.size() && t[i] == '.') {
        plain += t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            if (!significant && t[i] == '0')
                --order;
            else
                significant = true;
            plain += t[i++];
            ++fractionDigits;
        }
    }
    // "5." and ".5" pass; a lone sign or point does not.
    if (integerDigits + fractionDigits == 0)
        throw BadNumber();
    // Saturates far past any double's range, so no exponent text can wrap.
    constexpr int64_t kExponentLimit = 1'000'000'000;
    int64_t exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += 'e';
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negative = t[i] == '-';
            plain += t[i++];
        }
        const size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            exponent = std::min(exponent * 10 + (t[i] - '0'), kExponentLimit);
            plain += t[i++];
        }
        if (i == start)
            throw BadNumber();
        if (negative)
            exponent = -exponent;
    }
    if (i != t.size())
        throw BadNumber();
    // from_chars accepts a leading '-' but no '+', so a plus is skipped.
    const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [end, error] = std::from_chars(begin, plain.data() + plain.size(), value);
    if (end != plain.data() + plain.size())
        throw BadNumber();
    // One error code covers both ends of the range, so the decimal order tells them apart: 1e400
    // gives 1 + 400 and throws, 1e-400 gives 1 - 400 and reads as a zero that keeps its sign.
    if (error == std::errc::result_out_of_range) {
        // Too large overflows; too small is zero.
        if (order + exponent > 0)
            throw OverflowException("Value was either too large or too small for a Double.");
        return plain[0] == '-' ? -0.0 : 0.0;
    }
    return value;
}

bool TryParseDouble(std::string_view text, double& result) {
    result = 0;
    try {
        // ParseDouble throws before the assignment happens, so a failure leaves result at 0.
        result = ParseDouble(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int64_t ParseInt64(std::string_view text) {
    const std::string_view t = Trimmed(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        throw BadNumber();
    uint64_t magnitude = 0;
    // The negative side reaches one further, so -9223372036854775808 is accepted.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    // Overflow is only noted while the scan goes on, so overlong text with a wrong character later
    // still throws FormatException, not OverflowException.
    bool overflow = false;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            throw BadNumber();
        const uint64_t digit = uint64_t(t[i] - '0');
        // Tested before multiplying so that nothing wraps: for the positive limit,
        // 922337203685477580 may be followed by a 7 but not by an 8.
        if (magnitude > (limit - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (overflow)
        throw OverflowException("Value was either too large or too small for an Int64.");
    return negative ? int64_t(uint64_t(0) - magnitude) : int64_t(magnitude);
}

int32_t ParseInt32(std::string_view text) {
    int64_t value = 0;
    // Text past even the 64-bit range is caught and thrown again so that the message names Int32.
    try {
        value = ParseInt64(text);
    } catch (const OverflowException&) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    if (value < INT32_MIN || value > INT32_MAX)
        throw OverflowException("Value was either too large or too small for an Int32.");
    return int32_t(value);
}

}  // namespace Engine
