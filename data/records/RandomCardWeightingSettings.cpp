/*
 * Describes the weighting setting's stored fields and registers them once, with the cost record
 * types registered first because the setting is built from other records.
 */
#include "data/records/RandomCardWeightingSettings.h"

namespace Services::RemoteConfig {

MOORFIELD_RECORD_DESCRIBE(RandomCardWeightingSettings, MOORFIELD_RANDOM_CARD_WEIGHTING_SETTINGS)

void RegisterRandomCardWeightingSettingsType() {
    static const bool once = [] {
        RegisterCostRecordTypes();
        Engine::Fields::Register<RandomCardWeightingSettings>(
            "RandomCardWeightingSettings", RandomCardWeightingSettings::SerialisedFields());
        return true;
    }();
    (void)once;
}

}  // namespace Services::RemoteConfig
