/*
 * Answers each product query straight from a public field, so a test's change shows in the next
 * call.
 */
#pragma once
// A product of the device's app store for tests: every answer is a field the
// test sets.

#include <memory>
#include <string>

#include "store/records/PlatformProduct.h"

namespace Testing {

class FakePlatformProduct final : public PlatformProduct {
public:
    FakePlatformProduct() = default;
    // Sets the two ids alone; the other fields keep their defaults, which makes an available
    // consumable without a receipt.
    FakePlatformProduct(std::string id, std::string storeId)
        : id(std::move(id)), storeId(std::move(storeId)) {}

    std::string definitionId() const override { return id; }
    std::string storeSpecificId() const override { return storeId; }
    StoreProductKind type() const override { return kind; }
    Metadata metadata() const override { return meta; }
    bool availableToPurchase() const override { return available; }
    // Derived from the text so the two cannot disagree: with receiptText "r1" this is true, and
    // clearing the text makes it false.
    bool hasReceipt() const override { return !receiptText.empty(); }
    std::string receipt() const override { return receiptText; }
    std::string transactionID() const override { return transaction; }

    std::string id;
    std::string storeId;
    StoreProductKind kind = StoreProductKind::Consumable;
    Metadata meta;
    bool available = true;
    std::string receiptText;
    std::string transaction;
};

}  // namespace Testing
