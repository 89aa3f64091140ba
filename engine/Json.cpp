/*
 * Turns JSON text into trees and back, and reads single values out of a tree without throwing on a
 * wrong type. Text passes a depth scan before the library parses it, and both kinds of failure
 * leave as JsonException, which the Try variant turns into an empty result. The look-ups take and
 * return pointers into the caller's tree, with null meaning absent, so they chain: a missing step
 * falls through to an empty optional at the end. No state is shared between calls.
 */
#include "engine/Json.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Engine {

namespace {

// The deepest nesting of objects and arrays in the text, counted outside
// strings; stops counting once past the limit. Exact for valid JSON, and text
// that is not JSON is refused by the parser anyway.
int NestingDepth(std::string_view text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    int depth = 0, deepest = 0;
    while (at < end) {
        const char c = *at++;
        if (c == '"') {
            // Skips the string: its end is the first quote after an even run
            // of backslashes.
            for (;;) {
                const auto* quote = static_cast<const char*>(std::memchr(at, '"', size_t(end - at)));
                if (quote == nullptr)
                    return deepest;
                const char* back = quote;
                // Stops at `at`, so backslashes before an escaped quote already passed are not
                // counted again. After a\" the run is 1, odd, and the string goes on; after a\\"
                // it is 2 and the string ends.
                while (back > at && back[-1] == '\\')
                    --back;
                at = quote + 1;
                if ((quote - back) % 2 == 0)
                    break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > deepest && (deepest = depth) > kMaxJsonDepth)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

Json Parse(std::string_view text) {
    // Must come before the parse, so that text nested too deep never becomes a tree.
    if (NestingDepth(text) > kMaxJsonDepth)
        throw JsonException("JSON text nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw JsonException(e.what());
    }
}

}  // namespace

// Counts as NestingDepth does: a scalar is 0 levels, [] is 1, [[1]] is 2. The explicit stack keeps
// a very deep value from exhausting the call stack while it is checked.
bool JsonTooDeep(const Json& value) {
    struct Step {
        const Json* container;
        int depth;
    };
    std::vector<Step> pending;
    if (value.is_structured())
        pending.push_back({&value, 1});
    while (!pending.empty()) {
        // A copy, since the pushes below may reallocate the vector.
        const Step step = pending.back();
        pending.pop_back();
        if (step.depth > kMaxJsonDepth)
            return true;
        for (const Json& child : *step.container)
            if (child.is_structured())
                pending.push_back({&child, step.depth + 1});
    }
    return false;
}

Json ParseJson(std::string_view text) {
    return Parse(text);
}

// `error` may be null and is left untouched on success.
std::optional<Json> TryParseJson(std::string_view text, std::string* error) {
    try {
        return Parse(text);
    } catch (const JsonException& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

std::string WriteJson(const Json& value, JsonStyle style) {
    const int indent = style == JsonStyle::Indented ? 4 : -1;
    // An indent of -1 writes a single line. Invalid UTF-8 becomes the replacement character, where
    // the default handler would throw.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const Json* JsonMember(const Json* object, std::string_view name) {
    if (!object || !object->is_object())
        return nullptr;
    // A member holding null counts as absent, just like a missing one.
    const auto found = object->find(name);
    if (found == object->end() || found->is_null())
        return nullptr;
    return &*found;
}

const Json* JsonElement(const Json* array, size_t index) {
    if (!array || !array->is_array() || index >= array->size())
        return nullptr;
    const Json& element = (*array)[index];
    return element.is_null() ? nullptr : &element;
}

std::optional<std::string> JsonString(const Json* value) {
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get_ref<const Json::string_t&>();
}

std::optional<bool> JsonBool(const Json* value) {
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<int64_t> JsonNatural(const Json* value) {
    if (!value)
        return std::nullopt;
    // Must be tested first: is_number_integer is also true for unsigned values, and 2^63 would
    // then wrap to a negative number instead of being refused.
    if (value->is_number_unsigned()) {
        const uint64_t v = value->get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(v);
    }
    if (value->is_number_integer())
        return value->get<int64_t>();
    return std::nullopt;
}

// Accepts 3.0 but not 3; JsonNumber takes both.
std::optional<double> JsonReal(const Json* value) {
    if (!value || !value->is_number_float())
        return std::nullopt;
    return value->get<double>();
}

std::optional<double> JsonNumber(const Json* value) {
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

const Json* JsonObject(const Json* value) {
    return value && value->is_object() ? value : nullptr;
}

const Json* JsonArray(const Json* value) {
    return value && value->is_array() ? value : nullptr;
}

// JSON has no literal for these values and dump would write them as null, so they travel as
// strings that JsonDouble reads back.
Json JsonFromDouble(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

std::optional<double> JsonDouble(const Json* value) {
    if (const auto number = JsonNumber(value))
        return number;
    const auto text = JsonString(value);
    if (!text)
        return std::nullopt;
    if (*text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (*text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (*text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

std::string_view JsonKindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            // Negative integers are included, matching what JsonNatural accepts.
            return "natural";
        case Json::value_t::number_float:
            return "real";
        default:
            return "null";
    }
}

}  // namespace Engine
