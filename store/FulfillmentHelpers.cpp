/*
 * Tests a product's type and turns a reward list or a configured amount into a bounded amount to
 * grant. The functions keep no state; the sum from SumOfRewards is meant as the first argument of
 * PurchaseAmount, where 0 means the list gave nothing.
 */
#include "store/FulfillmentHelpers.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"

namespace StoreFulfillment {

using Moorfield::Core::Debug;

bool IsProductOfTypes(const IVerifiableProduct* product, const std::vector<std::string>& typeNames) {
    if (product == nullptr || product->IAPProductType() == StoreProductKind::Subscription)
        return false;
    const std::string type = product->gameProductType();
    return std::find(typeNames.begin(), typeNames.end(), type) != typeNames.end();
}

double SumOfRewards(const std::vector<Features::Crates::Reward>& rewards, RewardType type,
                    const std::string& logTag) {
    double sum = 0;
    for (const Features::Crates::Reward& reward : rewards) {
        if (reward.rewardType() != type)
            continue;
        const double count = reward.count();
        // A single NaN would turn the whole sum into NaN, which also slips past the limit test
        // below because comparisons with it are false.
        if (!std::isfinite(count) || count < 0) {
            Debug::LogErrorFormat("#{0}# {1}", logTag, "a reward count that is no amount was left out");
            continue;
        }
        sum += count;
    }
    if (sum > kMaxPurchaseAmount) {
        Debug::LogErrorFormat("#{0}# {1}", logTag,
                              "the rewards' sum was held at the largest purchase amount");
        sum = kMaxPurchaseAmount;
    }
    return sum;
}

std::optional<double> PurchaseAmount(double fromRewards, double configured, const std::string& logTag,
                                     const std::string& what) {
    // 0 from rewards with 400 configured gives 400. An infinite amount ends as none, not at the
    // limit, because the finite test comes first.
    const double amount = fromRewards > 0 ? fromRewards : configured;
    if (!std::isfinite(amount) || amount <= 0) {
        Debug::LogErrorFormat("#{0}# {1}: no amount to grant, nothing is granted", logTag, what);
        return std::nullopt;
    }
    if (amount > kMaxPurchaseAmount) {
        Debug::LogErrorFormat("#{0}# {1}: the amount was held at the largest purchase amount", logTag, what);
        return kMaxPurchaseAmount;
    }
    return amount;
}

}  // namespace StoreFulfillment
