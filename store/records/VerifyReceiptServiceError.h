#pragma once
// Why a receipt verification failed, with the purchase it was for; the backend
// form carries the backend's error too. Handed to the verification's error
// callback, never thrown across the store.
//
// Threading: a value type; main thread.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/records/BackendError.h"
#include "store/records/VerifiableProduct.h"

class VerifyReceiptServiceError : public std::runtime_error {
public:
    enum class VerifyReceiptServiceErrorType : int32_t {
        Service = 0,
        Refund = 1,
        InvalidReciept = 2,
        Connection = 3,
        Backend = 4,
    };
    static constexpr const char* kDefaultMessage = "The receipt of the purchase was not verified.";
    static constexpr const char* kServiceMessage = "An error occured while trying to verify product reciept.";

    VerifyReceiptServiceError(std::shared_ptr<IVerifiableProduct> product, VerifyReceiptServiceErrorType type)
        : std::runtime_error(kDefaultMessage),
          ErrorVerifyReceiptServiceErrorType(type),
          verifiableProduct(std::move(product)) {}
    // A failure of the service itself (a reply that does not read, say): Service.
    VerifyReceiptServiceError(std::shared_ptr<IVerifiableProduct> product, const std::exception& inner)
        : std::runtime_error(kServiceMessage),
          ErrorVerifyReceiptServiceErrorType(VerifyReceiptServiceErrorType::Service),
          verifiableProduct(std::move(product)),
          innerMessage(inner.what()) {}

    // The member's name ("InvalidReciept"); the number for a value without one.
    static std::string TypeName(VerifyReceiptServiceErrorType type);

    VerifyReceiptServiceErrorType ErrorVerifyReceiptServiceErrorType;
    std::shared_ptr<IVerifiableProduct> verifiableProduct;
    // What the inner error said; empty for the typed form.
    std::string innerMessage;
};

class VerifyReceiptBackendServiceError : public VerifyReceiptServiceError {
public:
    VerifyReceiptBackendServiceError(std::shared_ptr<IVerifiableProduct> product,
                                     VerifyReceiptServiceErrorType type, BackendError error)
        : VerifyReceiptServiceError(std::move(product), type), backendError(std::move(error)) {}

    BackendError backendError;
};
