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
    explicit OrderedDictionary(size_t capacity) { pairs_.reserve(capacity); }

    // Room for `capacity` pairs, so adding that many moves nothing.
    void Reserve(size_t capacity) { pairs_.reserve(capacity); }

    size_t Count() const { return pairs_.size(); }
    bool ContainsKey(const K& key) const { return Find(key) != npos; }

    // Sets the key's value, adding the pair when the key is new.
    void Set(const K& key, V value) {
        const size_t found = Find(key);
        if (found != npos) {
            pairs_[found].second = std::move(value);
            return;
        }
        pairs_.emplace_back(key, std::move(value));
        if (!index_.empty())
            index_.emplace(pairs_.back().first, pairs_.size() - 1);
        else if (pairs_.size() > kScanLimit)
            BuildIndex();
    }

    // Adds a new pair; throws ArgumentException when the key is there already.
    void Add(const K& key, V value) {
        if (ContainsKey(key))
            throw ArgumentException("An item with the same key has already been added.");
        Set(key, std::move(value));
    }

    // Throws KeyNotFoundException when the key is not there.
    const V& at(const K& key) const {
        const size_t found = Find(key);
        if (found == npos)
            throw KeyNotFoundException("The given key was not present in the dictionary.");
        return pairs_[found].second;
    }
    V& at(const K& key) { return const_cast<V&>(std::as_const(*this).at(key)); }

    const V* TryGetValue(const K& key) const {
        const size_t found = Find(key);
        return found == npos ? nullptr : &pairs_[found].second;
    }

    // The same, looking first at `place`, where the caller found the key last
    // time: a key read every frame costs one comparison while the pairs stay
    // where they are. A place that holds another key (pairs removed, the
    // dictionary replaced) costs a look-up, and `place` then names where the
    // key is now; it is left alone while the key is missing.
    const V* TryGetValue(const K& key, size_t& place) const {
        if (place < pairs_.size() && pairs_[place].first == key)
            return &pairs_[place].second;
        const size_t found = Find(key);
        if (found == npos)
            return nullptr;
        place = found;
        return &pairs_[found].second;
    }

    bool Remove(const K& key) {
        const size_t position = Find(key);
        if (position == npos)
            return false;
        pairs_.erase(pairs_.begin() + std::ptrdiff_t(position));
        if (!index_.empty()) {
            index_.erase(key);
            for (auto& [k, i] : index_)
                if (i > position)
                    --i;
        }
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
    static constexpr size_t npos = size_t(-1);
    // Up to this many pairs a scan beats hashing (most records hold a dozen
    // properties); past it a hash index is built and kept.
    static constexpr size_t kScanLimit = 16;

    size_t Find(const K& key) const {
        if (!index_.empty()) {
            const auto found = index_.find(key);
            return found == index_.end() ? npos : found->second;
        }
        for (size_t i = 0; i < pairs_.size(); ++i)
            if (pairs_[i].first == key)
                return i;
        return npos;
    }

    void BuildIndex() {
        index_.reserve(pairs_.size() * 2);
        for (size_t i = 0; i < pairs_.size(); ++i)
            index_.emplace(pairs_[i].first, i);
    }

    std::vector<Pair> pairs_;
    std::unordered_map<K, size_t, Hash> index_;  // empty while the pairs are few
};

}  // namespace Moorfield::Core
