#pragma once
// What the store's fulfilment handlers, cards and purchase helpers need of the
// store service: start a purchase, ask whether a product can be bought, find
// a product by id or name, and say that a purchase's rewards were shown. The
// store service implements it; tests use a double.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/IProduct.h"
#include "data/records/StorePurchaseData.h"
#include "sdk/store/AppStore.h"
#include "store/records/PlatformProduct.h"
#include "store/records/PurchaseArgs.h"
#include "store/records/PurchaseRequest.h"

class StorePurchasing {
public:
    virtual ~StorePurchasing() = default;

    // Starts an app-store purchase; the arguments' callbacks report its end.
    virtual void PurchaseProduct(const PurchaseRequest& request, PurchaseArgs args,
                                 const std::string& itemType) = 0;
    // The caller has shown a completed purchase's rewards: the game is no
    // longer busy with a purchase.
    virtual void OnPurchaseRewarded() = 0;

    // False while the store is down, for a product it does not sell, or one
    // it cannot sell now.
    virtual bool IsProductAvailableToPurchase(const IProduct* product) const = 0;
    // The same for the configured product named by the card's original product name.
    virtual bool IsProductAvailableToPurchase(const IStoreCurrencyCardData* card) const = 0;

    // The store's product by store-specific id, or by reference name; null
    // for none or while the store is down.
    virtual std::shared_ptr<PlatformProduct> GetProductByID(const std::string& productId) const = 0;
    virtual std::shared_ptr<PlatformProduct> GetProductByName(const std::string& referenceName) const = 0;
    // The store-specific id of the product of that reference name; empty for none.
    virtual std::string GetProductID(const std::string& referenceName) const = 0;
    // The configured definition sold under the id (its own or an extra id); null for none.
    virtual const StorePurchaseData* GetPurchaseDataByID(const std::string& productId) const = 0;
    // The reference name of the configured product sold under the id; empty for none.
    virtual std::string GetProductDataReferenceName(const std::string& productId) const {
        const StorePurchaseData* definition = GetPurchaseDataByID(productId);
        return definition != nullptr ? definition->referenceName() : std::string();
    }
    // Whether the store's start-up has run (the store may still be down).
    virtual bool initialized() const { return true; }
    // Asks the store for these products again (their metadata and receipts
    // now); a store that cannot answers the failure at once.
    virtual void FetchAdditionalProducts(
        const std::vector<Sdk::Store::ProductDefinition>& definitions, std::function<void()> onSuccess,
        std::function<void(Sdk::Store::InitializationFailureReason, const std::string&)> onFailure) {
        (void)definitions;
        (void)onSuccess;
        if (onFailure)
            onFailure(Sdk::Store::InitializationFailureReason::PurchasingUnavailable, "no store");
    }
    // Has the store hand its purchases over again; the callback gets (success, error text).
    virtual void RestorePurchases(std::function<void(bool, const std::string&)> callback) {
        if (callback)
            callback(false, "no store");
    }
};
