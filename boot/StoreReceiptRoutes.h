#pragma once
// The backend client's receipt check, as the store's verification calls it
// (ReceiptBackend). The client is looked up at each call, so the routes
// outlive a client that is replaced; a call while there is none fails at once
// with WWW, as a request that did not get through.
//
// Threading: main thread.

#include <functional>

#include "store/ports/ReceiptBackend.h"

class BackendClient;

class BackendReceiptRoutes final : public ReceiptBackend {
public:
    explicit BackendReceiptRoutes(std::function<BackendClient*()> client) : _client(std::move(client)) {}

    void VerifyReceipt(int32_t level, const std::string& transactionId, const std::string& sku,
                       const std::string& productId, const std::string& receipt,
                       const std::string& payloadJson, ReplyAction onReply, ErrorAction onError) override;

private:
    std::function<BackendClient*()> _client;
};
