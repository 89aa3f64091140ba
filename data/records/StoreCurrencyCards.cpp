/*
 * Works out what the store's currency cards cost, give and are sold as, letting a run-time
 * replacement take the place of the asset's own values once the store has set one. The getters
 * test the optional replacement on each call and keep no result, so a replacement set later shows
 * in the next call. The premium-currency amount and the whole-number liquor amount check the
 * replaced number and log one they cannot use as it is. The registration at the end lists the
 * design data by field name and leaves the run-time members out.
 */
#include "data/records/StoreCurrencyCards.h"

#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "core/types/TypeRegistry.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Fields.h"
#include "engine/SystemExceptions.h"

namespace {

using Moorfield::Core::Debug;

// A sprite reference held by a const record: loading fills the reference's
// cache, which is not part of the record's value.
std::shared_ptr<const Engine::Sprite> LoadedSprite(
    const Moorfield::Services::AssetManagement::AssetReferenceSprite& reference) {
    // The cast is defined only while the record itself was not created as a const object, since
    // loading writes to the reference.
    return const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite&>(reference).asset();
}

// NaN and both infinities fail the first test, negative amounts the second; 0 passes, so a
// replacement may set a pack's reward to nothing.
bool IsUsableAmount(double amount) {
    return std::isfinite(amount) && amount >= 0;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> ZoltCoinsCardData::displaySprite() const {
    return LoadedSprite(_displaySprite);
}

// --- premium-currency packs -------------------------------------------------------

double StoreZoltCoinsCardData::rewardQuantity(const std::string& zoltCoinsTestGroup) const {
    // The comparison is exact: "" and "A" give quantity A, while "B", "C" and even "a" give
    // quantity B.
    const double own = zoltCoinsTestGroup.empty() || zoltCoinsTestGroup == "A" ? _zoltCoinsRewardQuantityA
                                                                               : _zoltCoinsRewardQuantityB;
    // The pack's own amount is worked out first because it serves twice: without a replacement,
    // and as the fallback for an unusable one.
    if (!ZoltcoinStoreCardAbResource)
        return own;
    const double replaced = ZoltcoinStoreCardAbResource->RewardAmount;
    if (IsUsableAmount(replaced))
        return replaced;
    Debug::LogError("#StoreZoltCoinsCardData# " + name + ": the replacement's reward amount " +
                    std::to_string(replaced) + " is no finite number of 0 or more; the pack's own is used");
    return own;
}

// The presence of a replacement decides, not its content: an empty name in it is returned as it
// is. Callers that need the asset's own name use originalProductName().
std::string StoreZoltCoinsCardData::storeProductName() const {
    return ZoltcoinStoreCardAbResource ? ZoltcoinStoreCardAbResource->StoreProductName : _storeProductName;
}

std::vector<std::string> StoreZoltCoinsCardData::GetAllProductIDs(
    const PurchaseConfigurationData& purchases) const {
    // The lookup starts from the asset's own name rather than storeProductName(), so the original
    // id stays listed while a replacement is active. The cast turns a null or a product of another
    // class into null, and such a product adds no id.
    std::vector<std::string> ids;
    if (const auto* product = dynamic_cast<const StorePurchaseData*>(
            purchases.GetStoreProductByReferenceName(_storeProductName)))
        ids.push_back(product->productId());
    if (ZoltcoinStoreCardAbResource) {
        const ZoltcoinStoreCardValues& replacement = *ZoltcoinStoreCardAbResource;
        if (!replacement.StoreProductName.empty())
            if (const auto* product = dynamic_cast<const StorePurchaseData*>(
                    purchases.GetStoreProductByReferenceName(replacement.StoreProductName)))
                ids.push_back(product->productId());
        // This id is added without a lookup, so it is listed even when the purchase configuration
        // has no product for it. With own id "x", a replacement product "y" and ProductId "y", the
        // result is x, y, y.
        if (!replacement.ProductId.empty())
            ids.push_back(replacement.ProductId);
    }
    return ids;
}

// --- liquor packs -----------------------------------------------------------------

double StoreLiquorCardData::purchasePrice() const {
    // A replacement price of 0 counts as a price and does not fall back to the asset's.
    return _softCurrencyPackABResource ? _softCurrencyPackABResource->purchasePrice : _purchasePrice;
}

double StoreLiquorCardData::rewardQuantity() const {
    // The A/B amount is passed on as it stands, fractions included; liquorRewardQuantity() is the
    // one that makes it a whole number.
    return _softCurrencyPackABResource ? _softCurrencyPackABResource->rewardQuantity
                                       : double(_liquorRewardQuantity);
}

int32_t StoreLiquorCardData::liquorRewardQuantity() const {
    if (!_softCurrencyPackABResource)
        return _liquorRewardQuantity;
    const double quantity = _softCurrencyPackABResource->rewardQuantity;
    // NaN has to be caught before the range test: it compares false with both ends and would reach
    // the integer conversion, which is undefined for it.
    if (std::isnan(quantity)) {
        Debug::LogError("#StoreLiquorCardData# " + name +
                        ": the A/B reward quantity is no number; the pack's own is used");
        return _liquorRewardQuantity;
    }
    // A double holds both ends of the 32-bit range exactly, so the comparison loses nothing to
    // rounding. Infinities fall outside and are held like any other large value: 3e9 gives
    // 2147483647.
    constexpr double kLowest = double(std::numeric_limits<int32_t>::min());
    constexpr double kHighest = double(std::numeric_limits<int32_t>::max());
    if (quantity < kLowest || quantity > kHighest) {
        Debug::LogError("#StoreLiquorCardData# " + name + ": the A/B reward quantity " +
                        std::to_string(quantity) +
                        " is beyond a whole number's range; it is held at its end");
        return quantity < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    // Only values within the range get here, which keeps the conversion defined; 12.9 becomes 12
    // and -3.7 becomes -3.
    return int32_t(std::trunc(quantity));
}

std::shared_ptr<const Engine::Sprite> StoreLiquorCardData::iconSprite() const {
    return LoadedSprite(_iconSprite);
}

// Code that handles cards through the interface must expect this throw, also through
// StoreCurrencyRewardValueDecorator, which forwards the call to its original.
// originalProductName() gives an empty string instead.
std::string StoreLiquorCardData::storeProductName() const {
    throw Engine::NotImplementedException("StoreLiquorCardData: liquor packs are not app-store products");
}

// --- registration -----------------------------------------------------------------

void RegisterStoreCurrencyCardTypes() {
    // The initializer of a local static runs on the first call alone, so later calls register
    // nothing again.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::RegisterAbstract<ZoltCoinsCardData, Engine::Asset>("ZoltCoinsCardData");
        using Z = StoreZoltCoinsCardData;
        // A new design field needs an entry here as well as its member. The name and sprite are
        // declared in the base class but listed with the concrete card.
        Fields::Register<Z, ZoltCoinsCardData>(
            "StoreZoltCoinsCardData",
            {Fields::Field("_displayName", &Z::_displayName),
             Fields::Field("_displaySprite", &Z::_displaySprite),
             Fields::Field("_zoltCoinsRewardQuantityA", &Z::_zoltCoinsRewardQuantityA),
             Fields::Field("_zoltCoinsRewardQuantityB", &Z::_zoltCoinsRewardQuantityB),
             Fields::Field("_storeProductName", &Z::_storeProductName),
             Fields::Field("_referenceId", &Z::_referenceId),
             Fields::Field("_shouldDisplayBadge", &Z::_shouldDisplayBadge),
             Fields::Field("_shouldDisplayRibbon", &Z::_shouldDisplayRibbon),
             Fields::Field("_ribbonText", &Z::_ribbonText)});
        using L = StoreLiquorCardData;
        Fields::Register<OfferwallZoltCoinsCardData, ZoltCoinsCardData>(
            "OfferwallZoltCoinsCardData",
            {Fields::Field("_displayName", &OfferwallZoltCoinsCardData::_displayName),
             Fields::Field("_displaySprite", &OfferwallZoltCoinsCardData::_displaySprite)});
        // The banner's only member of its own is set at run time, so it adds no fields.
        Fields::Register<OfferwallBannerData, OfferwallZoltCoinsCardData>("OfferwallBannerData", {});
        // The store configuration names the card display of each pack class by these names.
        using Moorfield::Core::TypeRegistry;
        // Each parent is registered before its children because they take its address: first the
        // card, then the offer-wall card, then the banner.
        const Moorfield::Core::Type& card =
            TypeRegistry::RegisterClass(typeid(ZoltCoinsCardData), "ZoltCoinsCardData", nullptr, true);
        TypeRegistry::RegisterClass(typeid(StoreZoltCoinsCardData), "StoreZoltCoinsCardData", &card, false);
        const Moorfield::Core::Type& offerwall = TypeRegistry::RegisterClass(
            typeid(OfferwallZoltCoinsCardData), "OfferwallZoltCoinsCardData", &card, false);
        TypeRegistry::RegisterClass(typeid(OfferwallBannerData), "OfferwallBannerData", &offerwall, false);
        // The currency entry passes the same default as the member's initializer, ZoltCoins; keep
        // the two equal when changing one.
        Fields::Register<L, Engine::Asset>(
            "StoreLiquorCardData",
            {Fields::Field("_displayName", &L::_displayName),
             Fields::Field("_purchaseCurrency", &L::_purchaseCurrency, UserDataCurrency::ZoltCoins),
             Fields::Field("_purchasePrice", &L::_purchasePrice),
             Fields::Field("_liquorRewardQuantity", &L::_liquorRewardQuantity),
             Fields::Field("_iconSprite", &L::_iconSprite)});
        return true;
    }();
    (void)once;
}
