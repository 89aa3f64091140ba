#pragma once
// The typed asset references the configuration assets hold: one class per
// referenced type, so that a field only takes references to that type. Each
// registers under its own name with the stored fields of its base.
//
// Threading: main thread.

#include <memory>

#include "assets/records/AssetReferences.h"
#include "data/records/Blueprint.h"
#include "data/records/CrateItemFallbackGenerator.h"
#include "data/records/PromoData.h"
#include "data/records/StorePurchaseData.h"

// The records of the modules above this one that the configuration names.
class BusinessData;
class AbstractCharacterData;
class CostumeData;
class PlotPointTemplate;
class PlotPointSequenceData;
class DynamicTradeData;
class CrateData;
class CrateBlueprintFactory;
class CrateStackBlueprintFactory;
class MapPanelBlueprintList;

namespace Moorfield::Services::AssetManagement {

// A typed reference: one class per referenced type, which it knows by its
// registered name (data/DataReferences.h names more with it).
#define MOORFIELD_DATA_REFERENCE(Name, Base, Type) MOORFIELD_NAMED_REFERENCE(Name, Base, Type)
MOORFIELD_DATA_REFERENCE(AssetReferenceBusinessData, AssetReference, BusinessData)
MOORFIELD_DATA_REFERENCE(AssetReferenceAbstractCharacterData, AssetReference, AbstractCharacterData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCostumeData, AssetReference, CostumeData)
MOORFIELD_DATA_REFERENCE(AssetReferencePlotPointTemplate, AssetReference, PlotPointTemplate)
MOORFIELD_DATA_REFERENCE(AssetReferenceDynamicTradeData, AssetReference, DynamicTradeData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateData, AssetReference, CrateData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateItemFallbackGenerator, AssetReference, CrateItemFallbackGenerator)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateBlueprintFactory, AssetReference, CrateBlueprintFactory)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateStackBlueprintFactory, AssetReference, CrateStackBlueprintFactory)
MOORFIELD_DATA_REFERENCE(AssetReferenceMapPanelBlueprintList, AssetReference, MapPanelBlueprintList)
MOORFIELD_DATA_REFERENCE(AssetReferenceStorePurchaseData, AssetReference, StorePurchaseData)
MOORFIELD_DATA_REFERENCE(AssetReferenceZoltCoinsCardData, AssetReference, ZoltCoinsCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceTimeSkipCardData, AssetReference, TimeSkipCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceLiquorCardData, AssetReference, StoreLiquorCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceFirstTimeBuyerPackData, AssetReference, FirstTimeBuyerPackCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceSubscriptionData, AssetReference, SubscriptionData)
MOORFIELD_DATA_REFERENCE(AssetReferencePromoData, AssetReference, PromoData)

// A story sequence reference whose caller holds the only use of what it loads.
template <>
struct ReferencedTypeName<PlotPointSequenceData> {
    static constexpr const char* value = "PlotPointSequenceData";
};
class AssetReferencePlotPointSequenceData : public AssetReference<PlotPointSequenceData> {
public:
    using AssetReference<PlotPointSequenceData>::AssetReference;
    AssetReferencePlotPointSequenceData() = default;

    // The asset, loaded when needed; the reference keeps no cached copy.
    std::shared_ptr<PlotPointSequenceData> assetWithoutCaching() {
        auto loaded = asset();
        Unload();
        return loaded;
    }
};

// The asset of a reference held by a const record: loading fills the
// reference's cache, which is not part of the record's value.
template <class R>
auto LoadedAsset(const R& reference) {
    return const_cast<R&>(reference).asset();
}

// Registers the references above; the records they name register with their
// own modules (the boot lists them all). Idempotent.
void RegisterConfigurationReferenceTypes();

}  // namespace Moorfield::Services::AssetManagement
