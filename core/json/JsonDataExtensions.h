#pragma once
// Typed reads out of a JSON value that never throw: each TryGet sets its out
// value to the default first, then fills it and returns true only when the
// value is present and of the wanted kind. The forms with a member name look
// that member up in the value (which must be an object).
//
// A JSON null, or a null pointer, is an absent value (see engine/Json.h).
// A natural is never read as a real, nor a real as a natural.
//
// Threading: any thread (the value is only read).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

namespace Moorfield::Json {

class JsonDataExtensions {
public:
    using Value = Engine::Json;
    using Array = std::vector<Engine::Json>;
    using Object = Engine::Json::object_t;

    // The value reached by looking each name up in turn. Throws
    // Engine::JsonException when a name is missing or a step is not an object.
    // The result may be a JSON null (an absent value) when the last member is null.
    static const Value& GetNestedObject(const Value& value, const std::vector<std::string>& names);

    static bool IsInitialized(const Value* value) { return Engine::JsonIsPresent(value); }
    static bool IsInitialized(const Value& value) { return IsInitialized(&value); }

    static bool TryGetString(const Value* value, std::optional<std::string>& out);
    static bool TryGetBool(const Value* value, bool& out);
    static bool TryGetNatural(const Value* value, int64_t& out);
    static bool TryGetReal(const Value* value, double& out);
    static bool TryGetArray(const Value* value, std::optional<Array>& out);
    static bool TryGetObject(const Value* value, std::optional<Object>& out);

    static bool TryGetString(const Value* value, std::optional<std::string>& out, std::string_view key);
    static bool TryGetBool(const Value* value, bool& out, std::string_view key);
    static bool TryGetNatural(const Value* value, int64_t& out, std::string_view key);
    static bool TryGetReal(const Value* value, double& out, std::string_view key);
    static bool TryGetArray(const Value* value, std::optional<Array>& out, std::string_view key);
    static bool TryGetObject(const Value* value, std::optional<Object>& out, std::string_view key);

    // The same reads on a value held by reference (a JSON null is absent).
    static bool TryGetString(const Value& value, std::optional<std::string>& out) {
        return TryGetString(&value, out);
    }
    static bool TryGetBool(const Value& value, bool& out) { return TryGetBool(&value, out); }
    static bool TryGetNatural(const Value& value, int64_t& out) { return TryGetNatural(&value, out); }
    static bool TryGetReal(const Value& value, double& out) { return TryGetReal(&value, out); }
    static bool TryGetArray(const Value& value, std::optional<Array>& out) {
        return TryGetArray(&value, out);
    }
    static bool TryGetObject(const Value& value, std::optional<Object>& out) {
        return TryGetObject(&value, out);
    }
    static bool TryGetString(const Value& value, std::optional<std::string>& out, std::string_view key) {
        return TryGetString(&value, out, key);
    }
    static bool TryGetBool(const Value& value, bool& out, std::string_view key) {
        return TryGetBool(&value, out, key);
    }
    static bool TryGetNatural(const Value& value, int64_t& out, std::string_view key) {
        return TryGetNatural(&value, out, key);
    }
    static bool TryGetReal(const Value& value, double& out, std::string_view key) {
        return TryGetReal(&value, out, key);
    }
    static bool TryGetArray(const Value& value, std::optional<Array>& out, std::string_view key) {
        return TryGetArray(&value, out, key);
    }
    static bool TryGetObject(const Value& value, std::optional<Object>& out, std::string_view key) {
        return TryGetObject(&value, out, key);
    }
};

}  // namespace Moorfield::Json
