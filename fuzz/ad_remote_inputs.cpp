// What the ads read from outside: the "AdMediation" setting (its device rules
// checked against the device's description), the memory watcher's setting and
// its memory sample's key map, the interstitial reply values and the OS
// version texts. Whatever the text, nothing crashes, hangs or leaks, a device
// check answers, and a sample's risk level is one of the levels.
//
// Input: the setting's JSON, NUL, the device's OS description, NUL, the
// memory-watcher setting's JSON, NUL, "key=value" lines of a memory sample.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "ads/AdRemoteSettings.h"
#include "ads/InterstitialAdsController.h"
#include "ads/records/DeviceVersion.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "platform/records/MemoryInfo.h"

namespace {

using namespace Services::Advertisement;
using namespace Services::MemoryWatcher;

void CheckDevice(const AdMediationRemoteSettings& settings, const std::string& os) {
    const AdMediationDeviceSettings* device = settings.ActiveDeviceSettings();
    const auto level = static_cast<int32_t>(settings.DisableAdsAtRiskLevel());
    if (level < 0 || level > 4)
        std::abort();
    bool third = false;
    const std::optional<DeviceVersion> version = DeviceVersion::FromOperatingSystem(os, third);
    if (version && !third)
        std::abort();
    if (device == nullptr)
        return;
    for (const std::string* text : {&device->MinDeviceVersion, &device->ExpectedDeviceVersion})
        if (const auto limit = DeviceVersion::Parse(*text); limit && version)
            (void)(*version < *limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::vector<std::string> parts = FuzzInput::Parts(data, size, 0, 4);
    if (auto settings =
            Services::RemoteConfig::Settings::SettingFromJson<AdMediationRemoteSettings>(parts[0]))
        CheckDevice(*settings, parts[1]);

    const Engine::Json json = Engine::Json::parse(parts[2], nullptr, false);
    const std::optional<MemoryWatcherSettings> watcher = MemoryWatcherSettings::FromJson(json);
    if (watcher && watcher->MemoryCheckIntervalMillis < 1000)
        std::abort();

    std::map<std::string, std::string> values;
    std::istringstream lines(parts[3]);
    std::string line;
    while (std::getline(lines, line) && values.size() < 64) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    if (const std::optional<MemoryInfo> sample = MemoryInfo::FromMap(values)) {
        const auto level = static_cast<int32_t>(RiskOf(*sample, watcher.value_or(MemoryWatcherSettings())));
        if (level < 1 || level > 4)
            std::abort();
        (void)sample->ToString();
    }

    // The reply values of "showInterstitialAdsMain" / "showInterstitialAdsEvent"
    // (the gate mirrors them in the preferences, which need a running runtime).
    static Engine::Testing::FrameDriver driver([] {
        Engine::Testing::FrameDriverOptions options;
        options.dataFolder = FuzzScratch::Folder() + "/ad-gate-data";
        return options;
    }());
    Features::InterstitialAds::InterstitialAdsController::ResetForTests();
    auto& gate = Features::InterstitialAds::InterstitialAdsController::Get();
    gate.UpdateInterstitialAdsDataMain(json);
    if (gate._isInterstitialAdsFeatureEnableMain != (json.is_boolean() && json.get<bool>()))
        std::abort();
    return 0;
}
