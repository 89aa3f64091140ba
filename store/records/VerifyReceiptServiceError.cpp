/*
 * Names a service error type through a switch, spelling each name exactly as its enumerator.
 */
#include "store/records/VerifyReceiptServiceError.h"

std::string VerifyReceiptServiceError::TypeName(VerifyReceiptServiceErrorType type) {
    switch (type) {
        case VerifyReceiptServiceErrorType::Service:
            return "Service";
        case VerifyReceiptServiceErrorType::Refund:
            return "Refund";
        case VerifyReceiptServiceErrorType::InvalidReciept:
            return "InvalidReciept";
        case VerifyReceiptServiceErrorType::Connection:
            return "Connection";
        case VerifyReceiptServiceErrorType::Backend:
            return "Backend";
    }
    // Reached when an integer outside the enumerators was cast to the type: 7 gives "7".
    return std::to_string(static_cast<int32_t>(type));
}
