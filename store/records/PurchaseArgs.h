#pragma once
// What a caller hands the store with a purchase request besides the request:
// the amount reported in analytics and the payload, where in the game it was
// bought, and the two callbacks; and the error a failed purchase reports.
//
// Threading: value types; main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "store/records/PlatformProduct.h"
#include "store/records/VerifyReceiptServiceError.h"

class PurchaseError {
public:
    // 0 to 7 carry the names of the app store's purchase-failure reasons.
    enum class Type : int32_t {
        PurchasingUnavailable = 0,
        ExistingPurchasePending = 1,
        ProductUnavailable = 2,
        SignatureInvalid = 3,
        UserCancelled = 4,
        PaymentDeclined = 5,
        DuplicateTransaction = 6,
        Unknown = 7,
        MaintenanceMode = 8,
        ConnectionError = 9,
        Refund = 10,
    };

    // The messages the store reports its failures with.
    static constexpr const char* NOT_INITIALIZED_ERROR =
        "The store is currently unavailable.\nPlease try again later.";
    static constexpr const char* ALREADY_PURCHASING_ERROR = "Another product is currently being purchased";
    static constexpr const char* INVALID_PRODUCT_ID_ERROR = "No product with that ID exists";
    static constexpr const char* CONNECTION_ERROR =
        "Could not connect to our servers.\nPlease try again later.";
    static constexpr const char* MAINTENANCE_MODE_ERROR =
        "Our servers are currently undergoing maintenance\nPlease try again later.";
    static constexpr const char* VERIFY_RECEIPT_ERROR = "Unable to verify transaction receipt";
    static constexpr const char* USER_CANCELLED_ERROR = "User cancelled";
    static constexpr const char* UNKNOWN_VERIFY_RECIPT_ERROR = "Unknown error while trying to verify receipt";
    static constexpr const char* PURCHASE_REFUND_ERROR = "Purchase has been refunded";

    PurchaseError() = default;
    PurchaseError(Type errorType, std::string errorMessage)
        : type(errorType), message(std::move(errorMessage)) {}

    // The member's name ("UserCancelled"); the number for a value without one.
    static std::string TypeName(Type type);
    // The purchase error of a failed verification: Refund, SignatureInvalid
    // for a receipt the backend refused, ConnectionError, and Unknown for a
    // failure of the backend or of the service (a reply that does not read),
    // each with its message.
    static PurchaseError FromVerifyReceiptError(
        VerifyReceiptServiceError::VerifyReceiptServiceErrorType type);

    Type type = Type::Unknown;
    std::string message;
};

// (reference id, store product, whether a fulfilment handler granted the purchase)
using PurchaseCompleteEvent = std::function<void(const std::string& referenceId,
                                                 std::shared_ptr<PlatformProduct> product, bool fulfilled)>;
// (store product or null, the error)
using PurchaseFailedEvent =
    std::function<void(std::shared_ptr<PlatformProduct> product, const PurchaseError& error)>;

class PurchaseArgs {
public:
    PurchaseArgs() = default;
    PurchaseArgs(int32_t amount, std::string level, PurchaseCompleteEvent complete,
                 PurchaseFailedEvent failed, std::string place)
        : purchaseAmount(amount),
          userLevel(std::move(level)),
          onPurchaseComplete(std::move(complete)),
          onPurchaseFailed(std::move(failed)),
          placePurchasedFrom(std::move(place)) {}

    int32_t purchaseAmount = 0;
    // As the caller states it; the store does not read it.
    std::string userLevel;
    PurchaseCompleteEvent onPurchaseComplete;
    PurchaseFailedEvent onPurchaseFailed;
    std::string placePurchasedFrom;
};
