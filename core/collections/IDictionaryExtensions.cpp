/*
 * Finds members of JSON objects by key or slash-separated path, and converts single JSON values to
 * C++ types. The path functions split the path themselves and look up each segment through Member;
 * the pointers returned lead into the caller's JSON and last only as long as it does. The
 * converters return an empty optional and put the reason into failure when a value does not fit.
 * Numeric text goes through ParseWhole, and ToUInt64 falls back on ToInt64 for what it cannot take
 * directly.
 */
#include "core/collections/IDictionaryExtensions.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/Format.h"

namespace Moorfield::Core {

namespace {

constexpr const char* kOutOfRange = "Value was either too large or too small.";

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Accepts only text that is a number from end to end, so "12x" fails although from_chars reads the
// 12. A leading plus is removed first because from_chars does not accept one. Overflow also gives
// an empty result, so callers cannot tell it from bad syntax.
template <class N>
std::optional<N> ParseWhole(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    N out{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts matter: std::tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string KindFailure(const Engine::Json& value, const char* wanted) {
    return std::string("Cannot convert a JSON ") + value.type_name() + " to " + wanted + ".";
}

}  // namespace

// A member holding JSON null still gives a non-null pointer; nullptr means the key is absent or
// the value is not an object.
const Engine::Json* IDictionaryExtensions::Member(const Engine::Json& object, std::string_view key) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

// Only the segments before the last must be objects; the last may hold any value, even null. For
// {"a": {"b": 5}} the path "a/b" is found, while "a/b/c" is not.
bool IDictionaryExtensions::ContainsKeyPath(const Engine::Json& dictionary, std::string_view keyPath) {
    if (keyPath.empty())
        return false;
    const Engine::Json* current = &dictionary;
    size_t from = 0;
    while (true) {
        const size_t slash = keyPath.find('/', from);
        const std::string_view segment =
            keyPath.substr(from, slash == std::string_view::npos ? slash : slash - from);
        const Engine::Json* value = current ? Member(*current, segment) : nullptr;
        if (!value)
            return false;
        if (slash == std::string_view::npos)
            return true;
        // A value that is not an object ends the search on the next round, when a further segment
        // is asked of it.
        current = value->is_object() ? value : nullptr;
        from = slash + 1;
    }
}

// Unlike ContainsKeyPath, the last segment must be an object too, so "a/b" gives nullptr when b is
// 5. An empty path returns the dictionary itself, whatever its kind.
const Engine::Json* IDictionaryExtensions::Walk(const Engine::Json& dictionary, std::string_view path) {
    const Engine::Json* current = &dictionary;
    if (path.empty())
        return current;
    size_t from = 0;
    while (true) {
        const size_t slash = path.find('/', from);
        const std::string_view segment =
            path.substr(from, slash == std::string_view::npos ? slash : slash - from);
        const Engine::Json* value = Member(*current, segment);
        if (!value || !value->is_object())
            return nullptr;
        current = value;
        if (slash == std::string_view::npos)
            return current;
        from = slash + 1;
    }
}

std::optional<std::string> IDictionaryExtensions::GetKey(const Engine::Json& dictionary,
                                                         const Engine::Json& value) {
    if (!dictionary.is_object())
        return std::nullopt;
    // A linear search; when several members hold an equal value, the first in iteration order
    // wins.
    for (const auto& [k, v] : dictionary.items())
        if (v == value)
            return k;
    return std::nullopt;
}

std::optional<double> IDictionaryExtensions::ToDouble(const Engine::Json& value, std::string& failure) {
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string()) {
        if (auto d = ParseWhole<double>(value.get_ref<const std::string&>()))
            return d;
        failure = "Input string was not in a correct format.";
        return std::nullopt;
    }
    failure = KindFailure(value, "a number");
    return std::nullopt;
}

std::optional<int64_t> IDictionaryExtensions::ToInt64(const Engine::Json& value, std::string& failure) {
    if (value.is_number_integer()) {
        // Unsigned numbers count as integers here, and those above the signed maximum would wrap
        // to negative in the conversion.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
            failure = kOutOfRange;
            return std::nullopt;
        }
        return value.get<int64_t>();
    }
    if (value.is_number_float()) {
        // So 2.5 becomes 2 and 3.5 becomes 4.
        const double d = std::nearbyint(value.get<double>());  // the default rounding: halves to even
        // The upper bound is excluded because 2^63 is one more than int64_t can hold. Negating the
        // whole test also rejects NaN, for which both comparisons are false.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            failure = kOutOfRange;
            return std::nullopt;
        }
        return static_cast<int64_t>(d);
    }
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        if (auto i = ParseWhole<int64_t>(value.get_ref<const std::string&>()))
            return i;
        failure = "Input string was not in a correct format.";
        return std::nullopt;
    }
    failure = KindFailure(value, "an integer");
    return std::nullopt;
}

std::optional<uint64_t> IDictionaryExtensions::ToUInt64(const Engine::Json& value, std::string& failure) {
    if (value.is_number_unsigned())
        return value.get<uint64_t>();
    // Text is tried as unsigned first so that values above the signed maximum get through. On
    // failure ToInt64 reads it again: "-5" parses there and is then refused as out of range, while
    // "abc" gets the format message.
    if (value.is_string()) {
        if (auto u = ParseWhole<uint64_t>(value.get_ref<const std::string&>()))
            return u;
    }
    const auto i = ToInt64(value, failure);
    if (!i)
        return std::nullopt;
    if (*i < 0) {
        failure = kOutOfRange;
        return std::nullopt;
    }
    return static_cast<uint64_t>(*i);
}

std::optional<bool> IDictionaryExtensions::ToBool(const Engine::Json& value, std::string& failure) {
    if (value.is_boolean())
        return value.get<bool>();
    // Any nonzero number is true, 0.5 included, but the text "1" is refused below.
    if (value.is_number())
        return value.get<double>() != 0;
    if (value.is_string()) {
        const std::string_view text = Trim(value.get_ref<const std::string&>());
        if (EqualsIgnoreCase(text, "true"))
            return true;
        if (EqualsIgnoreCase(text, "false"))
            return false;
        failure = "String was not recognized as a valid Boolean.";
        return std::nullopt;
    }
    failure = KindFailure(value, "a boolean");
    return std::nullopt;
}

std::optional<std::string> IDictionaryExtensions::ToText(const Engine::Json& value, std::string& failure) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return std::string(value.get<bool>() ? "True" : "False");
    if (value.is_number_integer())
        return value.dump();
    if (value.is_number_float())
        return Engine::FormatArg(value.get<double>()).ToString();
    // Null, arrays and objects end here; they are not written out as JSON text.
    failure = KindFailure(value, "text");
    return std::nullopt;
}

}  // namespace Moorfield::Core
