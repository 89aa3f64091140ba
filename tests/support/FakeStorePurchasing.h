#pragma once
// The double of the port StorePurchasing (what the store's handlers, cards and
// helpers need of the store service): records the purchases asked for and the
// rewarded calls, and answers availability and look-ups from fields the test
// sets.
//
// Threading: main thread.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/ports/StorePurchasing.h"

namespace Testing {

class FakeStorePurchasing final : public StorePurchasing {
public:
    void PurchaseProduct(const PurchaseRequest& request, PurchaseArgs args,
                         const std::string& itemType) override {
        (void)request;
        (void)args;
        purchases.push_back(itemType);
    }
    void OnPurchaseRewarded() override { ++rewarded; }

    bool IsProductAvailableToPurchase(const IProduct* product) const override {
        return product != nullptr && unavailableIds.count(product->productId()) == 0;
    }
    bool IsProductAvailableToPurchase(const IStoreCurrencyCardData* card) const override {
        return card != nullptr && unavailableCards.count(card->originalProductName()) == 0;
    }

    std::shared_ptr<PlatformProduct> GetProductByID(const std::string& productId) const override {
        const auto found = productsById.find(productId);
        return found == productsById.end() ? nullptr : found->second;
    }
    std::shared_ptr<PlatformProduct> GetProductByName(const std::string& referenceName) const override {
        const auto found = productsByName.find(referenceName);
        return found == productsByName.end() ? nullptr : found->second;
    }
    std::string GetProductID(const std::string& referenceName) const override {
        const auto found = productsByName.find(referenceName);
        return found == productsByName.end() || found->second == nullptr ? std::string()
                                                                         : found->second->storeSpecificId();
    }
    const StorePurchaseData* GetPurchaseDataByID(const std::string& productId) const override {
        const auto found = definitionsById.find(productId);
        return found == definitionsById.end() ? nullptr : found->second;
    }

    std::vector<std::string> purchases;
    int rewarded = 0;
    // Products the store cannot sell now, by product id; cards by their original product name.
    std::set<std::string> unavailableIds;
    std::set<std::string> unavailableCards;
    std::map<std::string, std::shared_ptr<PlatformProduct>> productsById;
    std::map<std::string, std::shared_ptr<PlatformProduct>> productsByName;
    std::map<std::string, const StorePurchaseData*> definitionsById;
};

}  // namespace Testing
