/*
 * Calls the registration function of each data area in one fixed sequence on the first call, and
 * does nothing on later calls.
 */
#include "data/DataTypes.h"

#include "ads/AdBonusData.h"
#include "characters/CharacterData.h"
#include "data/ConfigurationReferences.h"
#include "data/CoreConfigurationData.h"
#include "data/DataLists.h"
#include "economy/BusinessData.h"
#include "economy/Economy.h"
#include "events/EventData.h"
#include "goals/SeasonData.h"
#include "platform/DeeplinkConfigurationData.h"
#include "rewards/LootConfigurationSettings.h"

void RegisterGameDataTypes() {
    // The flag is set only when the lambda returns, so a throw in the fifth step means the next
    // call starts again at the first; each step must tolerate being repeated.
    static const bool once = [] {
        CoreConfigurationData::RegisterTypes();
        RegisterEconomyAssetTypes();
        RegisterSeasonDataTypes();
        RegisterAdDataTypes();
        RegisterLootConfigurationTypes();
        Features::Deeplink::RegisterDeeplinkTypes();
        RegisterDataListTypes();
        RegisterEventBalanceDataType();
        RegisterEventDataTypes();
        return true;
    }();
    (void)once;
}
