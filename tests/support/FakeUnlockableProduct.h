/*
 * Holds a product's state in public fields and hands out references to them. The setters and
 * UpdateProductData overwrite those fields, while locking, unlocking and set-up calls leave them
 * as they are. An unlock sequence ends at once, so a test needs no frames to reach its callback.
 */
#pragma once
// A store subscription product for tests: every answer is a field the test
// sets; Buy records the places it was bought from.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/SubscriptionData.h"
#include "store/subscriptions/IUnlockableProduct.h"

namespace Testing {

class FakeUnlockableProduct final : public Moorfield::Subscriptions::Scripts::IUnlockableProduct {
public:
    // The getters return references to the fields: a caller holding one sees later assignments,
    // and must not outlive this object.
    const std::shared_ptr<::SubscriptionData>& SubscriptionData() const override { return data; }
    const std::shared_ptr<PlatformProduct>& IAPProduct() const override { return storeProduct; }
    void SetIAPProduct(std::shared_ptr<PlatformProduct> product) override {
        storeProduct = std::move(product);
    }
    const std::string& StrippedProductID() const override { return productId; }
    void SetStrippedProductID(std::string id) override { productId = std::move(id); }
    const std::optional<Sdk::Store::SubscriptionInfo>& SubscriptionReport() const override { return report; }
    void SetSubscriptionReport(std::optional<Sdk::Store::SubscriptionInfo> value) override {
        report = std::move(value);
    }
    // The callback runs before this returns. An empty one is skipped, since calling an empty
    // std::function throws.
    void UnlockWithSequence(bool, std::function<void()> onSequenceEnd) override {
        if (onSequenceEnd)
            onSequenceEnd();
    }
    void Unlock() override {}
    void Lock() override {}
    void Buy(const std::string& placePurchasedFrom) override { boughtFrom.push_back(placePurchasedFrom); }
    void Initialize() override {}
    // Replaces both values, even with null or nullopt; the flag is ignored.
    void UpdateProductData(std::shared_ptr<PlatformProduct> product,
                           std::optional<Sdk::Store::SubscriptionInfo> value, bool) override {
        storeProduct = std::move(product);
        report = std::move(value);
    }
    void OnDestroy() override {}

    std::shared_ptr<::SubscriptionData> data;
    std::shared_ptr<PlatformProduct> storeProduct;
    std::string productId;
    std::optional<Sdk::Store::SubscriptionInfo> report;
    std::vector<std::string> boughtFrom;
};

}  // namespace Testing
