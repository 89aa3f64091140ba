#pragma once
// Moorfield::Core::IDictionaryExtensions: reads of nested dictionaries given as
// parsed JSON objects (the offerwall and season-pass parsers walk their replies
// with them), and the group-by-key append.
//
// Key paths are keys joined by "/", walked from the outermost object. Following
// the JSON facade, a member whose value is null is there for ContainsKeyPath
// (the key exists) but has no value for GetIfAvailable (the default comes back).
//
// Threading: any thread; a document is touched by one thread at a time.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Debug.h"
#include "engine/Json.h"

namespace Moorfield::Core {

// Marks a string as the "/" path to the dictionary a key is read from.
struct KeyPath {
    std::string_view path;
};

class IDictionaryExtensions {
public:
    // Whether every segment of the path is a key, each in the object the one
    // before it leads to; false for an empty path.
    static bool ContainsKeyPath(const Engine::Json& dictionary, std::string_view keyPath);

    // Appends to the list under the key, creating the list when the key is new.
    template <class Map, class K, class V>
    static void AddToListInValues(Map& dictionary, const K& key, V&& value) {
        dictionary[key].push_back(std::forward<V>(value));
    }

    // The value under the key as T; the default when the key is missing (or null)
    // or when the value does not convert (logged).
    template <class T>
    static T GetIfAvailable(const Engine::Json& dictionary, std::string_view key, T defaultValue) {
        const Engine::Json* value = Member(dictionary, key);
        if (!value || value->is_null())
            return defaultValue;
        std::string failure;
        if (std::optional<T> converted = Convert<T>(*value, failure))
            return *converted;
        Debug::LogError("Exception while converting for key : " + std::string(key) + " - " + failure);
        return defaultValue;
    }

    // The value under the key of the object at the end of the path; T's default
    // (logged) when the path leads nowhere.
    template <class T>
    static T GetIfAvailable(const Engine::Json& dictionary, std::string_view key, KeyPath path) {
        const Engine::Json* reached = Walk(dictionary, path.path);
        if (!reached) {
            Debug::LogError("Path not found " + std::string(path.path) + " for key : " + std::string(key));
            return T{};
        }
        return GetIfAvailable<T>(*reached, key, T{});
    }

    // The first key (in document order) whose value equals the given one.
    static std::optional<std::string> GetKey(const Engine::Json& dictionary, const Engine::Json& value);

    // The same over a map whose keys are text; the map's own order decides "first".
    template <class Map, class V>
    requires std::is_convertible_v<typename Map::key_type, std::string>
    static std::optional<std::string> GetKey(const Map& dictionary, const V& value) {
        for (const auto& [k, v] : dictionary)
            if (v == value)
                return std::string(k);
        return std::nullopt;
    }

private:
    static const Engine::Json* Member(const Engine::Json& object, std::string_view key);
    // The object the path leads to; none when a segment is missing or not an object.
    static const Engine::Json* Walk(const Engine::Json& dictionary, std::string_view path);

    // The general conversion of a JSON value to T: numbers between numeric types
    // (a real to an integer rounds half to even and must fit), text parsed as a
    // number or "true"/"false", numbers and booleans written as text.
    template <class T>
    static std::optional<T> Convert(const Engine::Json& value, std::string& failure);

    static std::optional<double> ToDouble(const Engine::Json& value, std::string& failure);
    static std::optional<int64_t> ToInt64(const Engine::Json& value, std::string& failure);
    static std::optional<uint64_t> ToUInt64(const Engine::Json& value, std::string& failure);
    static std::optional<bool> ToBool(const Engine::Json& value, std::string& failure);
    static std::optional<std::string> ToText(const Engine::Json& value, std::string& failure);
};

template <class T>
std::optional<T> IDictionaryExtensions::Convert(const Engine::Json& value, std::string& failure) {
    if constexpr (std::is_same_v<T, Engine::Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ToBool(value, failure);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToText(value, failure);
    } else if constexpr (std::is_floating_point_v<T>) {
        const auto d = ToDouble(value, failure);
        if (!d)
            return std::nullopt;
        return static_cast<T>(*d);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        const auto i = ToInt64(value, failure);
        if (!i)
            return std::nullopt;
        if (*i < std::numeric_limits<T>::min() || *i > std::numeric_limits<T>::max()) {
            failure = "Value was either too large or too small.";
            return std::nullopt;
        }
        return static_cast<T>(*i);
    } else if constexpr (std::is_integral_v<T>) {
        const auto u = ToUInt64(value, failure);
        if (!u)
            return std::nullopt;
        if (*u > std::numeric_limits<T>::max()) {
            failure = "Value was either too large or too small.";
            return std::nullopt;
        }
        return static_cast<T>(*u);
    } else {
        static_assert(!sizeof(T), "GetIfAvailable reads JSON, numbers, booleans and text");
    }
}

}  // namespace Moorfield::Core
