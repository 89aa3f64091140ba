#pragma once
// The store configuration asset ("StoreSettings.asset"): what the store screen
// shows and how its cards are priced. Trunk panel backings, the timed trunk's
// interval, the premium-currency, liquor and time-skip cards, the first-time
// buyer pack, subscriptions, the per-rarity card prices and currencies, and the
// free-offer amounts.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "core/types/TypeReference.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/CrateType.h"
#include "data/records/EconomyEquationField.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"

// Which blueprint shows a premium-currency card of one class.
class ZoltCoinDisplayBlueprint : public Engine::Record {
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
#define MOORFIELD_ZOLT_COIN_DISPLAY_BLUEPRINT(F, H, P) \
    H(Moorfield::Core::TypeReference, _type, )         \
    H(BlueprintRef, _blueprint, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_ZOLT_COIN_DISPLAY_BLUEPRINT)

public:
    std::shared_ptr<Blueprint> blueprint() const;
    // Whether the stored class is exactly `type`.
    bool TypeEquals(const Moorfield::Core::Type* type) const;
};

// The content tools' check on ZoltCoinDisplayBlueprint's class: the
// subclasses of ZoltCoinsCardData only.
class ZoltCoinCardDataConstraintAttribute {
public:
    bool IsConstraintSatisfied(const Moorfield::Core::Type* type) const;
};

class StoreConfigurationData : public Engine::Asset {
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    using SpriteRefs = std::vector<SpriteRef>;
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    using TimeSkipRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceTimeSkipCardData>;
    using LiquorRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceLiquorCardData>;
    using ZoltCoinRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceZoltCoinsCardData>;
    using PackRef = Moorfield::Services::AssetManagement::AssetReferenceFirstTimeBuyerPackData;
    using SubscriptionRefs =
        std::vector<Moorfield::Services::AssetManagement::AssetReferenceSubscriptionData>;
    using DisplayBlueprints = std::vector<ZoltCoinDisplayBlueprint>;
    using Currency = UserDataCurrency;

// clang-format off
#define MOORFIELD_STORE_CONFIGURATION_DATA(F, H, P)                                                   \
    H(SpriteRef, _lowTrunkPanelBacking, ) H(SpriteRef, _midTrunkPanelBacking, )                   \
    H(SpriteRef, _highTrunkPanelBacking, ) H(SpriteRef, _legendaryTrunkPanelBacking, )            \
    H(float, _timerTrunkIntervalSeconds, 0.0f)                                                        \
    H(SpriteRef, _timerTrunkPanelBacking, )                                                         \
    H(SpriteRefs, _epicCrateHeadSprites, )                                                          \
    H(TimeSkipRefs, _timeSkipList, )                                                                \
    H(LiquorRefs, _liquorCardList, )                                                                \
    F(int32_t, _firstTimeBuyerPackSeason, firstTimeBuyerPackSeason, 2)                                \
    F(int32_t, _firstTimeBuyerPackCompletedGoals, firstTimeBuyerPackCompletedGoals, 0)                \
    H(PackRef, _firstTimeBuyerPackData, )                                                           \
    H(BlueprintRef, _firstTimeBuyerPackBlueprint, )                                                 \
    F(std::string, _zoltCoinsAbTestName, zoltCoinsAbTestName, )                                     \
    H(ZoltCoinRefs, _zoltCoinsCardList, )                                                           \
    H(DisplayBlueprints, _zoltCoinCardBlueprints, )                                                 \
    F(double, _cardResetIntervalSeconds, cardResetIntervalSeconds, 0.0)                               \
    F(EconomyEquationField, _commonCardCost, commonCardCost, )                                      \
    F(Currency, _commonCardCurrency, commonCardCurrency, Currency::Cash)                              \
    F(EconomyEquationField, _rareCardCost, rareCardCost, )                                          \
    F(Currency, _rareCardCurrency, rareCardCurrency, Currency::Cash)                                  \
    F(EconomyEquationField, _epicCardCost, epicCardCost, )                                          \
    F(Currency, _epicCardCurrency, epicCardCurrency, Currency::Cash)                                  \
    F(EconomyEquationField, _legendaryCardCost, legendaryCardCost, )                                \
    F(Currency, _legendaryCardCurrency, legendaryCardCurrency, Currency::Cash)                        \
    F(int32_t, _facebookLikeAmount, freeOfferFacebookLikeAmount, 5)                                   \
    F(int32_t, _twitterAmount, freeOfferTwitterAmount, 5)                                             \
    F(int32_t, _instagramAmount, freeOfferInstagramAmount, 5)                                         \
    F(int32_t, _emailSignupAmount, freeOfferEmailSignupAmount, 25)                                    \
    F(bool, _EntranceVisibleOnMapScreen, EntranceVisibleOnMapScreen, true)                            \
    F(int32_t, _minimumRequiredSeason, minimumRequiredSeason, 3)                                      \
    H(SubscriptionRefs, subscriptionData, )
    // clang-format on
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_STORE_CONFIGURATION_DATA)

public:
    using Sprite = std::shared_ptr<Engine::Sprite>;

    Sprite lowTrunkPanelBacking() const;
    Sprite midTrunkPanelBacking() const;
    Sprite highTrunkPanelBacking() const;
    Sprite legendaryTrunkPanelBacking() const;
    Sprite timerTrunkPanelBacking() const;
    std::shared_ptr<FirstTimeBuyerPackCardData> firstTimeBuyerPackData() const;
    const BlueprintRef& firstTimeBuyerPackBlueprint() const {
        return _firstTimeBuyerPackBlueprint;
    }

    // This asset's interval in the Permanent mode; the running event balance's
    // (`eventValue`; 0 without an event balance) in any other mode.
    float timerTrunkIntervalSeconds(UserDataContent contentMode, std::optional<float> eventValue) const;
    // The panel backing of a crate type.
    Sprite GetTrunkPanelBackingFromTrunkType(CrateType crateType) const;
    // The image of entry `index`; null outside the list.
    Sprite GetEpicHeadSprite(int32_t index) const;

    // New lists of the loaded assets, in order (an asset that does not load is left out).
    std::vector<std::shared_ptr<TimeSkipCardData>> timeSkipList() const;
    std::vector<std::shared_ptr<ZoltCoinsCardData>> zoltCoinsCardList() const;
    std::vector<std::shared_ptr<::SubscriptionData>> SubscriptionData() const;
    // The event theme's store liquor cards in TimeLimitedEvent, this asset's in
    // Permanent, none in any other mode.
    std::vector<std::shared_ptr<StoreLiquorCardData>> liquorCardList(
        UserDataContent contentMode,
        const std::vector<std::shared_ptr<StoreLiquorCardData>>& eventThemeLiquorCards) const;

    // The blueprint of the first display whose class is exactly `type`; null for none.
    std::shared_ptr<Blueprint> GetZoltCoinCardBlueprintForType(const Moorfield::Core::Type* type) const;

    // The currency a store card of that rarity costs; None for a rarity outside Common to Legendary.
    UserDataCurrency GetCurrencyForCardRarity(ItemRarity rarity) const;
    // The price of a store card: the rarity's cost equation with
    // "numberPurchased" (how many times the card was bought in the store of
    // the current content) bound; 0 without data or without an equation.
    double GetCostForCard(ItemRarity rarity, const IProgressData* dataAsset, int32_t numberPurchased) const;
    double GetCostForUpgradeable(const IUpgradeable* upgradeable, int32_t numberPurchased) const;

    // The currency card of a completed purchase: the first premium-currency
    // card of that product name (product id), else the promo configuration's
    // first-time buyer pack when it matches, else null. A pack's product id
    // is the store's to say: `productIdOf` gives it (an empty function: no
    // pack matches by id).
    using ProductIdOf = std::function<std::string(const ZoltCoinsCardData& card)>;
    const IStoreCurrencyCardData* GetStoreCurrencyData(
        const std::string& storeProductName, const FirstTimeBuyerPackCardData* firstTimeBuyerPack) const;
    const IStoreCurrencyCardData* GetStoreCurrencyDataByID(
        const std::string& productId, const FirstTimeBuyerPackCardData* firstTimeBuyerPack,
        const ProductIdOf& productIdOf) const;
};
