#pragma once
// What a subscription's receipt says about it, as the game reads it on the
// device: the subscription's start, the end of its current period, whether it
// is subscribed or expired at a given moment, cancelled (auto-renew off),
// in its free trial. The receipt is the store's (sdk/store/StoreSigning.h);
// the device holds no key to check its signature, so the reader checks its
// form strictly and our server checks the signature (verifyReceipt).
//
// The report is of the receipt as it was made: the store renews a subscription
// when it is asked, so the game asks the controller for the product again
// rather than keeping an old receipt.
//
// Threading: pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Sdk::Store {

// The longest receipt read, in bytes.
inline constexpr size_t kMaxSubscriptionReceiptBytes = 16 * 1024;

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
