/*
 * Runs the modules' registrations one after another, once per process: first the data types and
 * kinds, then the steps the data load runs on the economy, season and event lists. A new data
 * type's registration belongs in this list, before those steps.
 */
#include "boot/GameDataTypes.h"

#include "data/records/AdBonusData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/MapPanelData.h"
#include "economy/EconomyContent.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/Economy.h"
#include "economy/records/EventBalanceData.h"
#include "events/EventContent.h"
#include "events/records/EventData.h"
#include "goals/SeasonContent.h"
#include "goals/records/SeasonData.h"
#include "platform/DeeplinkData.h"
#include "rewards/LootData.h"
#include "rewards/crates/CrateRowItems.h"
#include "rewards/records/CrateAssets.h"
#include "story/records/PlotPointData.h"
#include "story/rewards/PlotPointInfo.h"
#include "story/rewards/PlotPointRewards.h"
#include "story/steps/SceneSteps.h"
#include "story/steps/StepFamilies.h"
#include "story/steps/TutorialSteps.h"

void RegisterGameDataTypes() {
    // The initialiser of a function-local static runs on the first call only, which makes later
    // calls free. Should a registration throw, the static stays uninitialised and the next call
    // runs the whole list again from the top, including the entries that had succeeded.
    static const bool once = [] {
        CoreConfigurationData::RegisterTypes();
        RegisterEconomyAssetTypes();
        RegisterSeasonDataTypes();
        RegisterAdDataTypes();
        RegisterLootDataKinds();
        Features::Deeplink::RegisterDeeplinkDataKinds();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterCharacterRecordTypes();
        RegisterPlotPointRecordTypes();
        Moorfield::Hollowmere::Features::PlotPoints::Actions::RegisterSceneStepTypes();
        RegisterPlotPointRewardTypes();
        RegisterPlotPointInfoTypes();
        Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::RegisterTutorialStepTypes();
        Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::RegisterStepFamilies();
        RegisterCrateAssetTypes();
        CrateRowItems::Install();
        RegisterMapPanelTypes();
        RegisterEventBalanceDataType();
        RegisterEventDataTypes();
        // The data load's steps for the economy's, seasons' and event's lists.
        RegisterEconomyContentSteps();
        RegisterSeasonContentSteps();
        RegisterEventContentSteps();
        // The value carries no result; it only gives the static something to hold.
        return true;
    }();
    (void)once;
}
