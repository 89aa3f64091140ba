#pragma once
// One link of the store's fulfilment chain: after the backend has verified a
// purchase, the store offers it to each handler in turn. A handler that does
// not sell that kind of product passes it on (IncompatibleType); one that
// does either grants it, now or later, and calls the fulfilled callback once
// it has (Success), or grants nothing (Fail): the purchase then stays
// unconfirmed at the store and comes back at the next start.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "store/ports/IVerifyReceiptService.h"
#include "store/records/VerifiableProduct.h"
#include "store/records/VerifyReceiptResponseData.h"

namespace Features::Store {

using ::PurchaseFulfilledDelegate;

class IPurchaseFulfillmentHandler {
public:
    enum class FulfillmentStatus : int32_t { IncompatibleType = 0, Fail = 1, Success = 2 };

    virtual ~IPurchaseFulfillmentHandler() = default;

    // `isPurchaseRecovery`: the purchase came without a caller (handed over
    // after a restart, or unasked). `onPurchaseFulfilled` may be empty.
    virtual FulfillmentStatus TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                                 VerifyReceiptResponseData receipt, bool isPurchaseRecovery,
                                                 PurchaseFulfilledDelegate onPurchaseFulfilled) = 0;
};

}  // namespace Features::Store
