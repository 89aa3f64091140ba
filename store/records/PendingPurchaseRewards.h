#pragma once
// The explicit rewards of a pending purchase as its record keeps them: the
// JSON text of an array of rewards. The text is read back from the save, so it
// is read bounded: at most kMaxRewards rewards in at most kMaxTextBytes; a
// text that does not read gives no rewards (logged), never a partial list; a
// reward whose count is not a finite number of at least 0 is left out (logged).
//
// Threading: main thread.

#include <cstddef>
#include <string>
#include <vector>

#include "rewards/records/Reward.h"

class PendingPurchaseData;

namespace PendingPurchaseRewards {

inline constexpr std::size_t kMaxRewards = 100;
inline constexpr std::size_t kMaxTextBytes = 64 * 1024;

std::string ToText(const std::vector<Features::Crates::Reward>& rewards);
std::vector<Features::Crates::Reward> FromText(const std::string& text);
// The record's rewards ("Rewards").
std::vector<Features::Crates::Reward> Of(PendingPurchaseData& record);

}  // namespace PendingPurchaseRewards
