#pragma once
// The first-time-buyer pack: a one-time, real-money offer of liquor, one pack
// for the permanent game and one for the event, each held by its content's
// promo configuration.
//
// The pack's product name, product id and reward amount may be replaced at
// run time (a remote setting or an A/B resource). Which replacement applies
// is the store's choice: the record keeps the values of the one chosen on
// first need and answers from them from then on.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/StorePurchaseData.h"

class PurchaseConfigurationData;

class FirstTimeBuyerPackCardData : public Engine::Asset,
                                   public IStoreCurrencyCardData,
                                   public IMultiProduct,
                                   public IFallbackPurchasable {
public:
    // The values of the chosen replacement.
    struct Replacement {
        bool ShowPack = true;
        double RewardAmount = 0;
        std::string StoreProductName;
        // None for a source without one (an A/B resource).
        std::optional<std::string> ProductId;
    };
    using Settings = std::optional<Replacement>;
    // Picks the pack's replacement; may answer none (the pack's own values hold).
    using ReplacementChooser = std::function<Settings(FirstTimeBuyerPackCardData& pack)>;

    // --- design data ---
    Moorfield::Services::Localization::LocalizableString _displayName;
    // Reference name of the pack's product in the purchase configuration.
    std::string _storeProductName;
    // The backend's reference id of the offer.
    std::string _referenceId;
    // Liquor given when no replacement says otherwise.
    int32_t _liquorRewardQuantity = 0;
    // Further store product ids the pack is sold under.
    std::vector<std::string> _productIds;

    // --- run time ---
    // The chosen replacement, or none.
    Settings firstTimeBuyerPackAbResource;
    // The pack's product is known to be in the store catalogue.
    bool IsProductInTheStore = false;

    // The kept replacement; with none kept yet, the chooser's answer, kept from
    // then on when it is one.
    const Settings& GetFirstTimeBuyerPackABResource(const ReplacementChooser& choose);

    // The product name set on the pack, which purchases carry as their
    // internal promo name.
    std::string internalPromoName() const { return _storeProductName; }
    double liquorRewardQuantity() const { return _liquorRewardQuantity; }

    // Every store product id the pack may be bought under, duplicates kept:
    // the configured product's id under the pack's product name, the id of
    // the replacement's product definition, the replacement's own product id,
    // then the pack's further ids. Without a purchase configuration only the
    // last two.
    std::vector<std::string> GetAllProductIDs(const PurchaseConfigurationData* purchases) const;
    std::vector<std::string> GetAllProductIDs() const override { return GetAllProductIDs(nullptr); }

    // --- IStoreCurrencyCardData ---
    Moorfield::Services::Localization::LocalizableString displayName() const override { return _displayName; }
    UserDataCurrency purchaseCurrency() const override { return UserDataCurrency::USD; }
    UserDataCurrency rewardCurrency() const override { return UserDataCurrency::Liquor; }
    double purchasePrice() const override { return 0; }
    // The replacement's amount when one is set, else the pack's own.
    double rewardQuantity() const override;
    std::shared_ptr<const Engine::Sprite> displaySprite() const override { return nullptr; }
    // The replacement's product name when one is set, else the pack's own.
    std::string storeProductName() const override;
    std::string originalProductName() const override { return _storeProductName; }
    std::string referenceId() const override { return _referenceId; }
    std::string dataName() const override { return name; }

    // Registers the record with the field registry (RegisterStoreRecordTypes calls it).
    static void RegisterType();
};
