/*
 * Registers the promo record's one stored field with the field registry, after the built-in asset
 * types.
 */
#include "data/records/PromoData.h"

void RegisterPromoDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<PromoData, Engine::Asset>(
            "PromoData", {Engine::Fields::Field("_promoReferenceName", &PromoData::_promoReferenceName)});
        return true;
    }();
    (void)once;
}
