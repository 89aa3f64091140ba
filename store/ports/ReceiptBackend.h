#pragma once
// The backend's receipt check as the store calls it: the route "verifyReceipt"
// with the form fields "receipt", "sku", "productIdentifier",
// "transactionIdentifier", "payload" and "level", sent by the backend client
// with the player's identity, signing and retries. The boot hands the backend
// client's to the verification service.
//
// Each call runs exactly one of its two actions, on the main thread; the reply
// action only gets a reply whose "success" is a non-zero number.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "app/records/BackendError.h"
#include "engine/Json.h"

class ReceiptBackend {
public:
    using ReplyAction = std::function<void(const Engine::Json& reply)>;
    using ErrorAction = std::function<void(const BackendError& error)>;

    virtual ~ReceiptBackend() = default;

    virtual void VerifyReceipt(int32_t level, const std::string& transactionId, const std::string& sku,
                               const std::string& productId, const std::string& receipt,
                               const std::string& payloadJson, ReplyAction onReply, ErrorAction onError) = 0;
};
