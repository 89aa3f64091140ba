/*
 * Gives purchase errors their printable names and translates failed receipt verifications into the
 * purchase errors reported to callers. The translation pairs each error type with a fixed message,
 * while the naming relies on a table indexed by the enum's numeric value.
 */
#include "store/records/PurchaseArgs.h"

#include <iterator>

namespace {

// Indexed by PurchaseError::Type, so the order must follow the enum's values from 0 without gaps.
// A new member needs its name added at the same position.
constexpr const char* kPurchaseErrorTypeNames[] = {"PurchasingUnavailable",
                                                   "ExistingPurchasePending",
                                                   "ProductUnavailable",
                                                   "SignatureInvalid",
                                                   "UserCancelled",
                                                   "PaymentDeclined",
                                                   "DuplicateTransaction",
                                                   "Unknown",
                                                   "MaintenanceMode",
                                                   "ConnectionError",
                                                   "Refund"};

}  // namespace

std::string PurchaseError::TypeName(Type type) {
    const auto index = static_cast<int32_t>(type);
    // With eleven names, 10 gives "Refund", while 11 or -1 falls through to its number as text
    // instead of reading outside the table.
    if (index >= 0 && index < static_cast<int32_t>(std::size(kPurchaseErrorTypeNames)))
        return kPurchaseErrorTypeNames[index];
    return std::to_string(index);
}

PurchaseError PurchaseError::FromVerifyReceiptError(
    VerifyReceiptServiceError::VerifyReceiptServiceErrorType type) {
    using Verification = VerifyReceiptServiceError::VerifyReceiptServiceErrorType;
    // There is no default case, so a compiler with switch warnings on can point out a newly added
    // verification error; until it is handled, it ends as Unknown below.
    switch (type) {
        case Verification::Refund:
            return PurchaseError(Type::Refund, PURCHASE_REFUND_ERROR);
        case Verification::InvalidReciept:
            return PurchaseError(Type::SignatureInvalid, VERIFY_RECEIPT_ERROR);
        case Verification::Connection:
            return PurchaseError(Type::ConnectionError, CONNECTION_ERROR);
        case Verification::Service:
        case Verification::Backend:
            break;
    }
    return PurchaseError(Type::Unknown, UNKNOWN_VERIFY_RECIPT_ERROR);
}
