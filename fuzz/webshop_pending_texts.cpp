// The reward texts of a web-shop pending record as the save hands them back
// ("rewards", a JSON array; "bonusReward", a JSON object): reading never
// throws, crashes or hangs, every reward read can be granted (a finite count
// of at least 0), and what reads writes back to a text that reads the same.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "webshop/records/ExternalPendingPurchases.h"

using namespace Moorfield::Services::ExternalPayment;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto rewards = RewardsFromText(text);
    if (rewards.size() > kMaxRewards)
        std::abort();
    for (const Reward& reward : rewards)
        if (!std::isfinite(reward.count()) || reward.count() < 0)
            std::abort();
    if (RewardsFromText(RewardsToText(rewards)) != rewards)
        std::abort();
    const Reward bonus = BonusRewardFromText(text);
    if (!std::isfinite(bonus.count()) || bonus.count() < 0)
        std::abort();
    if (BonusRewardFromText(BonusRewardToText(bonus)) != bonus)
        std::abort();
    return 0;
}
