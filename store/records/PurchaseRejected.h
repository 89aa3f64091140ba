#pragma once
// A failed or refunded purchase, as the store reports it to analytics.
//
// Threading: a value type; main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/records/StorePurchaseData.h"

class PurchaseRejected {
public:
    PurchaseRejected() = default;
    PurchaseRejected(std::string currency, float cost, std::string transaction, std::string product,
                     int32_t amount, std::shared_ptr<StorePurchaseData> definition, std::string type)
        : currencyCode(std::move(currency)),
          price(cost),
          transactionId(std::move(transaction)),
          productId(std::move(product)),
          itemAmount(amount),
          storePurchaseData(std::move(definition)),
          itemType(std::move(type)) {}

    std::string currencyCode;
    float price = 0;
    std::string transactionId;
    std::string productId;
    int32_t itemAmount = 0;
    // The product's definition; null when it has none.
    std::shared_ptr<StorePurchaseData> storePurchaseData;
    std::string itemType;
};
