/*
 * Wraps a store product that may be null: without one, the texts are empty, the price is 0 and
 * nothing can be bought.
 */
#include "store/records/AppStoreProduct.h"

#include <utility>

// Copies the pointer rather than moving it, since the other argument reads the id through it in
// unspecified order.
AppStoreProduct::AppStoreProduct(std::shared_ptr<PlatformProduct> storeProduct)
    : AppStoreProduct(storeProduct, storeProduct ? storeProduct->definitionId() : std::string()) {}

AppStoreProduct::AppStoreProduct(std::shared_ptr<PlatformProduct> storeProduct, std::string productId)
    : _product(std::move(storeProduct)), _productId(std::move(productId)) {
    // Tests the member because the parameter, already moved from, is null here.
    if (_product)
        _kind = _product->type();
}

std::string AppStoreProduct::localizedPriceString() const {
    return _product ? _product->metadata().localizedPriceString : std::string();
}

double AppStoreProduct::localizedPrice() const {
    return _product ? _product->metadata().localizedPrice : 0;
}

std::string AppStoreProduct::isoCurrencyCode() const {
    return _product ? _product->metadata().isoCurrencyCode : std::string();
}

bool AppStoreProduct::availableToPurchase() const {
    return _product && _product->availableToPurchase();
}
