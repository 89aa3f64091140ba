#pragma once
// The receipt check of one app-store purchase, as the store service calls it.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "store/records/PurchasePayload.h"
#include "store/records/VerifiableProduct.h"
#include "store/records/VerifyReceiptResponseData.h"
#include "store/records/VerifyReceiptServiceError.h"

// A verified purchase and the backend's reply.
using VerifiableProductDelegate =
    std::function<void(std::shared_ptr<IVerifiableProduct> product, const VerifyReceiptResponseData& reply)>;
// A failed verification.
using VerifiableProductErrorDelegate = std::function<void(const VerifyReceiptServiceError& error)>;
// A fulfilment handler's call once it has granted a purchase.
using PurchaseFulfilledDelegate = std::function<void(std::shared_ptr<IVerifiableProduct> product)>;

class IVerifyReceiptService {
public:
    virtual ~IVerifyReceiptService() = default;

    // Sends the purchase's receipt with the payload (built from the product
    // when null) and runs exactly one of the two callbacks, on the main
    // thread, once the backend has answered.
    virtual void VerifyReceipt(std::shared_ptr<IVerifiableProduct> product,
                               VerifiableProductDelegate onComplete, VerifiableProductErrorDelegate onError,
                               std::shared_ptr<const IPurchasePayload> payload, const std::string& itemType,
                               const std::string& placePurchasedFrom) = 0;
};
