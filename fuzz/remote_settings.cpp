// Remote settings come from the remote configuration service and from the
// device's preferences: whatever text a key holds, reading it as any setting
// class must never crash, hang or leak, and a setting that reads must write
// back to JSON that reads again to the same JSON.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"

namespace {

using namespace Services::RemoteConfig;

template <class T>
void ReadAndRewrite(const std::string& text) {
    auto setting = Settings::SettingFromJson<T>(text);
    if (!setting)
        return;
    const std::string written = setting->SettingsJson();
    auto again = Settings::SettingFromJson<T>(written);
    if (!again || again->SettingsJson() != written)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAndRewrite<Settings>(text);
    ReadAndRewrite<RemoteConfigSettings>(text);
    ReadAndRewrite<PromoSlotSettings>(text);
    ReadAndRewrite<AccountDeletionSettings>(text);
    ReadAndRewrite<AssetBundleCompatibilitySettings>(text);
    ReadAndRewrite<ATTSettings>(text);
    ReadAndRewrite<BugSnagSettings>(text);
    ReadAndRewrite<FcmTokenCaptureSettings>(text);
    ReadAndRewrite<FirstTimeBuyerPackSettings>(text);
    ReadAndRewrite<ZoltcoinStoreCardSettings>(text);
    ReadAndRewrite<FloatingAdSettings>(text);
    ReadAndRewrite<GameReloadSettings>(text);
    ReadAndRewrite<InterstitialAdSettings>(text);
    ReadAndRewrite<SingularCustomEventsSettings>(text);
    ReadAndRewrite<StoreURLSettings>(text);
    if (auto uids = Settings::SettingFromJson<FcmTokenCaptureSettings>(text))
        (void)uids->IsUidWhitelisted(" 42 ");
    if (auto levels = Settings::SettingFromJson<SingularCustomEventsSettings>(text))
        (void)levels->ShouldSeasonTriggerLevelCompleteEvent(INT32_MAX);
    return 0;
}
