#pragma once
// The purchase configuration asset ("PurchaseSettings.asset"): every
// purchasable product with its store ids and fallback purchase, and the
// product look-ups by reference name and product id. The product array is
// built from the references on first use and shared with the store service,
// which may append products and extra ids.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/ConfigurationReferences.h"
#include "data/records/RecordFields.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

class PurchaseConfigurationData : public Engine::Asset {
    using ProductRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceStorePurchaseData>;
    using ZoltCoinRef = Moorfield::Services::AssetManagement::AssetReferenceZoltCoinsCardData;
#define MOORFIELD_PURCHASE_CONFIGURATION_DATA(F, H, P)       \
    H(ProductRefs, _purchaseProducts, )                      \
    H(ZoltCoinRef, _hardCurrencyDiscountReferenceCardData, ) \
    P(OffDiscountSetting, DiscountSetting, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_PURCHASE_CONFIGURATION_DATA)

public:
    using Product = std::shared_ptr<StorePurchaseData>;

    std::shared_ptr<ZoltCoinsCardData> HardCurrencyDiscountReferenceCardData() const;

    // The loaded products, in order; built on first use.
    const std::vector<Product>& products() const;
    // Loads every product reference, one after another; the handle of the started task.
    Engine::RoutineHandle PreloadAssets();

    // Appends the ids to the extra ids of the first product of that reference
    // name; nothing for an empty name or no ids.
    void AddExtraProductForProduct(const std::string& referenceName,
                                   const std::vector<std::string>& productIds);
    // Appends a product (earlier products keep their places).
    void AddProductToArray(Product product);
    bool ContainsProduct(const std::string& referenceName) const;
    // The first product whose stored reference name matches; null for none.
    const IStoreProduct* GetStoreProductByReferenceName(const std::string& referenceName) const;
    // The first product sold under the id (its own or an extra one); null
    // (and a log line) for none.
    const IStoreProduct* GetStoreProductByProductID(const std::string& productId) const;
    // The same without the log line; null for an empty id.
    StorePurchaseData* GetStoreProductByID(const std::string& productId) const;
    // Whether a product's own id is `productId` (extra ids do not count).
    bool CheckByProductIdIfStoreProductExists(const std::string& productId) const;

    // Another way to buy a product the app store cannot sell: by reference id,
    // then by the fallback product id (own or extra id), then by legacy id.
    IFallbackPurchasable* GetFallbackPurchasableObject(const std::string& referenceId,
                                                       const std::string& fallbackProductId) const;
    IFallbackPurchasable* GetFallbackPurchasableObject(const std::string& productId) const;
    Blueprint* GetFallbackPurchasableBlueprint(const std::string& productId) const;
    Blueprint* GetFallbackPurchasableBlueprint(const std::string& referenceId,
                                               const std::string& fallbackProductId) const;

private:
    static Engine::Routine PreloadRoutine(PurchaseConfigurationData* self, Engine::LifetimeWatch alive);
    StorePurchaseData* FindByAnyProductId(const std::string& productId) const;

    mutable std::optional<std::vector<Product>> _products;
    Moorfield::Data::OwnLifetime _life;
};
