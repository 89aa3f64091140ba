/*
 * Runs the four registrations of the configuration records, once per process.
 */
#include "data/DataSetUp.h"

#include "data/records/AdBonusData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/MapPanelData.h"
#include "engine/Wiring.h"

void SetUpData() {
    // If a registration throws, the static stays uninitialised and the next call repeats the list
    // from the top.
    static const bool once = [] {
        Engine::Wiring::Installer installing("data");
        CoreConfigurationData::RegisterTypes();
        RegisterAdDataTypes();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterMapPanelTypes();
        return true;
    }();
    (void)once;
}
