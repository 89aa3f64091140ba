/*
 * Keeps a small map as two index-aligned vectors and finds a key by scanning the key list from the
 * front. Reads, replacements and removals all turn the key into an index through one private
 * search, then use that index on the value list. Additions run the same search first to refuse a
 * duplicate. Iteration and JSON conversion work on the two lists directly. The lists are public,
 * so code that edits them itself must keep them equally long and in step.
 */
#pragma once
// Moorfield::Core::SerializableDictionary<TKey, TValue>: the older dictionary on
// two parallel lists, "keys" and "values" (the value of keys[i] at values[i]),
// kept in insertion order; removing a pair closes the gap in both lists.
// Lookups are linear. Its stored form is the same as EngineSerializableDictionary's.
//
// Threading: one thread at a time.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/files/EngineSerializableDictionary.h"
#include "core/json/JsonRecord.h"
#include "engine/Format.h"

namespace Moorfield::Core {

template <class TKey, class TValue>
class [[deprecated(
    "Use EngineSerializableDictionary: both store the same keys and values; moving to it only needs callers "
    "to use "
    "its dictionary member")]] SerializableDictionary {
public:
    using Pair = std::pair<TKey, TValue>;

    // An index found in this list is used on the value list without a further bounds check, so
    // every key needs a value at its own index.
    std::vector<TKey> keys;
    std::vector<TValue> values;

    // The result refers into the value list, so it is good only until that list is changed in a
    // way that moves or erases the element.
    const TValue& Item(const TKey& key) const {
        const size_t i = IndexOf(key);
        if (i == npos)
            throw KeyNotFoundException("Attempt to get a key " + KeyText(key) +
                                       " was attempted and not found");
        return values[i];
    }
    // Replaces the value of a listed key; never adds one.
    void SetItem(const TKey& key, TValue value) {
        const size_t i = IndexOf(key);
        if (i == npos)
            throw KeyNotFoundException("Attempt to set a key " + KeyText(key) +
                                       " was attempted and not found");
        values[i] = std::move(value);
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        CheckKey(key);
        const size_t i = IndexOf(key);
        if (i == npos) {
            // A miss overwrites the caller's variable with a default value, so a fallback stored
            // there before the call is lost.
            value = TValue{};
            return false;
        }
        value = values[i];
        return true;
    }

    bool ContainsKey(const TKey& key) const {
        return IndexOf(key) != npos;
    }
    bool ContainsValue(const TValue& value) const {
        for (const TValue& v : values)
            if (v == value)
                return true;
        return false;
    }

    void Add(const TKey& key, TValue value) {
        // The duplicate check scans the whole list, so filling the dictionary costs quadratic
        // time: adding 100 distinct keys makes 0 + 1 + ... + 99 = 4950 comparisons.
        if (ContainsKey(key))
            throw ArgumentException("Attempted to add duplicate key: " + KeyText(key));
        keys.push_back(key);
        values.push_back(std::move(value));
    }
    void Add(const Pair& pair) {
        Add(pair.first, pair.second);
    }

    bool Remove(const TKey& key) {
        CheckKey(key);
        const size_t i = IndexOf(key);
        if (i == npos)
            return false;
        // The index is taken before either erase and used for both, so later pairs shift down
        // together: removing index 1 of three leaves the old third key and value both at index 1.
        values.erase(values.begin() + std::ptrdiff_t(i));
        keys.erase(keys.begin() + std::ptrdiff_t(i));
        return true;
    }
    // Removes the pair only when the stored value equals the given one too; a matching key with
    // another value is left alone.
    bool Remove(const Pair& pair) {
        if (!Contains(pair))
            return false;
        return Remove(pair.first);
    }
    bool Contains(const Pair& pair) const {
        const size_t i = IndexOf(pair.first);
        return i != npos && values[i] == pair.second;
    }

    size_t Count() const {
        return keys.size();
    }
    // Hands out the live list, not a copy, so adding or erasing here without the same change to
    // the values breaks the pairing.
    std::vector<TKey>& Keys() {
        return keys;
    }
    std::vector<TValue>& Values() {
        return values;
    }
    void Clear() {
        keys.clear();
        values.clear();
    }
    bool IsReadOnly() const {
        return false;
    }
    bool IsSynchronized() const {
        return false;
    }

    // Writes pair i at arrayIndex + i of an array that is already long enough.
    void CopyTo(std::vector<Pair> * array, int arrayIndex) const {
        if (!array)
            throw ArgumentNullException("array to copy to is null");
        if (arrayIndex < 0)
            throw ArgumentOutOfRangeException("index is less than zero");
        // The subtraction is unsigned and wraps when the index is past the end: size 3 with index
        // 5 gives a huge number that passes the first test, and the second test then rejects it.
        if (array->size() - size_t(arrayIndex) < Count() || size_t(arrayIndex) > array->size())
            throw ArgumentException(
                "The number of elements in the source ICollection is greater than the available space from "
                "'index' to "
                "the end of the destination 'array'");
        for (size_t i = 0; i < Count(); ++i)
            (*array)[size_t(arrayIndex) + i] = Pair(keys[i], values[i]);
    }

    // Walks the two lists side by side, as long as both have elements.
    class Enumerator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Pair;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Pair;

        Enumerator() = default;

        Enumerator(const SerializableDictionary* owner, size_t position)
            : owner_(owner), position_(position) {}
        // Builds a new pair on each call, so changing the result does not change the dictionary.
        Pair operator*() const { return Pair(owner_->keys[position_], owner_->values[position_]); }
        Enumerator& operator++() {
            ++position_;
            return *this;
        }
        Enumerator operator++(int) {
            Enumerator before = *this;
            ++position_;
            return before;
        }
        // Positions are cut to the current list lengths before comparing, so a loop still ends if
        // the lists shrink: with an end made at 5 and 3 pairs left, position 3 equals it. Owners
        // are not compared.
        bool operator==(const Enumerator& other) const { return Clamp() == other.Clamp(); }

    private:
        size_t Clamp() const { return std::min({position_, owner_->keys.size(), owner_->values.size()}); }
        const SerializableDictionary* owner_ = nullptr;
        size_t position_ = 0;
    };
    Enumerator begin() const {
        return Enumerator(this, 0);
    }
    Enumerator end() const {
        return Enumerator(this, std::min(keys.size(), values.size()));
    }

    friend void to_json(Engine::Json & json, const SerializableDictionary& d) {
        json = Engine::Json::object();
        json["keys"] = d.keys;
        json["values"] = d.values;
    }
    friend void from_json(const Engine::Json& json, SerializableDictionary& d) {
        // A value that is not an object is rejected before either list is touched.
        if (!json.is_object())
            throw Engine::JsonException("a dictionary is read from a JSON object");
        ReadRecordMember(json, "keys", d.keys);
        ReadRecordMember(json, "values", d.values);
    }

private:
    static constexpr size_t npos = size_t(-1);

    // The first match wins, so if the lists were filled directly with a repeated key, only its
    // earliest pair is found or removed.
    size_t IndexOf(const TKey& key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return i;
        return npos;
    }

    static void CheckKey([[maybe_unused]] const TKey& key) {
        // The null test is compiled only for nullable key types; for others, such as integers, the
        // comparison might not compile and the check does nothing.
        if constexpr (IsNullable<TKey>) {
            if (key == nullptr)
                throw ArgumentNullException("key is null");
        }
    }

    static std::string KeyText(const TKey& key) {
        // Key types that cannot be formatted give empty text, so the class still compiles for them
        // and the exception message just lacks the key.
        if constexpr (std::is_constructible_v<Engine::FormatArg, const TKey&>) {
            return Engine::FormatArg(key).ToString();
        } else {
            return std::string();
        }
    }
};

}  // namespace Moorfield::Core
