/*
 * Forwards a receipt check to whichever backend client exists at that moment, and reports an error
 * when there is none.
 */
#include "boot/StoreReceiptRoutes.h"

#include <utility>

#include "backend/BackendClient.h"

void BackendReceiptRoutes::VerifyReceipt(int32_t level, const std::string& transactionId,
                                         const std::string& sku, const std::string& productId,
                                         const std::string& receipt, const std::string& payloadJson,
                                         ReplyAction onReply, ErrorAction onError) {
    BackendClient* client = _client ? _client() : nullptr;
    // Returning here without calling onError would leave the caller waiting, since neither
    // callback would run; an empty onError is allowed.
    if (!client) {
        if (onError)
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend client"));
        return;
    }
    client->VerifyReceipt(level, transactionId, sku, productId, receipt, payloadJson, std::move(onReply),
                          std::move(onError));
}
