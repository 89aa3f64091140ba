#include "data/records/AdBonusData.h"

#include "data/records/AdMediationConfigurationData.h"

void RegisterAdDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<AdBonusData, Engine::Asset>("AdBonusData", {});
        RegisterAdMediationConfigurationTypes();
        return true;
    }();
    (void)once;
}
