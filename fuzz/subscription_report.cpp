// A subscription's receipt from anywhere (a torn, hostile or oversized text):
// the device's reader must never crash, and a report it gives holds together
// (subscribed or expired, never both; no time left once expired; the product
// asked for). The input: eight bytes of the moment (Unix ms), then the
// receipt and the store id asked for, cut at a NUL.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzInput.h"
#include "sdk/store/SubscriptionReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    int64_t now = 0;
    if (size >= sizeof now)
        std::memcpy(&now, data, sizeof now);
    const auto parts = FuzzInput::Parts(data, size, size >= sizeof now ? sizeof now : size, 2);
    const auto report = Sdk::Store::ReadSubscriptionReport(parts[0], parts[1], now);
    if (!report)
        return 0;
    if (report->isSubscribed == report->isExpired || report->remainingMs < 0 ||
        (report->isExpired && report->remainingMs != 0) || report->expireDateMs < report->purchaseDateMs ||
        (report->isFreeTrial && !report->isSubscribed) || (report->isAutoRenewing && report->isCancelled) ||
        report->productId != parts[1] || report->periodSeconds < 1)
        std::abort();
    return 0;
}
