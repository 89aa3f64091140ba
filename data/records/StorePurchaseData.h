#pragma once
// The store's product definitions and the currency cards, as far as the store
// and purchase configuration assets list and search them; the store subsystem
// fills in the rest (prices, A/B resources, purchase flow).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/IProduct.h"
#include "data/records/RecordFields.h"
#include "data/records/StoreCurrencyCards.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

namespace Engine {
class Blueprint;
}
using Blueprint = Engine::Blueprint;

MOORFIELD_ENUM_FIELD(StoreProductKind);

// A product the store can sell.
class IStoreProduct {
public:
    virtual ~IStoreProduct() = default;
};

// Another way to buy a product the app store cannot sell.
class IFallbackPurchasable {
public:
    virtual ~IFallbackPurchasable() = default;
};

// How the store cards show a discount.
class OffDiscountSetting : public Engine::Record {
public:
    bool showDiscount = false;
};

class StorePurchaseData : public Engine::Asset, public IStoreProduct, public IProduct {
public:
    // What kind of game purchase a product is; its member name travels as text
    // (the game product type of a purchase, the analytics item type).
    enum class PurchaseType : int32_t {
        None = 0,
        ZoltCoins = 1,
        Promo = 2,
        EventPromo = 3,
        FirstTimeBuyerPack = 4,
        EventFirstTimeBuyerPack = 5,
        SeasonPass = 6,
        Subscription = 7,
    };
    // The member's name; the number for a value without one.
    static std::string PurchaseTypeName(PurchaseType type);
    // The member named exactly; none for any other text.
    static std::optional<PurchaseType> PurchaseTypeFromName(const std::string& name);

    std::string _productReferenceName;
    std::string _productId;
    std::string _legacyProductId;
    // Consumable, non-consumable or subscription.
    StoreProductKind _productType = StoreProductKind::Consumable;
    // Further ids the product is sold under; the store appends to them at run time.
    std::vector<std::string> ExtraProductIds;

    // The promo reference for a backend promo, else the stored reference name.
    virtual const std::string& referenceName() const { return _productReferenceName; }
    const std::string& productReferenceName() const { return _productReferenceName; }
    std::string productId() const override { return _productId; }
    std::string legacyProductId() const override { return _legacyProductId; }
    StoreProductKind IAPProductType() const override { return _productType; }
    StoreProductKind productKind() const { return _productType; }
    // The kind of game purchase, told by the class of the fallback purchase;
    // None without one.
    virtual PurchaseType GetPurchaseType() const { return PurchaseType::None; }
    virtual IFallbackPurchasable* fallbackPurchasableObject() const { return nullptr; }
    virtual Blueprint* fallbackPurchasableBlueprint() const { return nullptr; }
};

// A time skip the store sells: for a price in a game currency, the cash the
// automated businesses would earn over its hours, paid at once.
class TimeSkipCardData : public Engine::Asset {
public:
    Moorfield::Services::Localization::LocalizableString _displayName;
    UserDataCurrency _purchaseCurrency = UserDataCurrency::ZoltCoins;
    double _purchasePrice = 0;
    // Hours skipped.
    int32_t _timeSkipRewardLength = 0;
    Moorfield::Services::AssetManagement::AssetReferenceSprite _iconSprite;

    const Moorfield::Services::Localization::LocalizableString& displayName() const { return _displayName; }
    UserDataCurrency purchaseCurrency() const { return _purchaseCurrency; }
    double purchasePrice() const { return _purchasePrice; }
    int32_t timeSkipRewardLength() const { return _timeSkipRewardLength; }
    std::shared_ptr<const Engine::Sprite> displaySprite() const;
    std::string dataName() const { return name; }
};
// What a store subscription unlocks (data/records/SubscriptionData.h).
class SubscriptionData;

// Registers the records above with the field registry. Idempotent.
void RegisterStoreRecordTypes();

// The first-time-buyer pack has its own file; it is one of the store's cards.
#include "data/records/FirstTimeBuyerPackCardData.h"  // IWYU pragma: export
