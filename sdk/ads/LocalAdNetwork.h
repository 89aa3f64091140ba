#pragma once
// LocalAdNetwork: the ad network played on this machine. Every load fills
// after a short delay and every video plays its countdown, rewards and closes,
// unless a test or the developer's console scripts the next outcomes:
//
// - the next loads: fill, no fill (code 204) or a load error with a code;
// - the next shows: a failed show with a code, a video the player closes
//   before the reward, or a video watched to its reward.
//
// Scripted outcomes are used in order, one per load or show; with none left the
// defaults apply. The consent prompt is shown only in the GDPR region (set by
// SetGeography; the default is outside it); the consent answer and the
// tracking answer are kept in the device preferences, so each prompt asks
// once per install.
//
// Threading: main thread only; callbacks arrive on the frame loop.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdScreens.h"

namespace Sdk::Ads {

class LocalAdNetwork final : public AdNetwork {
public:
    enum class LoadOutcome { Fill, NoFill, LoadError };
    enum class ShowOutcome { Reward, CloseEarly, ShowFail };
    struct ScriptedLoad {
        LoadOutcome outcome = LoadOutcome::Fill;
        int32_t code = 0;
    };
    struct ScriptedShow {
        ShowOutcome outcome = ShowOutcome::Reward;
        int32_t code = 0;
    };

    static constexpr const char* kNetworkName = "MoorfieldLocal";
    static constexpr const char* kConsentPreference = "adNetworkConsentAnswer";
    static constexpr const char* kTrackingPreference = "adNetworkTrackingStatus";

    LocalAdNetwork();
    ~LocalAdNetwork() override;

    // Not held: null plays the viewer without screens.
    void SetScreens(AdScreens* screens) { screens_ = screens; }
    void SetGeography(ConsentFlowUserGeography geography) { geography_ = geography; }
    void ScriptLoad(ScriptedLoad load) { loads_.push_back(load); }
    void ScriptShow(ScriptedShow show) { shows_.push_back(show); }
    void ClearScript();
    // Seconds a load takes, and a video's countdown (unscaled time).
    double loadSeconds = 1;
    double rewardedSeconds = 5;
    double interstitialSeconds = 3;
    // The answer the system's tracking prompt gives without screens.
    TrackingAuthorizationStatus headlessTrackingAnswer = TrackingAuthorizationStatus::Authorized;

    // What a test or the console reads.
    const std::string& sdkKey() const { return sdkKey_; }
    const std::string& userId() const { return userId_; }
    bool verboseLogging() const { return verbose_; }
    int loadsAsked() const { return loadsAsked_; }
    int showsAsked() const { return showsAsked_; }
    bool videoShowing() const { return videoShowing_; }
    size_t scriptedLoadsLeft() const { return loads_.size(); }
    size_t scriptedShowsLeft() const { return shows_.size(); }

    // AdNetwork
    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    SdkConfiguration GetSdkConfiguration() const override;
    bool HasUserConsent() const override;
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetVerboseLogging(bool on) override { verbose_ = on; }
    void ShowMediationDebugger() override;
    void LoadRewardedAd(const std::string& adUnit) override;
    bool IsRewardedAdReady(const std::string& adUnit) const override;
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                        const std::string& customData) override;
    void LoadInterstitial(const std::string& adUnit) override;
    bool IsInterstitialReady(const std::string& adUnit) const override;
    void ShowInterstitial(const std::string& adUnit, const std::string& placement,
                          const std::string& customData) override;
    void ShowCmpForExistingUser(std::function<void(std::optional<ConsentFlowError>)> done) override;
    TrackingAuthorizationStatus GetTrackingAuthorizationStatus() const override;
    void RequestTrackingAuthorization() override;

private:
    enum class Format { Rewarded, Interstitial };
    struct Unit {
        bool loading = false;
        bool ready = false;
        int creative = 0;
    };
    void Load(Format format, const std::string& adUnit);
    void Show(Format format, const std::string& adUnit, const std::string& placement);
    void Play(Format format, const std::string& adUnit, AdInfo info, ShowOutcome outcome);
    AdInfo InfoFor(Format format, const std::string& adUnit, const std::string& placement,
                   int creative) const;
    // Runs `then` after `seconds` of unscaled time (the next frame for 0).
    void After(double seconds, std::function<void()> then);
    Engine::Async<void> Wait(double seconds, std::function<void()> then, Engine::CancellationToken token);
    std::unordered_map<std::string, Unit>& Units(Format format) {
        return format == Format::Rewarded ? rewarded_ : interstitial_;
    }
    const std::unordered_map<std::string, Unit>& Units(Format format) const {
        return format == Format::Rewarded ? rewarded_ : interstitial_;
    }

    AdScreens* screens_ = nullptr;
    ConsentFlowUserGeography geography_ = ConsentFlowUserGeography::Other;
    std::string sdkKey_, userId_;
    bool initialized_ = false, initializing_ = false, doNotSell_ = false, verbose_ = false;
    bool videoShowing_ = false, trackingAsking_ = false;
    int loadsAsked_ = 0, showsAsked_ = 0, creatives_ = 0;
    std::deque<ScriptedLoad> loads_;
    std::deque<ScriptedShow> shows_;
    std::unordered_map<std::string, Unit> rewarded_, interstitial_;
    std::unique_ptr<Engine::CancellationTokenSource> life_;
};

}  // namespace Sdk::Ads
