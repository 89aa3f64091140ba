#pragma once
// The store as its handlers, cards and helpers see it (StorePurchasing), for
// tests: products by id and by reference name as the test lists them, what
// the store cannot sell now, the purchases asked for and how often the
// rewards were reported shown.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/ports/StorePurchasing.h"

namespace Testing {

class FakeStorePurchasing final : public StorePurchasing {
public:
    struct Purchase {
        PurchaseRequest request;
        PurchaseArgs args;
        std::string itemType;
    };

    void PurchaseProduct(const PurchaseRequest& request, PurchaseArgs args,
                         const std::string& itemType) override {
        purchases.push_back({request, std::move(args), itemType});
    }
    void OnPurchaseRewarded() override {
        ++rewardedReports;
        ++rewarded;
    }

    bool IsProductAvailableToPurchase(const IProduct* product) const override {
        return product != nullptr && available && unavailableIds.count(product->productId()) == 0;
    }
    bool IsProductAvailableToPurchase(const IStoreCurrencyCardData* card) const override {
        return card != nullptr && available && unavailableCards.count(card->originalProductName()) == 0;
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
    bool initialized() const override { return started; }
    const StorePurchaseData* GetPurchaseDataByID(const std::string& productId) const override {
        const auto found = definitionsById.find(productId);
        return found == definitionsById.end() ? nullptr : found->second;
    }

    // Lists a store product under its store-specific id and a reference name.
    void Add(const std::string& referenceName, std::shared_ptr<PlatformProduct> product) {
        productsById[product->storeSpecificId()] = product;
        productsByName[referenceName] = std::move(product);
    }

    bool available = true;
    // Whether the store's start-up has run.
    bool started = true;
    // Products the store cannot sell now, by product id; cards by their original product name.
    std::set<std::string> unavailableIds;
    std::set<std::string> unavailableCards;
    std::map<std::string, std::shared_ptr<PlatformProduct>> productsById, productsByName;
    std::map<std::string, const StorePurchaseData*> definitionsById;
    std::vector<Purchase> purchases;
    // How often the rewards were reported shown (two names, one count).
    int rewardedReports = 0;
    int rewarded = 0;
};

}  // namespace Testing
