#pragma once
// A dictionary from reward to reward that keeps insertion order: fallback maps
// (when the key cannot be granted, the value is granted instead).
//
// Threading: a value type; any thread.

#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rewards/records/Reward.h"

namespace Features::Crates {

class RewardMap {
public:
    using Entry = std::pair<Reward, Reward>;

    // Throws std::invalid_argument when an equal key is already there.
    void Add(const Reward& key, const Reward& value) {
        if (index_.count(key))
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        key.ToString());
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, value);
    }
    // The value under a key equal to `key`, or null.
    const Reward* Find(const Reward& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<Reward, size_t> index_;
};

}  // namespace Features::Crates
