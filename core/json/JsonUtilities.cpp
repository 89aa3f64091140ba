#include "core/json/JsonUtilities.h"

#include "core/Debug.h"

namespace Moorfield::Json {

namespace {

void RequireObject(const Engine::Json& value, const char* which) {
    if (!value.is_object())
        throw Engine::JsonException(std::string("JSON difference needs an object, the ") + which +
                                    " value is " + std::string(Engine::JsonKindName(value)));
}

}  // namespace

std::string JsonUtilities::JsonDiffMinimal(std::string_view oldJson, std::string_view newJson) {
    const Engine::Json oldValue = Engine::ParseJson(oldJson);
    const Engine::Json newValue = Engine::ParseJson(newJson);
    DEBUG_LOG(std::string_view(oldJson));
    DEBUG_LOG(std::string_view(newJson));
    return Engine::WriteJson(GetNewOrModifiedKeys(oldValue, newValue));
}

Engine::Json JsonUtilities::GetNewOrModifiedKeys(const Engine::Json& oldObject,
                                                 const Engine::Json& newObject) {
    RequireObject(oldObject, "old");
    RequireObject(newObject, "new");
    // The difference recurses once per level of the new document (and writes
    // and copies its values): one past the facade's depth is refused up front.
    if (Engine::JsonTooDeep(newObject) || Engine::JsonTooDeep(oldObject))
        throw Engine::JsonException("JSON difference of a document nested deeper than " +
                                    std::to_string(Engine::kMaxJsonDepth) + " levels");
    return NewOrModifiedKeys(oldObject, newObject);
}

Engine::Json JsonUtilities::NewOrModifiedKeys(const Engine::Json& oldObject, const Engine::Json& newObject) {
    static const Engine::Json kEmptyObject = Engine::Json::object();
    Engine::Json result = Engine::Json::object();
    for (const auto& [name, newValue] : newObject.items()) {
        const auto oldFound = oldObject.find(name);
        const bool oldHas = oldFound != oldObject.end();
        if (oldHas && Engine::WriteJson(*oldFound) == Engine::WriteJson(newValue))
            continue;
        if (newValue.is_object()) {
            const Engine::Json& oldValue = oldHas && oldFound->is_object() ? *oldFound : kEmptyObject;
            result[name] = NewOrModifiedKeys(oldValue, newValue);
        } else {
            // Arrays are copied whole, never diffed element by element.
            result[name] = newValue;
        }
    }
    return result;
}

}  // namespace Moorfield::Json
