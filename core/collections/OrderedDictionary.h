#pragma once
// Moorfield::Core::OrderedDictionary<K, V>: a hash dictionary that enumerates
// its pairs in insertion order, as the game's code expects of a dictionary it
// has only added to. Removing a pair keeps the order of the rest.
//
// Threading: one thread at a time.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/SystemExceptions.h"

namespace Moorfield::Core {

template <class K, class V, class Hash = std::hash<K>>
class OrderedDictionary {
public:
    using Pair = std::pair<K, V>;

    OrderedDictionary() = default;
    explicit OrderedDictionary(size_t capacity) {
        pairs_.reserve(capacity);
        index_.reserve(capacity);
    }

    size_t Count() const { return pairs_.size(); }
    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

    // Sets the key's value, adding the pair when the key is new.
    void Set(const K& key, V value) {
        const auto found = index_.find(key);
        if (found != index_.end()) {
            pairs_[found->second].second = std::move(value);
            return;
        }
        index_.emplace(key, pairs_.size());
        pairs_.emplace_back(key, std::move(value));
    }

    // Adds a new pair; throws ArgumentException when the key is there already.
    void Add(const K& key, V value) {
        if (ContainsKey(key))
            throw ArgumentException("An item with the same key has already been added.");
        Set(key, std::move(value));
    }

    // Throws KeyNotFoundException when the key is not there.
    const V& at(const K& key) const {
        const auto found = index_.find(key);
        if (found == index_.end())
            throw KeyNotFoundException("The given key was not present in the dictionary.");
        return pairs_[found->second].second;
    }
    V& at(const K& key) { return const_cast<V&>(std::as_const(*this).at(key)); }

    const V* TryGetValue(const K& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &pairs_[found->second].second;
    }

    bool Remove(const K& key) {
        const auto found = index_.find(key);
        if (found == index_.end())
            return false;
        const size_t position = found->second;
        index_.erase(found);
        pairs_.erase(pairs_.begin() + std::ptrdiff_t(position));
        for (auto& [k, i] : index_)
            if (i > position)
                --i;
        return true;
    }

    void Clear() {
        pairs_.clear();
        index_.clear();
    }

    auto begin() const { return pairs_.cbegin(); }
    auto end() const { return pairs_.cend(); }

    bool operator==(const OrderedDictionary& other) const { return pairs_ == other.pairs_; }

private:
    std::vector<Pair> pairs_;
    std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace Moorfield::Core
