/*
 * Chooses between the weighting settings built into the asset and a remote setting fetched through
 * a callback supplied by the caller. Every path that does not end in an enabled remote setting
 * returns a copy of the built-in one.
 */
#include "data/records/RandomCardWeightingConfigurationData.h"

#include <exception>

#include "core/Debug.h"

MOORFIELD_RECORD_DESCRIBE(RandomCardWeightingConfigurationData,
                          MOORFIELD_RANDOM_CARD_WEIGHTING_CONFIGURATION_DATA)

Services::RemoteConfig::RandomCardWeightingSettings RandomCardWeightingConfigurationData::GetSettings(
    const std::optional<std::string>& key, const RemoteSettings& remote) const {
    using Services::RemoteConfig::RandomCardWeightingSettings;
    // An empty std::function throws when called, so `remote` is tested before use.
    if (!key || key->empty() || !remote)
        return _randomCardWeightingSettings;
    try {
        const std::optional<Engine::Json> json = remote(*key);
        if (!json || !json->is_object())
            return _randomCardWeightingSettings;
        Services::RemoteConfig::RegisterRandomCardWeightingSettingsType();
        RandomCardWeightingSettings setting;
        // Defaults go in before the JSON is laid over them, so the order matters: the other way
        // round they would replace the remote values.
        Engine::Fields::ApplyDefaults(setting, "RandomCardWeightingSettings");
        Engine::Fields::Overwrite(setting, *json);
        // Only the remote copy's flag is checked; the built-in settings are returned whatever
        // their own isEnabled says.
        if (setting.isEnabled)
            return setting;
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogException(e);
    }
    return _randomCardWeightingSettings;
}

void RegisterRandomCardWeightingConfigurationType() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Services::RemoteConfig::RegisterRandomCardWeightingSettingsType();
        Engine::Fields::Register<RandomCardWeightingConfigurationData, Engine::Asset>(
            "RandomCardWeightingConfigurationData", RandomCardWeightingConfigurationData::SerialisedFields());
        return true;
    }();
    (void)once;
}
