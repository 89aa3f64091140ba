#pragma once
// The subscription report the purchasing package reads from a subscription
// product's receipt: whether it runs, when its period ends, whether the
// period is the free trial and whether it renews.
//
// Threading: any thread (pure function of its inputs).

#include <cstdint>
#include <optional>
#include <string>

namespace Sdk::Store {

struct SubscriptionInfo {
    std::string productId;       // store-specific id
    int64_t purchaseDateMs = 0;  // start of this subscription (unix ms)
    int64_t expireDateMs = 0;    // end of the current period (unix ms)
    bool isSubscribed = false;   // active now
    bool isExpired = false;      // its last period has ended
    bool isCancelled = false;    // auto-renew switched off (still active until expireDate)
    bool isFreeTrial = false;    // the current period is the free trial
    bool isAutoRenewing = false;
    int64_t remainingMs = 0;  // until expireDate; 0 when expired
    int64_t periodSeconds = 0, freeTrialSeconds = 0;
};

// The report of a product's receipt at `nowMs`: none when the receipt is empty,
// is not a subscription receipt of that store-specific id, or does not read.
std::optional<SubscriptionInfo> ReadSubscriptionReport(const std::string& receipt,
                                                       const std::string& storeSpecificId, int64_t nowMs);

}  // namespace Sdk::Store
