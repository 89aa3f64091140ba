#pragma once
// The one JSON facade of the game. Every reply, record and data file is parsed,
// read and written through it.
//
// The document type is nlohmann's basic_json over JsonObjectMap: objects keep
// their members in insertion order (as nlohmann::ordered_json does) and find a
// key in constant time whatever their size, and a whole number stays apart from
// a real (3 and 3.0 are different kinds, and 3.0 is written back as "3.0").
//
// Reader semantics, the same everywhere:
// - A JSON null reads as absent: a member whose value is null is no value at all,
//   exactly like a member that is not there.
// - A typed read of an absent value, or of a value of another kind, gives no
//   value (std::nullopt); reads never throw.
// - A "natural" is a whole number that fits a signed 64-bit integer; a "real" is
//   a number written with a fraction or an exponent. Neither reads as the other;
//   JsonNumber is the one read that accepts both.
//
// Threading: any thread; a document is not synchronised, so one document is
// touched by one thread at a time.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/JsonObjectMap.h"

namespace Engine {

using Json = nlohmann::basic_json<Detail::JsonObjectMap>;

// Text that is not JSON, or a step into a document that is not there.
class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JsonStyle { Compact, Indented };

// The deepest nesting of objects and arrays the game reads or writes. Deeper
// documents are refused, so no walk over a document recurses further than this.
inline constexpr int kMaxJsonDepth = 512;

// Whether a built document nests objects and arrays deeper than kMaxJsonDepth
// (the document itself counts as one level). Walks without recursing, so it is
// safe on any document; helpers that recurse or copy check it first.
bool JsonTooDeep(const Json& value);

// --- text ------------------------------------------------------------------

// Parses one JSON document; throws JsonException (with the position) for text
// that is not JSON, including trailing content after the value, and for a
// document nested deeper than kMaxJsonDepth.
Json ParseJson(std::string_view text);
// As ParseJson, but gives nullopt instead of throwing; the reason goes to *error.
std::optional<Json> TryParseJson(std::string_view text, std::string* error = nullptr);
// Writes a document. Indented uses four spaces. Invalid UTF-8 in strings is
// written as U+FFFD rather than failing.
std::string WriteJson(const Json& value, JsonStyle style = JsonStyle::Compact);

// --- reading ---------------------------------------------------------------

// Whether a value is there: a non-null pointer to a non-null value.
inline bool JsonIsPresent(const Json* value) {
    return value != nullptr && !value->is_null();
}

// The member of that name, or null when the value is absent, not an object, has
// no such member, or the member is JSON null.
const Json* JsonMember(const Json* object, std::string_view name);
inline const Json* JsonMember(const Json& object, std::string_view name) {
    return JsonMember(&object, name);
}
// The element at that index, or null when the value is not an array, the index
// is past the end, or the element is JSON null.
const Json* JsonElement(const Json* array, size_t index);
inline const Json* JsonElement(const Json& array, size_t index) {
    return JsonElement(&array, index);
}

std::optional<std::string> JsonString(const Json* value);
std::optional<bool> JsonBool(const Json* value);
std::optional<int64_t> JsonNatural(const Json* value);
std::optional<double> JsonReal(const Json* value);
// Any number as a double (a natural, a real, or a whole number too large for a
// natural): for stored amounts that may come back either way.
std::optional<double> JsonNumber(const Json* value);
// The value when it is an object / an array, else null.
const Json* JsonObject(const Json* value);
const Json* JsonArray(const Json* value);

inline std::optional<std::string> JsonString(const Json& object, std::string_view name) {
    return JsonString(JsonMember(object, name));
}
inline std::optional<bool> JsonBool(const Json& object, std::string_view name) {
    return JsonBool(JsonMember(object, name));
}
inline std::optional<int64_t> JsonNatural(const Json& object, std::string_view name) {
    return JsonNatural(JsonMember(object, name));
}
inline std::optional<double> JsonReal(const Json& object, std::string_view name) {
    return JsonReal(JsonMember(object, name));
}
inline std::optional<double> JsonNumber(const Json& object, std::string_view name) {
    return JsonNumber(JsonMember(object, name));
}
inline const Json* JsonObject(const Json& object, std::string_view name) {
    return JsonObject(JsonMember(object, name));
}
inline const Json* JsonArray(const Json& object, std::string_view name) {
    return JsonArray(JsonMember(object, name));
}

// A double as JSON: a number when finite, else the text "NaN", "Infinity" or
// "-Infinity" (JSON has no such numbers and would write null, read back as 0).
Json JsonFromDouble(double value);
// Any number as a double, or one of those three texts as its value.
std::optional<double> JsonDouble(const Json* value);

// The JSON kind's name for messages: "null", "object", "array", "string",
// "natural", "real", "boolean".
std::string_view JsonKindName(const Json& value);

}  // namespace Engine
