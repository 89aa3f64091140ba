#pragma once
// Typed data references: one class per referenced data type, so that a data
// asset can declare a field that only takes references to that type. Each adds
// nothing to its generic base but the type it names. Those the configuration
// assets hold come from data/ConfigurationReferences.h and the configuration
// headers; the rest are here, with their types declared only: a subsystem
// registers such a reference (RegisterReferenceType) once its type is complete.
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

#include "assets/records/AssetReferences.h"
#include "engine/Fields.h"

#include "data/records/ArtConfigurationData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreBlueprintFactories.h"

class CharacterData;
class CostumeBonusData;
class RepeaterData;
class SeasonData;
class ShardData;
class CardCrateItemData;
class PlotPointAssetReferenceDataList;
class GoalTargetData;
class ActiveBusinessData;
class TradeData;
class FinaleBossData;
class BossData;
class Economy;
class CrateItemDataBase;
class CurrencyLootType;
class EventMilestoneList;
class RewardsTiersData;
class EventSkin;
class EventBalanceData;
class EventCommonLocalizationSettings;

namespace Moorfield::Services::AssetManagement {

MOORFIELD_DATA_REFERENCE(AssetReferenceCharacterData, AssetReference, CharacterData)
class ResourcesReferenceCharacter : public ResourcesReference<CharacterData> {
public:
    using ResourcesReference<CharacterData>::ResourcesReference;
    ResourcesReferenceCharacter() = default;
};
MOORFIELD_DATA_REFERENCE(AssetReferenceRepeaterData, AssetReference, RepeaterData)
MOORFIELD_DATA_REFERENCE(AssetReferenceSeasonData, AssetReference, SeasonData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCostumeBonusData, AssetReference, CostumeBonusData)
MOORFIELD_DATA_REFERENCE(AssetReferenceShardData, AssetReference, ShardData)
MOORFIELD_DATA_REFERENCE(AssetReferenceCardCrateItemData, AssetReference, CardCrateItemData)
MOORFIELD_DATA_REFERENCE(AssetReferencePlotPointDataList, AssetReference, PlotPointAssetReferenceDataList)
MOORFIELD_DATA_REFERENCE(AssetReferenceGoalTargetData, AssetReference, GoalTargetData)
MOORFIELD_DATA_REFERENCE(AssetReferenceActiveBusinessData, AssetReference, ActiveBusinessData)
MOORFIELD_DATA_REFERENCE(AssetReferenceTradeData, AssetReference, TradeData)
MOORFIELD_DATA_REFERENCE(AssetReferenceFinaleBossData, AssetReference, FinaleBossData)
MOORFIELD_DATA_REFERENCE(AssetReferenceBossData, AssetReference, BossData)
MOORFIELD_DATA_REFERENCE(AssetReferenceEconomy, AssetReference, Economy)
MOORFIELD_DATA_REFERENCE(AssetReferenceCrateItemDataBase, AssetReference, CrateItemDataBase)
MOORFIELD_DATA_REFERENCE(AssetReferenceCurrencyLootType, AssetReference, CurrencyLootType)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventMilestoneList, AssetReference, EventMilestoneList)
MOORFIELD_DATA_REFERENCE(AssetReferenceRewardsTiersData, AssetReference, RewardsTiersData)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventSkin, AssetReference, EventSkin)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventBalanceData, AssetReference, EventBalanceData)
MOORFIELD_DATA_REFERENCE(AssetReferenceEventCommonLocalizationSettings, AssetReference,
                         EventCommonLocalizationSettings)
#undef MOORFIELD_DATA_REFERENCE

}  // namespace Moorfield::Services::AssetManagement

// The family by its plain names.
using Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData;
using Moorfield::Services::AssetManagement::AssetReferenceActiveBusinessData;
using Moorfield::Services::AssetManagement::AssetReferenceArtConfigurationData;
using Moorfield::Services::AssetManagement::AssetReferenceBossData;
using Moorfield::Services::AssetManagement::AssetReferenceBusinessData;
using Moorfield::Services::AssetManagement::AssetReferenceCardCrateItemData;
using Moorfield::Services::AssetManagement::AssetReferenceCharacterData;
using Moorfield::Services::AssetManagement::AssetReferenceCoreBlueprintFactories;
using Moorfield::Services::AssetManagement::AssetReferenceCostumeBonusData;
using Moorfield::Services::AssetManagement::AssetReferenceCostumeData;
using Moorfield::Services::AssetManagement::AssetReferenceCrateBlueprintFactory;
using Moorfield::Services::AssetManagement::AssetReferenceCrateData;
using Moorfield::Services::AssetManagement::AssetReferenceCrateItemDataBase;
using Moorfield::Services::AssetManagement::AssetReferenceCrateItemFallbackGenerator;
using Moorfield::Services::AssetManagement::AssetReferenceCrateStackBlueprintFactory;
using Moorfield::Services::AssetManagement::AssetReferenceCurrencyLootType;
using Moorfield::Services::AssetManagement::AssetReferenceDynamicTradeData;
using Moorfield::Services::AssetManagement::AssetReferenceEconomy;
using Moorfield::Services::AssetManagement::AssetReferenceEventBalanceData;
using Moorfield::Services::AssetManagement::AssetReferenceEventCommonLocalizationSettings;
using Moorfield::Services::AssetManagement::AssetReferenceEventMilestoneList;
using Moorfield::Services::AssetManagement::AssetReferenceEventSkin;
using Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData;
using Moorfield::Services::AssetManagement::AssetReferenceFirstTimeBuyerPackData;
using Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData;
using Moorfield::Services::AssetManagement::AssetReferenceLiquorCardData;
using Moorfield::Services::AssetManagement::AssetReferenceMapPanelBlueprintList;
using Moorfield::Services::AssetManagement::AssetReferencePlotPointDataList;
using Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData;
using Moorfield::Services::AssetManagement::AssetReferencePlotPointTemplate;
using Moorfield::Services::AssetManagement::AssetReferencePromoData;
using Moorfield::Services::AssetManagement::AssetReferenceRepeaterData;
using Moorfield::Services::AssetManagement::AssetReferenceRewardsTiersData;
using Moorfield::Services::AssetManagement::AssetReferenceSeasonData;
using Moorfield::Services::AssetManagement::AssetReferenceShardData;
using Moorfield::Services::AssetManagement::AssetReferenceStorePurchaseData;
using Moorfield::Services::AssetManagement::AssetReferenceSubscriptionData;
using Moorfield::Services::AssetManagement::AssetReferenceTimeSkipCardData;
using Moorfield::Services::AssetManagement::AssetReferenceTradeData;
using Moorfield::Services::AssetManagement::AssetReferenceZoltCoinsCardData;
using Moorfield::Services::AssetManagement::ResourcesReferenceCharacter;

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
    d.readFrom = [links, member](Engine::Record& r, Engine::JsonReader& in, bool merge) {
        return Engine::Detail::ReadFromText<Codec>((*(static_cast<T&>(r).*links)).*member, in, merge);
    };
    return d;
}
