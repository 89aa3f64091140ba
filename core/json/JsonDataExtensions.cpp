#include "core/json/JsonDataExtensions.h"

namespace Moorfield::Json {

namespace {

const Engine::Json* Member(const Engine::Json* value, std::string_view key) {
    return Engine::JsonMember(value, key);
}

}  // namespace

const Engine::Json& JsonDataExtensions::GetNestedObject(const Value& value,
                                                        const std::vector<std::string>& names) {
    const Value* step = &value;
    for (const std::string& name : names) {
        if (!step->is_object())
            throw Engine::JsonException("Instance of JsonData is not a dictionary (looking up \"" + name +
                                        "\")");
        const auto found = step->find(name);
        if (found == step->end())
            throw Engine::JsonException("The given key '" + name + "' was not present in the dictionary.");
        step = &*found;
    }
    return *step;
}

bool JsonDataExtensions::TryGetString(const Value* value, std::optional<std::string>& out) {
    out = Engine::JsonString(value);
    return out.has_value();
}

bool JsonDataExtensions::TryGetBool(const Value* value, bool& out) {
    const auto read = Engine::JsonBool(value);
    out = read.value_or(false);
    return read.has_value();
}

bool JsonDataExtensions::TryGetNatural(const Value* value, int64_t& out) {
    const auto read = Engine::JsonNatural(value);
    out = read.value_or(0);
    return read.has_value();
}

bool JsonDataExtensions::TryGetReal(const Value* value, double& out) {
    const auto read = Engine::JsonReal(value);
    out = read.value_or(0.0);
    return read.has_value();
}

bool JsonDataExtensions::TryGetArray(const Value* value, std::optional<Array>& out) {
    out.reset();
    const Value* array = Engine::JsonArray(value);
    // Copying recurses once per level: a document past the facade's depth is refused.
    if (!array || Engine::JsonTooDeep(*array))
        return false;
    out.emplace(array->begin(), array->end());
    return true;
}

bool JsonDataExtensions::TryGetObject(const Value* value, std::optional<Object>& out) {
    out.reset();
    const Value* object = Engine::JsonObject(value);
    if (!object || Engine::JsonTooDeep(*object))
        return false;
    out.emplace(object->get_ref<const Object&>());
    return true;
}

bool JsonDataExtensions::TryGetString(const Value* value, std::optional<std::string>& out,
                                      std::string_view key) {
    return TryGetString(Member(value, key), out);
}

bool JsonDataExtensions::TryGetBool(const Value* value, bool& out, std::string_view key) {
    return TryGetBool(Member(value, key), out);
}

bool JsonDataExtensions::TryGetNatural(const Value* value, int64_t& out, std::string_view key) {
    return TryGetNatural(Member(value, key), out);
}

bool JsonDataExtensions::TryGetReal(const Value* value, double& out, std::string_view key) {
    return TryGetReal(Member(value, key), out);
}

bool JsonDataExtensions::TryGetArray(const Value* value, std::optional<Array>& out, std::string_view key) {
    return TryGetArray(Member(value, key), out);
}

bool JsonDataExtensions::TryGetObject(const Value* value, std::optional<Object>& out, std::string_view key) {
    return TryGetObject(Member(value, key), out);
}

}  // namespace Moorfield::Json
