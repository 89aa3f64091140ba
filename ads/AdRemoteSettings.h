#pragma once
// The remote settings the ads read: "AdMediation" (the device gate and the
// memory risk level that stops ads), "ATT" (when the tracking prompt may be
// shown, and its soft prompt) and "InterstitialAdSettings_Main" /
// "InterstitialAdSettings_Event" (the interstitial gate's remote half).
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

struct TriggerEvents {
    bool loading = false, preAd = false, postAd = false, postGDPR = false, onAdInitialized = false;
    void MapFields(RemoteConfig::SettingFields& fields);
};

}  // namespace Services::Advertisement

namespace Features::Advertisement {

struct ATTSoftPromptSettings {
    std::string _titleText, _messageText, _buttonText, _imageUrl;
    const std::string& TitleText() const { return _titleText; }
    const std::string& MessageText() const { return _messageText; }
    const std::string& ButtonText() const { return _buttonText; }
    const std::string& ImageUrl() const { return _imageUrl; }
    void MapFields(Services::RemoteConfig::SettingFields& fields);
};

}  // namespace Features::Advertisement

namespace Services::Advertisement {

class ATTSettings : public RemoteConfig::Settings {
public:
    static constexpr const char* ATT_PARAM_KEY = "ATT";
    TriggerEvents ShowPromptAtFirstInstanceOf;
    bool SoftPromptEnabled = false;
    Features::Advertisement::ATTSoftPromptSettings SoftPromptSettings;
    void MapFields(RemoteConfig::SettingFields& fields) override;
};

}  // namespace Services::Advertisement

namespace Features::InterstitialAds {

class InterstitialAdSettings : public Services::RemoteConfig::Settings {
public:
    static constexpr const char* MAIN_KEY = "InterstitialAdSettings_Main";
    static constexpr const char* EVENT_KEY = "InterstitialAdSettings_Event";
    bool OverrideOskel = false;
    bool DisplayAfterTimerTrunk = false;
    int32_t MinimumSeason = 0;
    int32_t LastPurchasedDay = 0;
    float AdLoadTimeout = 0;
    void MapFields(Services::RemoteConfig::SettingFields& fields) override;
};

}  // namespace Features::InterstitialAds

namespace Services::Advertisement {

// The setting of `key` read from the remote configuration service's JSON;
// none when the service, the key or a readable value is missing (a lookup
// that throws is logged and counts as missing).
template <class T>
std::shared_ptr<T> FindRemoteSetting(const std::string& key);

}  // namespace Services::Advertisement
