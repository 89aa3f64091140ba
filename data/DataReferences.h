#pragma once
// Typed data references: one class per referenced data type, so that a data
// asset can declare a field that only takes references to that type. Each adds
// nothing to its generic base but the type it names; the referenced types are
// declared here only, and a subsystem registers the reference with the field
// registry (RegisterReferenceType) once its type is complete.
//
// LinkedField describes a serialised field that lives in a record's link block
// (a struct the record holds through a pointer), for data assets whose header
// cannot name the reference types: the field reads and writes as if it were a
// plain member of the record.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <utility>

#include "assets/AssetReferences.h"
#include "engine/Fields.h"

class BusinessData;
class AbstractCharacterData;
class CharacterData;
class RepeaterData;
class CostumeData;
class SeasonData;
class CostumeBonusData;
class ShardData;
class CrateData;
class CardCrateItemData;
class PlotPointSequenceData;
class PlotPointAssetReferenceDataList;
class GoalTargetData;
class ActiveBusinessData;
class TradeData;
class DynamicTradeData;
class FinaleBossData;
class BossData;
class Economy;
class PromoData;
class StorePurchaseData;
class CrateItemFallbackGenerator;
class MapPanelBlueprintList;
class TimeSkipCardData;
class ZoltCoinsCardData;
class StoreLiquorCardData;
class FirstTimeBuyerPackCardData;
class CrateItemDataBase;
class CurrencyLootType;
class EventMilestoneList;
class CrateBlueprintFactory;
class CrateStackBlueprintFactory;
class CoreBlueprintFactories;
class ArtConfigurationData;
class RewardsTiersData;
class EventSkin;
class EventBalanceData;
class EventCommonLocalizationSettings;
namespace Moorfield::Hollowmere::Features::PlotPoints {
class PlotPointTemplate;
}
namespace Moorfield::Subscriptions::Scripts::Screens {
class SubscriptionData;
}

#define MOORFIELD_DATA_REFERENCE(Name, Base, Type)                         \
    class Name : public Moorfield::Services::AssetManagement::Base<Type> { \
    public:                                                                \
        using Moorfield::Services::AssetManagement::Base<Type>::Base;      \
        Name() = default;                                                  \
    };

MOORFIELD_DATA_REFERENCE(ResourcesReferenceCharacter, ResourcesReference, CharacterData)
MOORFIELD_DATA_REFERENCE(AssetReferenceBusinessData, AssetReference, BusinessData)
MOORFIELD_DATA_REFERENCE(AssetReferenceAbstractCharacterData, AssetReference, AbstractCharacterData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCharacterData, AssetReference, CharacterData)
MOORFIELD_DATA_REFERENCE(AssetReferenceRepeaterData, AssetReference, RepeaterData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCostumeData, AssetReference, CostumeData)
MOORFIELD_DATA_REFERENCE(AssetReferenceSeasonData, AssetReference, SeasonData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCostumeBonusData, AssetReference, CostumeBonusData)
MOORFIELD_DATA_REFERENCE(AssetReferenceShardData, AssetReference, ShardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateData, AssetReference, CrateData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCardCrateItemData, AssetReference, CardCrateItemData)
MOORFIELD_DATA_REFERENCE(AssetReferencePlotPointDataList, AssetReference, PlotPointAssetReferenceDataList)
MOORFIELD_DATA_REFERENCE(AssetReferenceGoalTargetData, AssetReference, GoalTargetData)
MOORFIELD_DATA_REFERENCE(AssetReferenceActiveBusinessData, AssetReference, ActiveBusinessData)
MOORFIELD_DATA_REFERENCE(AssetReferenceTradeData, AssetReference, TradeData)
MOORFIELD_DATA_REFERENCE(AssetReferenceDynamicTradeData, AssetReference, DynamicTradeData)
MOORFIELD_DATA_REFERENCE(AssetReferenceFinaleBossData, AssetReference, FinaleBossData)
MOORFIELD_DATA_REFERENCE(AssetReferenceBossData, AssetReference, BossData)
MOORFIELD_DATA_REFERENCE(AssetReferenceEconomy, AssetReference, Economy)
MOORFIELD_DATA_REFERENCE(AssetReferencePromoData, AssetReference, PromoData)
MOORFIELD_DATA_REFERENCE(AssetReferenceStorePurchaseData, AssetReference, StorePurchaseData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateItemFallbackGenerator, AssetReference, CrateItemFallbackGenerator)
MOORFIELD_DATA_REFERENCE(AssetReferenceMapPanelBlueprintList, AssetReference, MapPanelBlueprintList)
MOORFIELD_DATA_REFERENCE(AssetReferenceTimeSkipCardData, AssetReference, TimeSkipCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceZoltCoinsCardData, AssetReference, ZoltCoinsCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceLiquorCardData, AssetReference, StoreLiquorCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceFirstTimeBuyerPackData, AssetReference, FirstTimeBuyerPackCardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateItemDataBase, AssetReference, CrateItemDataBase)
MOORFIELD_DATA_REFERENCE(AssetReferenceCurrencyLootType, AssetReference, CurrencyLootType)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventMilestoneList, AssetReference, EventMilestoneList)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateBlueprintFactory, AssetReference, CrateBlueprintFactory)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateStackBlueprintFactory, AssetReference, CrateStackBlueprintFactory)
MOORFIELD_DATA_REFERENCE(AssetReferenceCoreBlueprintFactories, AssetReference, CoreBlueprintFactories)
MOORFIELD_DATA_REFERENCE(AssetReferenceArtConfigurationData, AssetReference, ArtConfigurationData)
MOORFIELD_DATA_REFERENCE(AssetReferenceRewardsTiersData, AssetReference, RewardsTiersData)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventSkin, AssetReference, EventSkin)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventBalanceData, AssetReference, EventBalanceData)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventCommonLocalizationSettings, AssetReference,
                         EventCommonLocalizationSettings)
MOORFIELD_DATA_REFERENCE(AssetReferencePlotPointTemplate, AssetReference,
                         Moorfield::Hollowmere::Features::PlotPoints::PlotPointTemplate)
MOORFIELD_DATA_REFERENCE(AssetReferenceSubscriptionData, AssetReference,
                         Moorfield::Subscriptions::Scripts::Screens::SubscriptionData)
#undef MOORFIELD_DATA_REFERENCE

// A story sequence reference whose caller holds the only use of what it loads.
class AssetReferencePlotPointSequenceData
    : public Moorfield::Services::AssetManagement::AssetReference<PlotPointSequenceData> {
public:
    using Moorfield::Services::AssetManagement::AssetReference<PlotPointSequenceData>::AssetReference;
    AssetReferencePlotPointSequenceData() = default;

    // The asset, loaded when needed; the reference keeps no cached copy.
    std::shared_ptr<PlotPointSequenceData> assetWithoutCaching() {
        auto loaded = asset();
        Unload();
        return loaded;
    }
};

// A field of T stored in T's link block `links` (created with T) as `member`.
template <class T, class Links, class M>
Engine::FieldDescription LinkedField(std::string name, std::shared_ptr<Links> T::*links, M Links::*member) {
    using Codec = Engine::Detail::FieldCodec<M>;
    Engine::FieldDescription d;
    d.name = std::move(name);
    d.kind = Codec::kind;
    if constexpr (Codec::kind == Engine::FieldKind::Record)
        d.defaultValue = Engine::Json::object();
    else
        d.defaultValue = Codec::Write(M{});
    d.elementType = [] { return Codec::element(); };
    d.write = [links, member](const Engine::Record& r) {
        return Codec::Write((*(static_cast<const T&>(r).*links)).*member);
    };
    d.read = [links, member](Engine::Record& r, const Engine::Json& json, bool merge) {
        return Codec::Read((*(static_cast<T&>(r).*links)).*member, json, merge);
    };
    return d;
}
