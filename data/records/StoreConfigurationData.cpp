/*
 * Answers the store's questions from its configuration asset: which art, cards and currency to
 * show, what a card costs and which card a completed purchase belongs to. Asset references are
 * resolved through LoadedAsset on each call, and no result is cached here. Values the asset does
 * not own, such as the event's interval and cards, the purchase count and the promo pack, come in
 * as parameters. A lookup without a match gives null, zero, None or an empty list, except for the
 * trunk backing, which falls back to the low one.
 */
#include "data/records/StoreConfigurationData.h"

#include <algorithm>
#include <map>

#include "core/types/TypeRegistry.h"
#include "data/records/SubscriptionData.h"

// Takes the same list macros that declare the members in the header, so a field added to a list
// reaches both places.
MOORFIELD_RECORD_DESCRIBE(ZoltCoinDisplayBlueprint, MOORFIELD_ZOLT_COIN_DISPLAY_BLUEPRINT)
MOORFIELD_RECORD_DESCRIBE(StoreConfigurationData, MOORFIELD_STORE_CONFIGURATION_DATA)

using Moorfield::Services::AssetManagement::LoadedAsset;

namespace {

// Positions in the result can differ from those in the stored list: if the second of three assets
// does not load, the third ends up at index 1. T must be named by the caller; R is deduced.
template <class T, class R>
std::vector<std::shared_ptr<T>> LoadAll(const std::vector<R>& references) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(references.size());
    for (const R& reference : references)
        if (auto asset = LoadedAsset(reference))
            out.push_back(std::move(asset));
    return out;
}

}  // namespace

std::shared_ptr<Blueprint> ZoltCoinDisplayBlueprint::blueprint() const {
    return LoadedAsset(_blueprint);
}

bool ZoltCoinDisplayBlueprint::TypeEquals(const Moorfield::Core::Type* type) const {
    const Moorfield::Core::Type* stored = _type.type();
    // The null test keeps an unresolved stored type from matching a null `type`, since two null
    // pointers would compare equal.
    return stored != nullptr && stored == type;
}

bool ZoltCoinCardDataConstraintAttribute::IsConstraintSatisfied(const Moorfield::Core::Type* type) const {
    const Moorfield::Core::Type* base = Moorfield::Core::TypeRegistry::Find<ZoltCoinsCardData>();
    // If the registry has no entry for the base class, each type is refused.
    return type != nullptr && base != nullptr && type->IsSubclassOf(*base);
}

StoreConfigurationData::Sprite StoreConfigurationData::lowTrunkPanelBacking() const {
    return LoadedAsset(_lowTrunkPanelBacking);
}
StoreConfigurationData::Sprite StoreConfigurationData::midTrunkPanelBacking() const {
    return LoadedAsset(_midTrunkPanelBacking);
}
StoreConfigurationData::Sprite StoreConfigurationData::highTrunkPanelBacking() const {
    return LoadedAsset(_highTrunkPanelBacking);
}
StoreConfigurationData::Sprite StoreConfigurationData::legendaryTrunkPanelBacking() const {
    return LoadedAsset(_legendaryTrunkPanelBacking);
}
StoreConfigurationData::Sprite StoreConfigurationData::timerTrunkPanelBacking() const {
    return LoadedAsset(_timerTrunkPanelBacking);
}
std::shared_ptr<FirstTimeBuyerPackCardData> StoreConfigurationData::firstTimeBuyerPackData() const {
    return LoadedAsset(_firstTimeBuyerPackData);
}

float StoreConfigurationData::timerTrunkIntervalSeconds(UserDataContent contentMode,
                                                        std::optional<float> eventValue) const {
    // `eventValue` is ignored here even when it is set: with 3600 in the asset and 1800 from the
    // event, Permanent gives 3600 and an event 1800.
    if (contentMode == UserDataContent::Permanent)
        return _timerTrunkIntervalSeconds;
    return eventValue.value_or(0.0f);
}

StoreConfigurationData::Sprite StoreConfigurationData::GetTrunkPanelBackingFromTrunkType(
    CrateType crateType) const {
    switch (crateType) {
        case CrateType::StoreSilver:
            return midTrunkPanelBacking();
        case CrateType::StoreGold:
            return highTrunkPanelBacking();
        case CrateType::Timer:
        case CrateType::Cash:
            return timerTrunkPanelBacking();
        case CrateType::StoreLegendary:
            return legendaryTrunkPanelBacking();
        // A crate type without a case of its own, including one added later, silently gets the low
        // backing.
        default:
            return lowTrunkPanelBacking();
    }
}

StoreConfigurationData::Sprite StoreConfigurationData::GetEpicHeadSprite(int32_t index) const {
    if (index < 0 || size_t(index) >= _epicCrateHeadSprites.size())
        return nullptr;
    // Indexes the stored list, not a filtered one, so an asset that does not load leaves the other
    // positions unchanged and gives null only for its own.
    return LoadedAsset(_epicCrateHeadSprites[size_t(index)]);
}

std::vector<std::shared_ptr<TimeSkipCardData>> StoreConfigurationData::timeSkipList() const {
    return LoadAll<TimeSkipCardData>(_timeSkipList);
}
std::vector<std::shared_ptr<ZoltCoinsCardData>> StoreConfigurationData::zoltCoinsCardList() const {
    return LoadAll<ZoltCoinsCardData>(_zoltCoinsCardList);
}
// The leading :: is needed because inside the class the plain name finds this method instead of
// the record type.
std::vector<std::shared_ptr<::SubscriptionData>> StoreConfigurationData::SubscriptionData() const {
    return LoadAll<::SubscriptionData>(subscriptionData);
}

std::vector<std::shared_ptr<StoreLiquorCardData>> StoreConfigurationData::liquorCardList(
    UserDataContent contentMode,
    const std::vector<std::shared_ptr<StoreLiquorCardData>>& eventThemeLiquorCards) const {
    switch (contentMode) {
        case UserDataContent::TimeLimitedEvent:
            // Returned as passed in; null entries are not filtered out as LoadAll does for the
            // permanent list.
            return eventThemeLiquorCards;
        case UserDataContent::Permanent:
            return LoadAll<StoreLiquorCardData>(_liquorCardList);
        default:
            return {};
    }
}

std::shared_ptr<Blueprint> StoreConfigurationData::GetZoltCoinCardBlueprintForType(
    const Moorfield::Core::Type* type) const {
    // List order decides between duplicates. The search ends at the first matching type, even if
    // its blueprint then fails to load.
    for (const ZoltCoinDisplayBlueprint& display : _zoltCoinCardBlueprints)
        if (display.TypeEquals(type))
            return display.blueprint();
    return nullptr;
}

// Keep these cases in step with GetCostForCard: a rarity handled in only one of them has a price
// without a currency, or the reverse.
UserDataCurrency StoreConfigurationData::GetCurrencyForCardRarity(ItemRarity rarity) const {
    switch (rarity) {
        case ItemRarity::Common:
            return _commonCardCurrency;
        case ItemRarity::Rare:
            return _rareCardCurrency;
        case ItemRarity::Epic:
            return _epicCardCurrency;
        case ItemRarity::Legendary:
            return _legendaryCardCurrency;
        default:
            return UserDataCurrency::None;
    }
}

double StoreConfigurationData::GetCostForCard(ItemRarity rarity, const IProgressData* dataAsset,
                                              int32_t numberPurchased) const {
    if (dataAsset == nullptr)
        return 0;
    const EconomyEquationField* equation = nullptr;
    switch (rarity) {
        case ItemRarity::Common:
            equation = &_commonCardCost;
            break;
        case ItemRarity::Rare:
            equation = &_rareCardCost;
            break;
        case ItemRarity::Epic:
            equation = &_epicCardCost;
            break;
        case ItemRarity::Legendary:
            equation = &_legendaryCardCost;
            break;
        default:
            return 0;
    }
    // Zero also stands for a price that could not be determined, so callers cannot tell it from a
    // free card.
    if (!equation->isSet())
        return 0;
    // An equation of 10 + 5 * numberPurchased would give 25 for a card bought 3 times.
    return equation->Evaluate({{"numberPurchased", double(numberPurchased)}}, false);
}

double StoreConfigurationData::GetCostForUpgradeable(const IUpgradeable* upgradeable,
                                                     int32_t numberPurchased) const {
    if (upgradeable == nullptr)
        return 0;
    // A null data asset needs no check here, since GetCostForCard returns 0 for it.
    return GetCostForCard(upgradeable->GetRarity(), upgradeable->GetDataAsset(), numberPurchased);
}

const IStoreCurrencyCardData* StoreConfigurationData::GetStoreCurrencyData(
    const std::string& storeProductName, const FirstTimeBuyerPackCardData* firstTimeBuyerPack) const {
    for (const auto& reference : _zoltCoinsCardList) {
        const ZoltCoinsCardData* card = LoadedAsset(reference).get();
        if (card != nullptr && card->storeProductName() == storeProductName)
            return card;
    }
    // Reached only when no card matched, so a product name shared by both goes to the card.
    if (firstTimeBuyerPack != nullptr && firstTimeBuyerPack->storeProductName() == storeProductName)
        return firstTimeBuyerPack;
    return nullptr;
}

const IStoreCurrencyCardData* StoreConfigurationData::GetStoreCurrencyDataByID(
    const std::string& productId, const FirstTimeBuyerPackCardData* firstTimeBuyerPack,
    const ProductIdOf& productIdOf) const {
    // Calling an empty std::function throws, hence the test. The buyer pack below is still checked
    // in that case.
    if (productIdOf) {
        for (const auto& reference : _zoltCoinsCardList) {
            const ZoltCoinsCardData* card = LoadedAsset(reference).get();
            if (card != nullptr && productIdOf(*card) == productId)
                return card;
        }
    }
    if (firstTimeBuyerPack != nullptr) {
        // The buyer pack lists its own ids, possibly several, and a match with any of them is
        // enough; productIdOf is not used for it.
        const std::vector<std::string> ids = firstTimeBuyerPack->GetAllProductIDs();
        if (std::find(ids.begin(), ids.end(), productId) != ids.end())
            return firstTimeBuyerPack;
    }
    return nullptr;
}
