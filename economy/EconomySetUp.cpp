/*
 * Runs the economy's registrations once, record types before the content steps that load lists of
 * them.
 */
#include "economy/EconomySetUp.h"

#include "economy/EconomyContent.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/Economy.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Wiring.h"

void SetUpEconomy() {
    static const bool once = [] {
        // Lives until the lambda returns, so it spans all four registrations.
        Engine::Wiring::Installer installing("economy");
        RegisterEconomyAssetTypes();
        RegisterCharacterRecordTypes();
        RegisterEventBalanceDataType();
        RegisterEconomyContentSteps();
        return true;
    }();
    (void)once;
}
