#pragma once
// Copies a dictionary to and from two parallel arrays (keys, values), for data
// objects that keep a dictionary in the two arrays their stored form holds. Call
// them from the two serialisation callbacks.
//
// Threading: one thread at a time, like the dictionary.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/collections/OrderedDictionary.h"

namespace Moorfield::Core::SerializedDictionaryExtensions {

// Index i of both arrays belongs together, in the dictionary's order.
template <class K, class V, class H>
void writeDictionary(const OrderedDictionary<K, V, H>& dictionary, std::vector<K>& keys,
                     std::vector<V>& values) {
    keys.clear();
    values.clear();
    keys.reserve(dictionary.Count());
    values.reserve(dictionary.Count());
    for (const auto& [key, value] : dictionary) {
        keys.push_back(key);
        values.push_back(value);
    }
}

// Empties the dictionary, then adds each key with the value at its index. An
// absent key array leaves it empty; a key twice throws ArgumentException with
// the entries before it kept; a value array shorter than the keys throws
// ArgumentOutOfRangeException at the first key without a value.
template <class K, class V, class H>
void readDictionary(OrderedDictionary<K, V, H>& dictionary, const std::type_identity_t<std::vector<K>>* keys,
                    const std::vector<V>& values) {
    dictionary.Clear();
    if (keys == nullptr)
        return;
    for (size_t i = 0; i < keys->size(); ++i) {
        if (i >= values.size())
            throw ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        dictionary.Add((*keys)[i], values[i]);
    }
}

}  // namespace Moorfield::Core::SerializedDictionaryExtensions
