#pragma once
// Composite format strings in the .NET manner: "{0}", "{1,-8}", "{0:N2}";
// "{{" and "}}" are literal braces. Numbers and dates are written in the
// culture "en-US".
//
// Threading: any thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine {

class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format: a number, a text, a boolean or null.
class FormatArg {
public:
    using Value = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string>;

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : value_(v) {}
    FormatArg(const char* v) {
        if (v) value_ = std::string(v);
    }
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : value_(int64_t(v)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArg(T v) : value_(uint64_t(v)) {}
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FormatArg(T v) : value_(double(v)), isSingle_(std::is_same_v<T, float>) {}

    const Value& value() const { return value_; }
    // Whether the value came from a single-precision float (its default text has 7 digits, not 15).
    bool isSingle() const { return isSingle_; }

    // The value's text for one format item's format string ("" for the default form).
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

}  // namespace Engine
