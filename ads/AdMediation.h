#pragma once
// AdMediation: the game's one door to video advertising. It starts the ad
// network through a provider (ads/IAdProvider.h), keeps a rewarded video
// loaded, shows one when a feature asks, decides whether the player is
// rewarded (also after a listed error while online), and reports the outcome
// to the asking feature (IAdMediationDelegate), to listeners (the events) and
// to analytics. It also loads and shows interstitials behind the interstitial
// gate (InterstitialAdsController).
//
// Gates: a blocked device (the "AdMediation" setting's device rules) never
// starts; a device at memory risk gets its rewarded request paid at once,
// without a video; a device below the expected memory loads nothing. A
// missing setting, record or field blocks nothing.
//
// The outcome of a video is settled once: the delegate hears at most one
// reward or one failure; isAdPlaying never stays set after a close, a refused
// busy dialog or any outcome. A video closed before its reward callback keeps
// its delegate, so a reward that arrives after the close still pays once.
//
// What it reads of the game comes through AdSources (ads/AdSources.h). Its
// developer switches act only outside production builds.
//
// Threading: main thread; the network's callbacks arrive on the frame loop.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ports/AdVideos.h"
#include "ads/records/AdMediationInfo.h"
#include "core/ServiceBase.h"
#include "data/records/AdMediationError.h"
#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/records/MemoryRiskLevel.h"

namespace Sdk::Ads {
struct AdInfo;
}

namespace Services::Advertisement {

class ATTController;
class AdMediationRemoteSettings;
class IAdProvider;

class AdMediation : public ServiceBase, public AdVideos {
public:
    static constexpr const char* _breadCrumbTag = "[AdMediation]";
    static constexpr double _removeActivityIndicatorDelay = 15;
    static constexpr double kForcedTimeoutSeconds = 3;
    static constexpr const char* kTimeoutMessage = "Waiting for video ad to complete timed out.";

    static constexpr const char* INTERSTITIAL_AD_EVENT_SOURCE = "interstitialAd";
    static constexpr const char* INTERSTITIAL_AD_EVENT_DETAIL = "freeGacha";
    static constexpr const char* INTERSTITIAL_AD_EVENT_SUBSOURCE_MAINGAME = "mainGame";
    static constexpr const char* INTERSTITIAL_AD_EVENT_SUBSOURCE_UNKNOWN = "unknown";
    static constexpr const char* INTERSTITIAL_AD_EVENT_SUBSOURCE_EVENT = "event";
    static constexpr const char* INTERSTITIAL_AD_EVENT_START_NAME = "Video Ad Start";
    static constexpr const char* INTERSTITIAL_AD_EVENT_COMPLETE_NAME = "Video Ad Complete";
    static constexpr const char* INTERSTITIAL_AD_EVENT_FAILED_NAME = "Video Ad Failed";

    AdMediation();
    ~AdMediation() override;

    // AdVideos
    bool isInitialized() const override { return ServiceBase::isInitialized(); }
    void Initialize() override;
    bool isAdAvailable() const override;
    bool isAdPlaying() const override { return _isAdPlaying; }
    void SetIsAdPlaying(bool playing) { _isAdPlaying = playing; }
    void ShowRewardedVideoAd(const std::string& adUnitId, const std::string& placementName,
                             std::shared_ptr<IAdMediationDelegate> handler,
                             const std::string& details) override;
    void ShowSimulatedRewardedVideoAd(std::shared_ptr<IAdMediationDelegate> handler) override;
    void ShowInterstitialAds(const std::string& interstitialPlacement) override;
    std::string GetAdPlacementName(const std::string& trigger) const override;
    const SoftCurrencyAdInfo* softCurrencyAdInfo() const override {
        return _softCurrencyAdInfo ? &*_softCurrencyAdInfo : nullptr;
    }
    Engine::Subscribable<bool>& onVideoAvailabilityChanged() override { return _onVideoAvailabilityChanged; }
    Engine::Subscribable<>& onVideoStarted() override { return _onVideoStarted; }
    Engine::Subscribable<>& onAdRewarded() override { return _onAdRewarded; }
    Engine::Subscribable<>& onAdError() override { return _onAdError; }
    Engine::Subscribable<>& onCompleteWatchVideo() override { return _onCompleteWatchVideo; }
    Engine::Subscribable<>& onVideoClosed() override { return _onVideoClosed; }

    // Called by the player service after every content-mode switch.
    void OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent);

    // The gates.
    bool IsBlockedDevice(int64_t totalMemory) const;
    void AllowAdsUpdate();
    bool IsAdsEnabled() const;
    bool ShouldPreloadAds() const;
    void OnRemoteConfigFetched();

    void ResetAdLoadRetryAttempts() { _adLoadRetryAttempt = 0; }
    void ResetInterstitialAdLoadRetryAttempts() { _interstitialAdsRetryAttempt = 0; }

    // The waits after `attempt` failed loads in a row: rewarded min(2^n, max),
    // interstitial 2^min(6, n) seconds.
    static double RewardedRetryDelaySeconds(int32_t attempt, double maximumSeconds);
    static double InterstitialRetryDelaySeconds(int32_t attempt);
    // The analytics source of a delegate's Source.
    static std::string UpdatedSource(const std::string& source);

    // Developer switches: ignored (and read as off) in production builds.
    bool FORCE_NO_ADS_AVAILABLE() const;
    void SetFORCE_NO_ADS_AVAILABLE(bool value);
    static bool FORCE_AD_TIMEOUT();
    static void SetFORCE_AD_TIMEOUT(bool value);
    static void EnableForceDebugErrors(const AdMediationError& error);
    static void DisabledForceDebugErrors();
    static bool FORCE_DEBUG_ERRORS();

    // What tests and the developer console read.
    IAdProvider* provider() const { return _adProvider.get(); }
    ATTController* attController() const { return _attController.get(); }
    bool isBlockedDevice() const { return _isBlockedDevice; }
    bool isStarting() const { return _startUpRunning; }
    bool hasWaitingDelegate() const { return _currentAdDelegate != nullptr; }
    int32_t adLoadRetryAttempt() const { return _adLoadRetryAttempt; }
    int32_t interstitialAdsRetryAttempt() const { return _interstitialAdsRetryAttempt; }
    bool isInterstitialAdLoaded() const { return _isInterstitialAdLoaded; }
    const std::string& lastOutcome() const { return _lastOutcome; }
    std::string Describe() const;

    // The provider's handlers (public for the provider-less tests).
    void HandleRewardedAdLoadedEvent(const std::string& adUnit, const AdMediationInfo& info);
    void HandleRewardedAdStartEvent(const std::string& adUnit, const AdMediationInfo& info);
    void HandleRewardedAdClosed(const std::string& adUnit, const AdMediationInfo& info);
    void HandleRewardedAdRewardedEvent(const std::string& adUnit, const AdMediationInfo& info);
    void HandleRewardedAdLoadFailedEvent(const std::string& adUnit, const AdMediationError& error);
    void HandleRewardedAdFailedToDisplayEvent(const std::string& adUnit, const AdMediationInfo& info,
                                              const AdMediationError& error);
    void HandleInterstitialAdLoadedEvent(const std::string& adUnit, const AdMediationInfo& info);
    void HandleInterstitialAdStartEvent(const std::string& adUnit, const AdMediationInfo& info);
    void HandleInterstitialAdClosed(const std::string& adUnit, const AdMediationInfo& info);
    void HandleInterstitialAdClicked(const std::string& adUnit, const AdMediationInfo& info);
    void HandleInterstitialLoadFailedEvent(const std::string& adUnit, const AdMediationError& error);
    void HandleInterstitialAdFailedToDisplayEvent(const std::string& adUnit, const AdMediationInfo& info,
                                                  const AdMediationError& error);
    void HandleAdRevenuePaidEvent(const std::string& adUnit, const Sdk::Ads::AdInfo& info);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine StartUpRoutine();
    void StartMediationNetwork();
    void OnAdSdkInitialized();
    void SubscribeProviderEvents();
    void LoadRewardedVideoAd();
    void LoadInterstitial();
    void OnAvailabilityChanged(bool available);
    void OnConnectionStatusChanged(bool connected);
    void ShowWithBusyDialog(Engine::Component* dialog);
    void RemoveActivityIndicatorImmediately();
    Engine::Routine RemoveActivityIndicatorRoutine();
    Engine::Routine ForcedTimeoutRoutine();
    Engine::Routine RewardedRetryRoutine(double seconds);
    Engine::Routine InterstitialRetryRoutine(double seconds);
    Engine::Routine ShowInterstitialRoutine(std::string placement);
    void CompleteVideoAd(const AdMediationError& error = {}, const AdMediationInfo& info = {});
    void RebuildSoftCurrencyAdInfo();
    std::string CurrentSource() const;
    std::string RewardedSubSource() const;
    std::string InterstitialSubSource() const;
    void SendAction(const std::string& action, const std::string& source, const std::string& subSource,
                    const std::string& details) const;
    void SendInterstitialEvent(const char* action, const char* failureLabel) const;
    void Breadcrumb(const std::string& label, const AdMediationInfo* info,
                    const AdMediationError* error) const;
    void Note(const std::string& line);

    bool _forceNoAdsAvailable = false;
    std::unique_ptr<ATTController> _attController;
    Engine::Event<bool> _onVideoAvailabilityChanged;
    Engine::Event<> _onVideoStarted, _onAdRewarded, _onAdError, _onCompleteWatchVideo, _onVideoClosed;
    bool _isAdAvailable = false;
    bool _isAdPlaying = false;
    bool _hasRewardedVideoAdOpened = false;
    std::shared_ptr<IAdMediationDelegate> _currentAdDelegate;
    std::string _currentRewardedAdDetails;
    std::string _currentPlacement;
    std::string _currentAdUnitId;
    Engine::Ref<Engine::Component> _activityDialog;
    Engine::RoutineHandle _removeActivityIndicatorRoutine;
    // Each request gets a number: a busy dialog that opens after a later
    // request does not show the earlier one's video.
    uint64_t _request = 0;
    std::unique_ptr<IAdProvider> _adProvider;
    double _maxAdLoadDelayTime = 60;
    int32_t _adLoadRetryAttempt = 0;
    int32_t _interstitialAdsRetryAttempt = 0;
    bool _isInterstitialAdLoaded = false;
    std::string _currentInterstitialPlacement;
    std::shared_ptr<AdMediationRemoteSettings> _remoteSettings;
    bool _isBlockedDevice = false;
    bool _connected = false;
    bool _isLoadedOffline = false;
    bool _startUpRunning = false;
    // The start-up's tracking-permission flow has ended.
    bool _permissionFlowDone = false;
    bool _providerEventsSubscribed = false;
    std::optional<SoftCurrencyAdInfo> _softCurrencyAdInfo;
    std::string _lastOutcome = "none";
    Engine::Subscription _memoryRiskChanged, _connectionStatus, _remoteConfigFetched, _sdkInitialized;
    std::vector<Engine::Subscription> _providerEvents;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Services::Advertisement
