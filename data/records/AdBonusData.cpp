#include "data/records/AdBonusData.h"

void RegisterAdDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<AdBonusData, Engine::Asset>("AdBonusData", {});
        Engine::Fields::Register<AdMediationConfigurationData, Engine::Asset>("AdMediationConfigurationData",
                                                                              {});
        return true;
    }();
    (void)once;
}
