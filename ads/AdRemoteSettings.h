#pragma once
// The remote settings the ads read: "AdMediation" (the device gate and the
// memory risk level that stops ads), here; "ATT" (when the tracking prompt may
// be shown, and its soft prompt) and "InterstitialAdSettings_Main" /
// "InterstitialAdSettings_Event" (the interstitial gate's remote half) are the
// remote configuration's records (analytics/remoteconfig/RemoteSettings.h).
//
// Each is read from its key's JSON by field name (analytics/remoteconfig):
// absent members keep the defaults; a member of the wrong kind refuses the
// whole setting (logged), which then counts as absent.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "platform/records/MemoryRiskLevel.h"

namespace Services::Advertisement {

using Services::MemoryWatcher::MemoryRiskLevel;

struct AdMediationDeviceSettings {
    int32_t MinDeviceMemory = 0;
    std::string MinDeviceVersion;
    int32_t ExpectedDeviceMemory = 0;
    std::string ExpectedDeviceVersion;
    std::vector<std::string> DisabledDevices;
    void MapFields(RemoteConfig::SettingFields& fields);
};

class AdMediationRemoteSettings : public RemoteConfig::Settings {
public:
    static constexpr const char* AD_MEDIATION_PARAM_KEY = "AdMediation";

    std::optional<AdMediationDeviceSettings> Android;
    std::optional<AdMediationDeviceSettings> Ios;

    // An integer outside the levels keeps the default, MediumRisk.
    MemoryRiskLevel DisableAdsAtRiskLevel() const;
    // The running platform's (the game runs as its Android build); null when absent.
    const AdMediationDeviceSettings* ActiveDeviceSettings() const { return Android ? &*Android : nullptr; }
    void MapFields(RemoteConfig::SettingFields& fields) override;

    int32_t _disableAdsAtRiskLevel = static_cast<int32_t>(MemoryRiskLevel::MediumRisk);
};

}  // namespace Services::Advertisement

namespace Services::Advertisement {

// "ATT" and the interstitial settings are the remote configuration's own records.
using ATTSettings = RemoteConfig::ATTSettings;
using TriggerEvents = RemoteConfig::TriggerEvents;
inline constexpr const char* ATT_PARAM_KEY = "ATT";

}  // namespace Services::Advertisement

namespace Features::InterstitialAds {

using InterstitialAdSettings = Services::RemoteConfig::InterstitialAdSettings;
inline constexpr const char* kMainInterstitialSettingsKey = "InterstitialAdSettings_Main";
inline constexpr const char* kEventInterstitialSettingsKey = "InterstitialAdSettings_Event";

}  // namespace Features::InterstitialAds

namespace Services::Advertisement {

// The setting of `key` read from the remote configuration service's JSON;
// none when the service, the key or a readable value is missing (a lookup
// that throws is logged and counts as missing).
template <class T>
std::shared_ptr<T> FindRemoteSetting(const std::string& key);

}  // namespace Services::Advertisement
