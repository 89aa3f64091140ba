#include "data/records/StorePurchaseData.h"

void RegisterStoreRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<OffDiscountSetting>(
            "OffDiscountSetting", {Fields::Field("showDiscount", &OffDiscountSetting::showDiscount)});
        Fields::Register<StorePurchaseData, Engine::Asset>(
            "StorePurchaseData",
            {Fields::Field("_productReferenceName", &StorePurchaseData::_productReferenceName),
             Fields::Field("_productId", &StorePurchaseData::_productId),
             Fields::Field("_legacyProductId", &StorePurchaseData::_legacyProductId),
             Fields::Field("ExtraProductIds", &StorePurchaseData::ExtraProductIds)});
        Fields::Register<ZoltCoinsCardData, Engine::Asset>(
            "ZoltCoinsCardData", {Fields::Field("_storeProductName", &ZoltCoinsCardData::_storeProductName),
                                  Fields::Field("_productId", &ZoltCoinsCardData::_productId)});
        Fields::Register<StoreZoltCoinsCardData, ZoltCoinsCardData>("StoreZoltCoinsCardData", {});
        Fields::Register<FirstTimeBuyerPackCardData, Engine::Asset>(
            "FirstTimeBuyerPackCardData",
            {Fields::Field("_storeProductName", &FirstTimeBuyerPackCardData::_storeProductName),
             Fields::Field("_productIds", &FirstTimeBuyerPackCardData::_productIds)});
        Fields::Register<TimeSkipCardData, Engine::Asset>("TimeSkipCardData", {});
        Fields::Register<StoreLiquorCardData, Engine::Asset>("StoreLiquorCardData", {});
        Fields::Register<SubscriptionData, Engine::Asset>("SubscriptionData", {});
        return true;
    }();
    (void)once;
}
