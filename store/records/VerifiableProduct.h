#pragma once
// A purchase the store has handed over, as it travels through receipt
// verification and fulfilment: the product bought, what the game asked for
// (reference id, game product type, promo, explicit rewards) and the ids of
// the purchase.
//
// Two ids of a purchase: transactionID() is the order id read from the
// receipt, which the backend checks and records; storeTransactionID() is the
// store's own transaction id, which keys the purchase's pending record.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rewards/records/Reward.h"
#include "store/records/AppStoreProduct.h"

class IVerifiableProduct : public virtual IAppStoreProduct {
public:
    virtual const PurchaseEventArgs& purchaseEventArgs() const = 0;
    virtual void SetProductId(std::string productId) = 0;
    virtual std::string referenceId() const = 0;
    virtual void SetReferenceId(std::string referenceId) = 0;
    // The name of a StorePurchaseData::PurchaseType member.
    virtual std::string gameProductType() const = 0;
    virtual std::string internalPromoName() const = 0;
    // The order id.
    virtual std::string transactionID() const = 0;
    virtual std::string receipt() const = 0;
    virtual std::optional<int32_t> promoId() const = 0;
    virtual bool isLegacyPurchase() const = 0;
    virtual const std::vector<Features::Crates::Reward>& rewards() const = 0;
    // The store's transaction id of the purchase; empty without a product.
    virtual std::string storeTransactionID() const = 0;
};

class VerifiableProduct final : public AppStoreProduct, public IVerifiableProduct {
public:
    using Rewards = std::vector<Features::Crates::Reward>;

    // The product is the event's; the ids and receipt come from it.
    VerifiableProduct(PurchaseEventArgs purchaseEvent, std::string referenceId, std::string gameProductType,
                      std::string internalPromoName, std::optional<int32_t> promoId, Rewards rewards,
                      bool isLegacyPurchase);
    // The base product is the given one; the dynamic id, the order id and the
    // receipt come from the event's product.
    VerifiableProduct(PurchaseEventArgs purchaseEvent, std::shared_ptr<PlatformProduct> storeProduct,
                      std::string referenceId, std::string gameProductType, std::string internalPromoName,
                      std::optional<int32_t> promoId, Rewards rewards, bool isLegacyPurchase);

    const PurchaseEventArgs& purchaseEventArgs() const override { return _purchaseEventArgs; }
    std::string productId() const override { return _productId; }
    void SetProductId(std::string productId) override { _productId = std::move(productId); }
    std::string referenceId() const override { return _referenceId; }
    void SetReferenceId(std::string referenceId) override { _referenceId = std::move(referenceId); }
    std::string gameProductType() const override { return _gameProductType; }
    std::string internalPromoName() const override { return _internalPromoName; }
    std::string transactionID() const override { return _transactionID; }
    std::string receipt() const override { return _receipt; }
    std::optional<int32_t> promoId() const override { return _promoId; }
    bool isLegacyPurchase() const override { return _isLegacyPurchase; }
    const Rewards& rewards() const override { return _rewards; }
    std::string storeTransactionID() const override;

    // The event product's definition id.
    std::string dynamicProductId;

private:
    PurchaseEventArgs _purchaseEventArgs;
    std::string _referenceId;
    std::string _gameProductType;
    std::string _internalPromoName;
    std::string _transactionID;
    std::string _receipt;
    std::optional<int32_t> _promoId;
    bool _isLegacyPurchase = false;
    Rewards _rewards;
};
