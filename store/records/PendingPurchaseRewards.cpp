/*
 * Turns a pending purchase's rewards into the JSON text its record stores, and back. Writing goes
 * through Reward::ToJson; reading checks size, shape and each count before a reward is accepted.
 * Failures are logged and end in an empty list, so a caller cannot tell an unreadable text from a
 * stored empty array by the result alone.
 */
#include "store/records/PendingPurchaseRewards.h"

#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "engine/Json.h"
#include "player/records/PendingPurchaseRepository.h"

namespace PendingPurchaseRewards {

std::string ToText(const std::vector<Features::Crates::Reward>& rewards) {
    Engine::Json list = Engine::Json::array();
    for (const Features::Crates::Reward& reward : rewards)
        list.push_back(reward.ToJson());
    return Engine::WriteJson(list);
}

std::vector<Features::Crates::Reward> FromText(const std::string& text) {
    std::vector<Features::Crates::Reward> rewards;
    // Checked before parsing, so an oversized text costs no parse work.
    if (text.size() > kMaxTextBytes) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#StoreService# The pending purchase's rewards are over {0} bytes", kMaxTextBytes);
        return rewards;
    }
    std::string problem;
    const std::optional<Engine::Json> list = Engine::TryParseJson(text, &problem);
    if (!list || !list->is_array() || list->size() > kMaxRewards) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#StoreService# The pending purchase's rewards are no list of at most {0} rewards {1}",
            kMaxRewards, problem);
        return rewards;
    }
    try {
        for (const Engine::Json& entry : *list) {
            const Features::Crates::Reward reward = Features::Crates::Reward::FromJson(entry);
            // The finite test is needed beside the sign test because NaN < 0 is false. A count of
            // 0 passes; -1 is skipped and the loop goes on.
            if (!std::isfinite(reward.count()) || reward.count() < 0) {
                Moorfield::Core::Debug::LogErrorFormat(
                    "#StoreService# The pending purchase's reward {0} has a count that cannot be granted; it "
                    "is left out",
                    reward.ToString());
                continue;
            }
            rewards.push_back(reward);
        }
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#StoreService# The pending purchase's rewards do not read: {0}", e.what());
        // Entries before the failing one are already in the vector: if the third throws, the first
        // two are dropped here too.
        rewards.clear();
    }
    return rewards;
}

std::vector<Features::Crates::Reward> Of(PendingPurchaseData& record) {
    return FromText(record.Rewards());
}

}  // namespace PendingPurchaseRewards
