#pragma once
// The members of a newer JSON object that are new or changed against an older
// one. Members are compared by their JSON text, so member order inside nested
// objects matters; removals are not reported; arrays are reported whole.
//
// Threading: any thread.

#include <string>
#include <string_view>

#include "engine/Json.h"

namespace Moorfield::Json {

class JsonUtilities {
public:
    // Parses both texts, logs them (debug builds), and gives the text of
    // GetNewOrModifiedKeys. Throws Engine::JsonException for text that is not
    // JSON or does not hold an object.
    static std::string JsonDiffMinimal(std::string_view oldJson, std::string_view newJson);
    // Throws Engine::JsonException when either value is not an object or is
    // nested deeper than Engine::kMaxJsonDepth.
    static Engine::Json GetNewOrModifiedKeys(const Engine::Json& oldObject, const Engine::Json& newObject);

private:
    static Engine::Json NewOrModifiedKeys(const Engine::Json& oldObject, const Engine::Json& newObject);
};

}  // namespace Moorfield::Json
