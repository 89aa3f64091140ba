/*
 * Adapts the store SDK's product record to the PlatformProduct interface, so that readers of a
 * product need not know the SDK's types. The record is taken by value and kept, and the getters
 * answer from it.
 */
#pragma once
// The app store's product record, as the store module reads it: a copy of
// what the store listed or handed over.
//
// Threading: main thread.

#include <utility>

#include "sdk/store/AppStore.h"
#include "store/records/PlatformProduct.h"

class SdkPlatformProduct final : public PlatformProduct {
public:
    explicit SdkPlatformProduct(Sdk::Store::Product product) : _product(std::move(product)) {}

    std::string definitionId() const override { return _product.definition.id; }
    std::string storeSpecificId() const override { return _product.definition.storeSpecificId; }
    StoreProductKind type() const override {
        // The switch has no default label, so a compiler that warns about unhandled enumerators
        // can point at a newly added kind. A value outside the listed ones falls through to
        // Consumable.
        switch (_product.definition.kind) {
            case Sdk::Store::ProductKind::NonConsumable:
                return StoreProductKind::NonConsumable;
            case Sdk::Store::ProductKind::Subscription:
                return StoreProductKind::Subscription;
            case Sdk::Store::ProductKind::Consumable:
                break;
        }
        return StoreProductKind::Consumable;
    }
    Metadata metadata() const override {
        const auto& m = _product.metadata;
        // The braces fill Metadata by position, so this order has to follow the order of its
        // fields.
        return {m.localizedTitle, m.localizedDescription, m.localizedPriceString, m.localizedPrice.ToDouble(),
                m.isoCurrencyCode};
    }
    bool availableToPurchase() const override { return _product.availableToPurchase; }
    bool hasReceipt() const override { return _product.hasReceipt(); }
    std::string receipt() const override { return _product.receipt; }
    std::string transactionID() const override { return _product.transactionId; }
    // The reference is valid only as long as this object lives.
    const Sdk::Store::Product& sdkProduct() const { return _product; }

private:
    Sdk::Store::Product _product;
};
