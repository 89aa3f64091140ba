#pragma once
// Anything the store can sell, as the catalogue, the requests and the
// fulfilment see it: the kind of store product, the id the store sells it
// under, and an older id it may also be sold under.
//
// Threading: main thread.

#include <cstdint>
#include <string>

// The app store's kinds of product.
enum class StoreProductKind : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

class IProduct {
public:
    virtual ~IProduct() = default;
    virtual StoreProductKind IAPProductType() const = 0;
    // The store product id.
    virtual std::string productId() const = 0;
    // Empty when there is none.
    virtual std::string legacyProductId() const = 0;
};
