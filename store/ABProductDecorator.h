#pragma once
// A product bought under another id than its own: what an A/B-tested pack
// sells when its test names a different app-store product. The kind is the
// wrapped product's; the id is the explicit one; the legacy id is the
// explicit id when it differs from the wrapped product's id, else the
// wrapped product's own legacy id (decided once, at construction).
//
// Threading: a value type; main thread.

#include <memory>
#include <string>

#include "data/records/IProduct.h"

namespace Features::Store {

class ABProductDecorator final : public IProduct {
public:
    // `originalProduct` must not be null.
    ABProductDecorator(std::shared_ptr<const IProduct> originalProduct, std::string explicitProductId)
        : _originalProduct(std::move(originalProduct)),
          _explicitProductId(std::move(explicitProductId)),
          _explicitLegacyProductId(_explicitProductId != _originalProduct->productId()
                                       ? _explicitProductId
                                       : _originalProduct->legacyProductId()) {}

    StoreProductKind IAPProductType() const override { return _originalProduct->IAPProductType(); }
    std::string productId() const override { return _explicitProductId; }
    std::string legacyProductId() const override { return _explicitLegacyProductId; }

    const std::shared_ptr<const IProduct>& originalProduct() const { return _originalProduct; }

private:
    std::shared_ptr<const IProduct> _originalProduct;
    std::string _explicitProductId;
    std::string _explicitLegacyProductId;
};

}  // namespace Features::Store
