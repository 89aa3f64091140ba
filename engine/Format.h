#pragma once
// Composite format strings in the .NET manner: "{0}", "{1,-8}", "{0:N2}";
// "{{" and "}}" are literal braces. Numbers and dates are written in the
// culture "en-US" ('.' decimal point, ',' groups of three, "AM"/"PM").
//
// Number formats, as the .NET Framework runtime writes them: a double is first
// taken to 15 significant digits (a float to 7), then rounded half away from
// zero to what the format shows.
// - "" and "G": general form, up to 15 significant digits ("G<n>": n), fixed
//   point unless the exponent is below -5 or past the digits ("1E+15", "1E-05").
// - "R": the 15-digit form when it reads back exactly, else 17 digits.
// - "N<d>" (groups) and "F<d>" (no groups): d decimals, 2 by default for "N"
//   and "F"; "E<d>" scientific ("1.234560E+003"); "P<d>" percent ("12.35 %");
//   "C<d>" currency ("$1,234.50", "($5.00)"); integers only: "D<d>", "X<d>".
// - Custom: '0' and '#' digit placeholders, '.', ',' (groups, or /1000 when it
//   stands right before the point), '%', 'quoted' and \x literals, and
//   "positive;negative;zero" sections.
// Not-a-number and the infinities write "NaN", "Infinity", "-Infinity".
// DateTime and TimeSpan arguments take their own formats (see their headers).
//
// Threading: any thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

namespace Engine {

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format: a number, a text, a boolean or null.
class FormatArg {
public:
    using Value =
        std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, DateTime, TimeSpan>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(const char* v) {
        if (v)
            value_ = std::string(v);
    }
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}
    FormatArg(DateTime v) : value_(v) {}
    FormatArg(TimeSpan v) : value_(v) {}
    template <class T, std::enable_if_t<
                           std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : value_(int64_t(v)) {}
    template <
        class T,
        std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : value_(uint64_t(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : value_(double(v)), isSingle_(std::is_same_v<T, float>) {}

    const Value& value() const { return value_; }
    // Whether the value came from a single-precision float (its default text has 7 digits, not 15).
    bool isSingle() const { return isSingle_; }

    // The value's text for one format item's format string ("" for the default
    // form). Throws FormatException for a format the value does not take.
    std::string ToString(std::string_view format = {}) const;

private:
    Value value_;
    bool isSingle_ = false;
};

// Fills a composite format string. Throws FormatException for a malformed string
// or an index past the arguments, as .NET does.
std::string FormatComposite(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, std::vector<FormatArg>{FormatArg(args)...});
}

// Numbers read back in "en-US": [blanks][sign]digits with ',' groups[.digits]
// [e[sign]digits][blanks], or "NaN", "Infinity", "-Infinity". Throw
// FormatException for other text and OverflowException past the type's range
// (a double too small to hold reads as 0).
double ParseDouble(std::string_view text);
bool TryParseDouble(std::string_view text, double& result);
// [blanks][sign]digits[blanks].
int64_t ParseInt64(std::string_view text);
int32_t ParseInt32(std::string_view text);

}  // namespace Engine
