#pragma once
// The store's currency cards as design data: the premium-currency packs sold
// for real money (ZoltCoinsCardData, concretely StoreZoltCoinsCardData), the
// liquor packs sold for a currency (StoreLiquorCardData), and the card that
// stands for another with an explicit reward (StoreCurrencyRewardValueDecorator,
// what the purchase-success dialog shows of a purchase).
//
// These records answer from their own fields and the run-time values the
// store sets on them; whatever needs the store or the player (a pack's product
// and price, the grant of a pack, the player's test group) lives in the store
// module (store/StoreCurrencyCards.h) and takes what it needs.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/text/LocalizableString.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

class PurchaseConfigurationData;

// A card of the store that gives a currency: what it costs (USD = real
// money) and in what, what it gives, how it shows, and the names that tie it
// to its app-store product.
class IStoreCurrencyCardData {
public:
    virtual ~IStoreCurrencyCardData() = default;
    virtual Moorfield::Services::Localization::LocalizableString displayName() const = 0;
    virtual UserDataCurrency purchaseCurrency() const = 0;
    virtual UserDataCurrency rewardCurrency() const = 0;
    virtual double purchasePrice() const = 0;
    virtual double rewardQuantity() const = 0;
    virtual std::shared_ptr<const Engine::Sprite> displaySprite() const = 0;
    // The reference name of the app-store product (after any replacement).
    virtual std::string storeProductName() const = 0;
    // The product name set on the asset itself, before any replacement.
    virtual std::string originalProductName() const = 0;
    // The reference id passed with a purchase.
    virtual std::string referenceId() const = 0;
    // The data asset's name.
    virtual std::string dataName() const = 0;
};

// A card that may be sold under several app-store product ids.
class IMultiProduct {
public:
    virtual ~IMultiProduct() = default;
    virtual std::vector<std::string> GetAllProductIDs() const = 0;
};

// A premium-currency pack: bought for real money, gives premium currency.
// Each kind of pack says what it costs, gives and is sold as.
class ZoltCoinsCardData : public Engine::Asset, public IStoreCurrencyCardData {
public:
    Moorfield::Services::Localization::LocalizableString _displayName;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _displaySprite;

    Moorfield::Services::Localization::LocalizableString displayName() const override { return _displayName; }
    UserDataCurrency purchaseCurrency() const override { return UserDataCurrency::USD; }
    UserDataCurrency rewardCurrency() const override { return UserDataCurrency::ZoltCoins; }
    std::shared_ptr<const Engine::Sprite> displaySprite() const override;
    std::string dataName() const override { return name; }
};

// What replaces a premium-currency pack's amount, visibility and product for
// this run: the values of the remote setting or A/B resource the store chose
// for the pack. The store sets them once; a pack without them shows its own.
struct ZoltcoinStoreCardValues {
    bool ShowCard = true;
    double RewardAmount = 0;
    std::string StoreProductName;
    // Empty: the pack's product is found by its store product name.
    std::string ProductId;
};

// A premium-currency pack of the store's list, with an amount per test group
// of the premium-currency A/B test.
class StoreZoltCoinsCardData : public ZoltCoinsCardData {
public:
    // --- design data ---
    // Test group A (and no group).
    int32_t _zoltCoinsRewardQuantityA = 0;
    // Any other group.
    int32_t _zoltCoinsRewardQuantityB = 0;
    std::string _storeProductName;
    std::string _referenceId;
    bool _shouldDisplayBadge = false;
    bool _shouldDisplayRibbon = false;
    std::string _ribbonText;

    // --- run time ---
    // The replacement chosen for this run; none until the store chooses one.
    std::optional<ZoltcoinStoreCardValues> ZoltcoinStoreCardAbResource;
    // The display offset group of a fallback grant still flying to the HUD.
    int32_t _currencyOffsetGroupId = -1;
    // The pack's product is in the app-store catalogue.
    bool IsProductInTheStore = false;

    // Unknown to the asset: the store's localized price (StoreCurrencyCards::PurchasePrice).
    double purchasePrice() const override { return 0; }
    // The amount for a player outside any test group.
    double rewardQuantity() const override { return rewardQuantity(std::string()); }
    // The replacement's amount when one is chosen (unless it is no finite
    // number of 0 or more: logged, the group's amount); else quantity A for
    // no group or "A", quantity B for any other group.
    double rewardQuantity(const std::string& zoltCoinsTestGroup) const;
    std::string storeProductName() const override;
    std::string originalProductName() const override { return _storeProductName; }
    std::string referenceId() const override { return _referenceId; }

    bool ShouldDisplayBadge() const { return _shouldDisplayBadge; }
    bool ShouldDisplayRibbon() const { return _shouldDisplayRibbon; }
    const std::string& RibbonText() const { return _ribbonText; }
    // Packs are granted by the store's fulfilment, never inside a dialog.
    bool purchaseIsFulfilledInDialog() const { return false; }
    int32_t purchaseAmount() const { return _zoltCoinsRewardQuantityA; }

    // Every app-store id the pack may be sold under, in this order and with
    // duplicates: the configured product's id, then the replacement's
    // product's id and the replacement's own product id (each when there is one).
    std::vector<std::string> GetAllProductIDs(const PurchaseConfigurationData& purchases) const;
};

// The premium-currency card of the offer wall: free coins earned on the
// offer wall or the free offers, so it costs and gives nothing itself.
class OfferwallZoltCoinsCardData : public ZoltCoinsCardData {
public:
    double purchasePrice() const override { return 0; }
    double rewardQuantity() const override { return 0; }
    std::string storeProductName() const override { return {}; }
    std::string originalProductName() const override { return {}; }
    std::string referenceId() const override { return {}; }
};

// The store's offer-wall banner as data: whether the banner shows is the A/B
// value "ShowFreeZoltcoinBundle" of the resource named after the asset (the
// store reads it and keeps it here).
class OfferwallBannerData : public OfferwallZoltCoinsCardData {
public:
    // --- run time ---
    std::optional<bool> _showFreeZoltcoinBundle;
};

// The A/B values of a liquor pack.
struct SoftCurrencyPackABResource {
    bool shouldDisplay = true;
    double rewardQuantity = 0;
    double purchasePrice = 0;
};

// A liquor pack: liquor bought for premium currency (or another currency).
class StoreLiquorCardData : public Engine::Asset, public IStoreCurrencyCardData {
public:
    // --- design data ---
    Moorfield::Services::Localization::LocalizableString _displayName;
    UserDataCurrency _purchaseCurrency = UserDataCurrency::ZoltCoins;
    double _purchasePrice = 0;
    int32_t _liquorRewardQuantity = 0;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _iconSprite;

    // --- run time ---
    // The A/B values once read; none until then.
    std::optional<SoftCurrencyPackABResource> _softCurrencyPackABResource;

    Moorfield::Services::Localization::LocalizableString displayName() const override { return _displayName; }
    UserDataCurrency purchaseCurrency() const override { return _purchaseCurrency; }
    UserDataCurrency rewardCurrency() const override { return UserDataCurrency::Liquor; }
    double purchasePrice() const override;
    double rewardQuantity() const override;
    // The amount as a whole number, cut toward zero; an A/B amount that is no
    // finite number (logged) gives the asset's own, one beyond the int range
    // is held at its end.
    int32_t liquorRewardQuantity() const;
    std::shared_ptr<const Engine::Sprite> iconSprite() const;
    std::shared_ptr<const Engine::Sprite> displaySprite() const override { return iconSprite(); }
    // Liquor packs are no app-store products: throws Engine::NotImplementedException.
    std::string storeProductName() const override;
    std::string originalProductName() const override { return {}; }
    std::string referenceId() const override { return {}; }
    std::string dataName() const override { return name; }
};

// A card as another with an explicit reward amount: what a purchase really
// granted, shown with the card's name and picture.
class StoreCurrencyRewardValueDecorator final : public IStoreCurrencyCardData {
public:
    StoreCurrencyRewardValueDecorator(std::shared_ptr<const IStoreCurrencyCardData> original,
                                      double explicitQuantity)
        : _original(std::move(original)), _explicityQuantity(explicitQuantity) {}

    Moorfield::Services::Localization::LocalizableString displayName() const override {
        return _original ? _original->displayName() : Moorfield::Services::Localization::LocalizableString();
    }
    UserDataCurrency purchaseCurrency() const override {
        return _original ? _original->purchaseCurrency() : UserDataCurrency::None;
    }
    UserDataCurrency rewardCurrency() const override {
        return _original ? _original->rewardCurrency() : UserDataCurrency::None;
    }
    double purchasePrice() const override { return _original ? _original->purchasePrice() : 0; }
    double rewardQuantity() const override { return _explicityQuantity; }
    std::shared_ptr<const Engine::Sprite> displaySprite() const override {
        return _original ? _original->displaySprite() : nullptr;
    }
    std::string storeProductName() const override { return _original ? _original->storeProductName() : ""; }
    std::string originalProductName() const override {
        return _original ? _original->originalProductName() : "";
    }
    std::string referenceId() const override { return _original ? _original->referenceId() : ""; }
    std::string dataName() const override { return _original ? _original->dataName() : ""; }

    const std::shared_ptr<const IStoreCurrencyCardData>& original() const { return _original; }

private:
    std::shared_ptr<const IStoreCurrencyCardData> _original;
    double _explicityQuantity;
};

// Registers the card records with the field registry. Idempotent.
void RegisterStoreCurrencyCardTypes();
