// The backend's receipt verification reply and the store receipt's order id:
// any text either reads into values within their bounds or is refused with a
// reason; it never crashes, hangs or leaks, and what reads can be granted.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "store/records/PendingPurchaseRewards.h"
#include "store/records/PurchasingCustomExtensions.h"
#include "store/records/VerifyReceiptResponseData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (const auto reply = VerifyReceiptResponseData::FromText(text, nullptr, problem)) {
        if (reply->contentsList) {
            if (reply->contentsList->size() > VerifyReceiptResponseData::kMaxContentsItems)
                std::abort();
            for (const ItemResponseData& item : *reply->contentsList)
                if (!std::isfinite(item.count) || item.count < 0 ||
                    item.count > VerifyReceiptResponseData::kMaxItemCount)
                    std::abort();
        }
    } else if (problem.empty()) {
        std::abort();
    }
    (void)PurchasingCustomExtensions::GetGoogleOrderID(text);
    for (const auto& reward : PendingPurchaseRewards::FromText(text))
        if (!(reward.count() >= 0))
            std::abort();
    return 0;
}
