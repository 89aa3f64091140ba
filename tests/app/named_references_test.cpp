// The design data's typed references to records of the modules above it know
// each record by a name only; that name must be the one the record's module
// registers it under, or every reference of that kind loads nothing.

#include <gtest/gtest.h>

#include <string>

#include "boot/ModuleSetUps.h"
#include "characters/records/CrateCardFactories.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/MapPanelData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/DynamicTradeData.h"
#include "economy/records/Economy.h"
#include "economy/records/EventBalanceData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/TradeData.h"
#include "events/records/EventData.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"
#include "rewards/records/CrateAssets.h"
#include "story/records/PlotPointData.h"
#include "story/stage/PlotPointTemplate.h"

namespace named_references_test {

namespace {

using namespace Moorfield::Services::AssetManagement;

// The name held on the reference's side: a static member of a trait chosen by the record type, so
// it answers without the record's module being set up.
template <class Reference>
std::string NameTheReferenceKnows() {
    return ReferencedTypeName<typename Reference::Referenced>::value;
}
// The name on the module's side, looked up at run time by the record's type. It depends on
// registration, so the test sets the modules up before it asks.
template <class Reference>
std::string NameTheModuleRegisters() {
    return Engine::Fields::NameOf<typename Reference::Referenced>();
}

// A macro and not a function, so that #Reference puts the reference's own name into the message
// and a failure is reported at the line of its check.
#define EXPECT_NAMED_AS_REGISTERED(Reference)                                          \
    EXPECT_EQ(NameTheReferenceKnows<Reference>(), NameTheModuleRegisters<Reference>()) \
        << #Reference " names a record its module does not register under that name"

// The checks are EXPECTs, so one run reports each name that differs and not just the first.
TEST(NamedReferencesTest, EachNamesItsRecordAsTheRecordsModuleRegistersIt) {
    SetUpModules();
    // The trade records are registered by a call of their own, which has to come before the two
    // trade references are checked below.
    RegisterTradeDataTypes();
    // The list is written by hand: a new reference that knows its record by name is covered once
    // it has a line here. A renamed record fails its line until both names agree again.
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceBusinessData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceAbstractCharacterData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceCharacterData);
    EXPECT_NAMED_AS_REGISTERED(ResourcesReferenceCharacter);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceCostumeData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceCostumeBonusData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceRepeaterData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceShardData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceEconomy);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceEventBalanceData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceTradeData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceDynamicTradeData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferencePlotPointSequenceData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferencePlotPointTemplate);
    EXPECT_NAMED_AS_REGISTERED(AssetReferencePlotPointDataList);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceCrateData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceCrateBlueprintFactory);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceCrateStackBlueprintFactory);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceMapPanelBlueprintList);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceSeasonData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceEventSkin);
    EXPECT_NAMED_AS_REGISTERED(AssetReferenceStorePurchaseData);
    EXPECT_NAMED_AS_REGISTERED(AssetReferencePromoData);
}

}  // namespace

}  // namespace named_references_test
