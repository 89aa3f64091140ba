#pragma once
// Reads the backend's "tapJoyRewards" value: an array of {"id", "currencyAmount",
// "timestamp"} objects, the offer-wall completions the backend has not yet been
// told were paid. The value comes from outside and is read bounded: at most
// kMaxEntries entries are looked at (the rest wait for a later reply), and an
// entry is taken only with a usable id (1 to 64 printable characters without a
// comma, since consumed ids travel joined by commas), a whole amount from 1 to
// kMaxAmount and a whole time stamp within 32 bits. Every entry left out is
// logged with the reason; the others are still read.
//
// Threading: any thread (it touches nothing but its arguments and the log).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace OfferwallRewardsReply {

inline constexpr std::size_t kMaxEntries = 100;
inline constexpr std::size_t kMaxIdLength = 64;
inline constexpr int64_t kMaxAmount = 100000;

inline constexpr const char* currencyAmountKey = "currencyAmount";
inline constexpr const char* timestampKey = "timestamp";

struct Entry {
    std::string id;
    int32_t amount = 0;
    int32_t timestamp = 0;
    bool operator==(const Entry&) const = default;
};

bool IsUsableId(const std::string& id);

// The entries to take, in the reply's order; a missing or empty value, or one
// that is no array (logged), gives none.
std::vector<Entry> Read(const Engine::Json& value);

}  // namespace OfferwallRewardsReply
