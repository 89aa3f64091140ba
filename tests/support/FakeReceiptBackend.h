#pragma once
// The backend's receipt check for tests: every call is kept with its fields
// and its two actions, and the test answers it (Reply, Fail) when it likes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/ports/ReceiptBackend.h"

namespace Testing {

class FakeReceiptBackend final : public ReceiptBackend {
public:
    struct Call {
        int32_t level = 0;
        std::string transactionId, sku, productId, receipt, payloadJson;
        ReplyAction onReply;
        ErrorAction onError;
    };

    void VerifyReceipt(int32_t level, const std::string& transactionId, const std::string& sku,
                       const std::string& productId, const std::string& receipt,
                       const std::string& payloadJson, ReplyAction onReply, ErrorAction onError) override {
        calls.push_back({level, transactionId, sku, productId, receipt, payloadJson, std::move(onReply),
                         std::move(onError)});
    }

    // Answers the last call. The actions are moved out first, as the backend
    // client drops a request once it has answered.
    void Reply(const Engine::Json& reply) {
        ReplyAction action = std::move(calls.back().onReply);
        action(reply);
    }
    void Fail(const BackendError& error) {
        ErrorAction action = std::move(calls.back().onError);
        action(error);
    }

    std::vector<Call> calls;
};

}  // namespace Testing
