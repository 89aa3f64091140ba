#pragma once
// Moorfield::Core::EngineSerializableDictionary<K, V>: lets a serialised record
// hold a dictionary. The live copy is `dictionary`; just before the record is
// written its pairs are copied into the parallel arrays "keys" and "values"
// (pair n at index n, in the dictionary's order), and just after it was read
// they are copied back into a new dictionary and the arrays released.
//
// Abstract: used through subclasses that fix K and V and add a public
// constructor and conversions to and from the plain dictionary.
//
// Threading: one thread at a time.

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/collections/OrderedDictionary.h"
#include "core/json/JsonRecord.h"

namespace Moorfield::Core {

// Whether a value of this type can be null (a reference to an object).
template <class T>
constexpr bool IsNullable = std::is_pointer_v<T> || requires(const T& t) {
    t == nullptr;
};

template <class K, class V>
class EngineSerializableDictionary : public ISerializationCallbackReceiver {
public:
    using Dictionary = OrderedDictionary<K, V>;

    std::optional<std::vector<K>> keys;
    std::optional<std::vector<V>> values;
    // The working dictionary; none until one is assigned, read or made by New.
    std::optional<Dictionary> dictionary;

    void OnBeforeSerialize() override {
        if (!dictionary)
            throw NullReferenceException(kNullReferenceMessage);
        std::vector<K> k;
        std::vector<V> v;
        k.reserve(dictionary->Count());
        v.reserve(dictionary->Count());
        for (const auto& [key, value] : *dictionary) {
            k.push_back(key);
            v.push_back(value);
        }
        keys = std::move(k);
        values = std::move(v);
    }

    // A repeated key keeps its last value; extra values are ignored. A missing
    // value or a null key stops the copy with an error, leaving the pairs set
    // before it and the arrays in place.
    void OnAfterDeserialize() override {
        const std::vector<K> noKeys;
        const std::vector<K>& k = keys ? *keys : noKeys;
        dictionary.emplace(k.size());
        for (size_t i = 0; i < k.size(); ++i) {
            if (!values || i >= values->size())
                throw IndexOutOfRangeException("Index was outside the bounds of the array.");
            if constexpr (IsNullable<K>) {
                if (k[i] == nullptr)
                    throw ArgumentNullException("Value cannot be null. (Parameter 'key')");
            }
            dictionary->Set(k[i], (*values)[i]);
        }
        keys.reset();
        values.reset();
    }

    // A T with a new, empty dictionary.
    template <class T>
    static T New() {
        T made;
        made.dictionary.emplace();
        return made;
    }

    friend void to_json(Engine::Json& json, const EngineSerializableDictionary& d) {
        EngineSerializableDictionary copy = d;
        copy.OnBeforeSerialize();
        json = Engine::Json::object();
        json["keys"] = *copy.keys;
        json["values"] = *copy.values;
    }
    friend void from_json(const Engine::Json& json, EngineSerializableDictionary& d) {
        if (!json.is_object())
            throw Engine::JsonException("a dictionary is read from a JSON object");
        std::vector<K> k;
        std::vector<V> v;
        ReadRecordMember(json, "keys", k);
        ReadRecordMember(json, "values", v);
        d.keys = std::move(k);
        d.values = std::move(v);
        d.OnAfterDeserialize();
    }

protected:
    EngineSerializableDictionary() = default;
};

}  // namespace Moorfield::Core
