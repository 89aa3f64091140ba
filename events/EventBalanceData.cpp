/*
 * Registers the event balance record and its two fields, after the built-in asset types, inside a
 * static initialiser that runs on the first call only.
 */
#include "events/EventBalanceData.h"

void RegisterEventBalanceDataType() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<EventBalanceData, Engine::Asset>(
            "EventBalanceData",
            {Fields::Field("_upsellDialogSeasonActivate", &EventBalanceData::_upsellDialogSeasonActivate),
             Fields::Field("_timerTrunkIntervalSeconds", &EventBalanceData::_timerTrunkIntervalSeconds)});
        return true;
    }();
    (void)once;
}
