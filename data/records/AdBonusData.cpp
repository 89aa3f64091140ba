/*
 * Registers the ad bonus asset and then the ad mediation types, once per process.
 */
#include "data/records/AdBonusData.h"

#include "data/records/AdMediationConfigurationData.h"
#include "data/records/CoreFieldCodecs.h"

void RegisterAdDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        using Engine::Fields;
        // contentMode is not listed, so it is not serialised and stays None until code sets it.
        Fields::Register<AdBonusData, Engine::Asset>(
            "AdBonusData", {Fields::Field("_adBonus", &AdBonusData::_adBonus),
                            Fields::Field("_adBonusModifier", &AdBonusData::_adBonusModifier),
                            Fields::Field("_adBonusDisplay", &AdBonusData::_adBonusDisplay)});
        RegisterAdMediationConfigurationTypes();
        return true;
    }();
    (void)once;
}
