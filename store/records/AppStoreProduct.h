#pragma once
// A product as the store reports it (IAppStoreProduct), and AppStoreProduct,
// the plain wrapper of the store's product record.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/IProduct.h"
#include "store/records/PlatformProduct.h"

class IAppStoreProduct : public virtual IProduct {
public:
    // The store's product record; null when the store has none.
    virtual std::shared_ptr<PlatformProduct> product() const = 0;
    virtual std::string localizedPriceString() const = 0;
    virtual double localizedPrice() const = 0;
    virtual std::string isoCurrencyCode() const = 0;
    virtual bool availableToPurchase() const = 0;
};

class AppStoreProduct : public virtual IAppStoreProduct {
public:
    // The product id is the product's definition id.
    explicit AppStoreProduct(std::shared_ptr<PlatformProduct> storeProduct);
    AppStoreProduct(std::shared_ptr<PlatformProduct> storeProduct, std::string productId);

    std::shared_ptr<PlatformProduct> product() const override { return _product; }
    void SetProduct(std::shared_ptr<PlatformProduct> storeProduct) { _product = std::move(storeProduct); }
    std::string localizedPriceString() const override;
    double localizedPrice() const override;
    std::string isoCurrencyCode() const override;
    // False without a store product.
    bool availableToPurchase() const override;
    StoreProductKind IAPProductType() const override { return _kind; }
    std::string productId() const override { return _productId; }
    virtual void SetProductId(std::string productId) { _productId = std::move(productId); }
    std::string legacyProductId() const override { return std::string(); }

protected:
    std::shared_ptr<PlatformProduct> _product;
    StoreProductKind _kind = StoreProductKind::Consumable;
    std::string _productId;
};
