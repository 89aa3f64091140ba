#pragma once
// What a screen asks the store to buy: the product (its productId is the store
// id bought), the game's reference id of what is sold, the kind of game
// purchase, the promo it belongs to and rewards the caller fixed.
//
// Threading: a value type; main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/IProduct.h"
#include "data/records/StorePurchaseData.h"
#include "rewards/records/Reward.h"

class PurchaseRequest {
public:
    using PurchaseType = StorePurchaseData::PurchaseType;

    PurchaseRequest() = default;
    PurchaseRequest(std::shared_ptr<const IProduct> product, std::string referenceId,
                    std::string storeProductName, std::string internalPromoName,
                    std::optional<int32_t> promoId, PurchaseType productType)
        : ReferenceId(std::move(referenceId)),
          ProductType(productType),
          Product(std::move(product)),
          StoreProductName(std::move(storeProductName)),
          InternalPromoName(std::move(internalPromoName)),
          PromoId(promoId) {}
    PurchaseRequest(std::shared_ptr<const IProduct> product, std::string referenceId,
                    std::string storeProductName, std::string internalPromoName, PurchaseType productType)
        : PurchaseRequest(std::move(product), std::move(referenceId), std::move(storeProductName),
                          std::move(internalPromoName), std::nullopt, productType) {}
    PurchaseRequest(std::shared_ptr<const IProduct> product, std::string referenceId,
                    std::string storeProductName, std::string internalPromoName,
                    std::vector<Features::Crates::Reward> explicitRewards, PurchaseType productType)
        : PurchaseRequest(std::move(product), std::move(referenceId), std::move(storeProductName),
                          std::move(internalPromoName), std::nullopt, productType) {
        ExplicitRewards = std::move(explicitRewards);
    }

    std::string ReferenceId;
    PurchaseType ProductType = PurchaseType::None;
    std::shared_ptr<const IProduct> Product;
    std::string StoreProductName;
    std::string InternalPromoName;
    std::optional<int32_t> PromoId;
    // None when the caller fixed no rewards.
    std::optional<std::vector<Features::Crates::Reward>> ExplicitRewards;
};
