/*
 * Fills the ad settings from remote JSON by field name and turns a key into a typed setting
 * object. FindRemoteSetting gets the key's JSON from the configuration service and passes its text
 * to SettingFromJson; a missing service, a missing key and an exception all end in a null pointer.
 */
#include "ads/AdRemoteSettings.h"

#include "core/Debug.h"
#include "data/ports/RemoteConfigService.h"

namespace Services::Advertisement {

void AdMediationDeviceSettings::MapFields(RemoteConfig::SettingFields& fields) {
    fields("MinDeviceMemory", "", MinDeviceMemory);
    fields("MinDeviceVersion", "", MinDeviceVersion);
    fields("ExpectedDeviceMemory", "", ExpectedDeviceMemory);
    fields("ExpectedDeviceVersion", "", ExpectedDeviceVersion);
    fields("DisabledDevices", "", DisabledDevices);
}

MemoryRiskLevel AdMediationRemoteSettings::DisableAdsAtRiskLevel() const {
    // The bounds are inclusive and rely on NotInitialized and HighRisk being the lowest and
    // highest levels; a level added outside them would read as MediumRisk here.
    if (_disableAdsAtRiskLevel < static_cast<int32_t>(MemoryRiskLevel::NotInitialized) ||
        _disableAdsAtRiskLevel > static_cast<int32_t>(MemoryRiskLevel::HighRisk))
        return MemoryRiskLevel::MediumRisk;
    return static_cast<MemoryRiskLevel>(_disableAdsAtRiskLevel);
}

void AdMediationRemoteSettings::MapFields(RemoteConfig::SettingFields& fields) {
    // This override hides the base mapping, so without the call the inherited fields would not be
    // read.
    Settings::MapFields(fields);
    fields("DisableAdsAtRiskLevel", "", _disableAdsAtRiskLevel);
    fields("Android", "", Android);
    fields("Ios", "", Ios);
}

template <class T>
std::shared_ptr<T> FindRemoteSetting(const std::string& key) {
    const RemoteConfig::RemoteConfigService* remote = RemoteConfig::RemoteConfigService::instance;
    if (remote == nullptr)
        return nullptr;
    // The try spans both the lookup and the parsing, so a failure in either is logged under its
    // key.
    try {
        const std::optional<Engine::Json> json = remote->FindSettings(key);
        if (!json)
            return nullptr;
        return RemoteConfig::Settings::SettingFromJson<T>(json->dump());
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError("[AdMediation] the remote setting \"" + key +
                                         "\" could not be read: " + e.what());
        return nullptr;
    }
}

// The template's body is visible only here, so a new setting type needs its own instantiation or
// its callers fail to link.
template std::shared_ptr<AdMediationRemoteSettings> FindRemoteSetting(const std::string&);
template std::shared_ptr<ATTSettings> FindRemoteSetting(const std::string&);
template std::shared_ptr<Features::InterstitialAds::InterstitialAdSettings> FindRemoteSetting(
    const std::string&);

}  // namespace Services::Advertisement
