/*
 * Registers the store's record classes with their field names, turns purchase types into text and
 * back, and loads a time skip's picture. One registration call also covers the currency cards and
 * the first-time-buyer pack, so a caller needs no separate calls for those. Both directions of the
 * text conversion read the same table, which keeps them in step.
 */
#include "data/records/StorePurchaseData.h"

#include "data/records/CoreFieldCodecs.h"
#include "data/records/SubscriptionData.h"

void RegisterStoreRecordTypes() {
    // The lambda's result is of no interest; the static exists so that its body runs once, however
    // often the function is called.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<OffDiscountSetting>(
            "OffDiscountSetting", {Fields::Field("showDiscount", &OffDiscountSetting::showDiscount)});
        // These strings are the field names the registry knows, so renaming a member must leave
        // its string alone, or data stored under the old name no longer matches.
        Fields::Register<StorePurchaseData, Engine::Asset>(
            "StorePurchaseData",
            {Fields::Field("_productReferenceName", &StorePurchaseData::_productReferenceName),
             Fields::Field("_productId", &StorePurchaseData::_productId),
             Fields::Field("_legacyProductId", &StorePurchaseData::_legacyProductId),
             Fields::Field("_productType", &StorePurchaseData::_productType),
             Fields::Field("ExtraProductIds", &StorePurchaseData::ExtraProductIds)});
        // This function has its own run-once guard, so it makes no difference whether it was
        // already called directly.
        RegisterStoreCurrencyCardTypes();
        FirstTimeBuyerPackCardData::RegisterType();
        Fields::Register<TimeSkipCardData, Engine::Asset>(
            "TimeSkipCardData",
            {Fields::Field("_displayName", &TimeSkipCardData::_displayName),
             Fields::Field("_purchaseCurrency", &TimeSkipCardData::_purchaseCurrency,
                           UserDataCurrency::ZoltCoins),
             Fields::Field("_purchasePrice", &TimeSkipCardData::_purchasePrice),
             Fields::Field("_timeSkipRewardLength", &TimeSkipCardData::_timeSkipRewardLength),
             Fields::Field("_iconSprite", &TimeSkipCardData::_iconSprite)});
        // The interval's default is the constant that also initializes the member and that
        // BackendUpdateIntervalSeconds() falls back to, so all three change together.
        Fields::Register<SubscriptionData, Engine::Asset>(
            "SubscriptionData",
            {Fields::Field("abstractCharacterDataForUnlocking",
                           &SubscriptionData::abstractCharacterDataForUnlocking),
             Fields::Field("relatedStorePurchaseData", &SubscriptionData::relatedStorePurchaseData),
             Fields::Field("productSource", &SubscriptionData::productSource),
             Fields::Field("_backendUpdateIntervalSeconds", &SubscriptionData::_backendUpdateIntervalSeconds,
                           SubscriptionData::kDefaultBackendUpdateIntervalSeconds)});
        return true;
    }();
    (void)once;
}

namespace {

struct PurchaseTypeMember {
    StorePurchaseData::PurchaseType type;
    const char* name;
};
// A new enum member needs a row here. Without one, a type numbered 8 would be written as "8", and
// reading "8" back would give no type.
constexpr PurchaseTypeMember kPurchaseTypeMembers[] = {
    {StorePurchaseData::PurchaseType::None, "None"},
    {StorePurchaseData::PurchaseType::ZoltCoins, "ZoltCoins"},
    {StorePurchaseData::PurchaseType::Promo, "Promo"},
    {StorePurchaseData::PurchaseType::EventPromo, "EventPromo"},
    {StorePurchaseData::PurchaseType::FirstTimeBuyerPack, "FirstTimeBuyerPack"},
    {StorePurchaseData::PurchaseType::EventFirstTimeBuyerPack, "EventFirstTimeBuyerPack"},
    {StorePurchaseData::PurchaseType::SeasonPass, "SeasonPass"},
    {StorePurchaseData::PurchaseType::Subscription, "Subscription"},
};

}  // namespace

std::string StorePurchaseData::PurchaseTypeName(PurchaseType type) {
    for (const PurchaseTypeMember& member : kPurchaseTypeMembers)
        if (member.type == type)
            return member.name;
    // Reached for values without a row, such as a number cast to the enum; the result is plain
    // decimal text.
    return std::to_string(int32_t(type));
}

std::optional<StorePurchaseData::PurchaseType> StorePurchaseData::PurchaseTypeFromName(
    const std::string& name) {
    // The match is case-sensitive, so "promo" finds nothing. The text "None" does match and gives
    // PurchaseType::None, which callers must tell apart from the empty result for unknown text.
    for (const PurchaseTypeMember& member : kPurchaseTypeMembers)
        if (name == member.name)
            return member.type;
    return std::nullopt;
}

std::shared_ptr<const Engine::Sprite> TimeSkipCardData::displaySprite() const {
    // Loading fills the reference's cache, which is not part of the record's value.
    return const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite&>(_iconSprite).asset();
}
