#include "sdk/store/SubscriptionReport.h"

namespace Sdk::Store {

// Placeholder until the stand-in's signed subscription receipts land: no receipt reads.
std::optional<SubscriptionInfo> ReadSubscriptionReport(const std::string&, const std::string&, int64_t) {
    return std::nullopt;
}

}  // namespace Sdk::Store
