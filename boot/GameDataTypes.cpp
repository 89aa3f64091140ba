#include "boot/GameDataTypes.h"

#include "ads/records/AdBonusData.h"
#include "characters/records/CharacterData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/Economy.h"
#include "events/records/EventData.h"
#include "goals/records/SeasonData.h"
#include "platform/records/DeeplinkConfigurationData.h"
#include "rewards/records/LootConfigurationSettings.h"
#include "story/records/PlotPointData.h"

void RegisterGameDataTypes() {
    static const bool once = [] {
        CoreConfigurationData::RegisterTypes();
        RegisterEconomyAssetTypes();
        RegisterSeasonDataTypes();
        RegisterAdDataTypes();
        RegisterLootConfigurationTypes();
        Features::Deeplink::RegisterDeeplinkTypes();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterCharacterRecordTypes();
        RegisterPlotPointRecordTypes();
        RegisterEventBalanceDataType();
        RegisterEventDataTypes();
        return true;
    }();
    (void)once;
}
