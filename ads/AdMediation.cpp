/*
 * Runs the life of rewarded videos and interstitials between an ad network, reached through
 * IAdProvider, and the game, reached through the optional hooks of AdSources. Start-up checks the
 * device rules, waits for a connection, the social SDK and the permission flow, then starts the
 * network, whose events drive the Handle methods. A rewarded request passes a permission prompt
 * and a busy dialog before the provider shows it, and its outcome is settled in CompleteVideoAd,
 * where the stored delegate is cleared so that one request pays out once. Interstitials take a
 * shorter path: a loaded flag, a timed wait and retries, with no delegate. Routines and callbacks
 * can finish long after they begin, so _alive tells whether the object still exists and _request
 * whether a show is still the latest.
 */
#include "ads/AdMediation.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "ads/ATTController.h"
#include "ads/AdEngagementTrackerService.h"
#include "ads/AdRemoteSettings.h"
#include "ads/AdSources.h"
#include "ads/IAdProvider.h"
#include "ads/InterstitialAdsController.h"
#include "ads/records/DeviceVersion.h"
#include "analytics/ports/Telvar.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "data/records/AdMediationConfigurationData.h"
#include "engine/Device.h"
#include "engine/Time.h"
#include "platform/ports/MemoryWatcher.h"
#include "sdk/ads/AdNetwork.h"

namespace Services::Advertisement {

namespace {

using Features::InterstitialAds::InterstitialAdsController;
using Moorfield::Core::Debug;
using Services::MemoryWatcher::MemoryRiskLevel;
using Utilities::BugSnag::BugSnagHelper;

// The developer switches of the class (never on in production builds).
struct DebugSwitches {
    // Makes ShowWithBusyDialog wait for ForcedTimeoutRoutine instead of asking the provider for a
    // video.
    bool forceAdTimeout = false;
    bool forceDebugErrors = false;
    // Replaces the real result of a reward or display-failure event while forceDebugErrors is on.
    // Turning that switch off leaves the stored error in place, unused.
    AdMediationError debugError;
};

// The timeout and error switches are read and written only through this accessor, whereas
// _forceNoAdsAvailable is a member because changing it must notify listeners.
DebugSwitches& Switches() {
    return Engine::Wired<DebugSwitches>("ads");
}

// These keys are shared by each breadcrumb that carries ad info; Breadcrumb adds the error keys
// beside them.
std::map<std::string, std::string> InfoMetadata(const AdMediationInfo& info) {
    return {{"network", info.network()}, {"placement", info.placement()}, {"creativeId", info.creativeId()}};
}

}  // namespace

AdMediation::AdMediation() = default;

// CompleteVideoAd holds its own strong reference to this flag, so the flag outlives the object and
// still reads false there after a callback has destroyed it.
AdMediation::~AdMediation() {
    *_alive = false;
}

void AdMediation::Awake() {
    // The controller may keep this callback longer than the object lives, so the weak pointer is
    // tested before any member is touched. The value is tested too, because between OnDestroy and
    // the destructor the pointer has not expired but the flag is already false.
    std::weak_ptr<bool> alive = _alive;
    InterstitialAdsController::Get().rewardedVideoAvailable = [this, alive] {
        return !alive.expired() && *alive.lock() && isAdAvailable();
    };
    _adProvider = AdProviderSelector::GetActiveAdProvider();
    const AdSources& sources = AdSources::Get();
    Sdk::Ads::AdNetwork* network = sources.network ? sources.network() : nullptr;
    ATTController::Consent consent;
    // The consent lambdas query the network each time they are called, so a choice the player
    // makes later is seen. They hold a plain pointer, so the network must outlive the ATT
    // controller. Without a network the consent object keeps its defaults.
    if (network != nullptr)
        consent = {[network] {
                       return network->GetSdkConfiguration().consentFlowUserGeography ==
                              Sdk::Ads::ConsentFlowUserGeography::Gdpr;
                   },
                   [network] { return network->HasUserConsent(); }};
    _attController = std::make_unique<ATTController>(std::make_unique<NativeATTProvider>(network), consent);
}

// The flag is lowered first: when a reward or listener callback leads here, CompleteVideoAd sees
// false on return and leaves without using members again.
void AdMediation::OnDestroy() {
    *_alive = false;
    if (ServiceBase::isInitialized()) {
        _memoryRiskChanged.Reset();
        _connectionStatus.Reset();
        _providerEvents.clear();
        if (_adProvider)
            _adProvider->UnRegisterEvents();
    }
    _remoteConfigFetched.Reset();
    _sdkInitialized.Reset();
    InterstitialAdsController::Get().rewardedVideoAvailable = nullptr;
}

// --- developer switches --------------------------------------------------

bool AdMediation::FORCE_NO_ADS_AVAILABLE() const {
    // In production the stored value is ignored as well as refused by the setter, so it cannot
    // hide ads there.
    return !PlatformUtility::isProd && _forceNoAdsAvailable;
}

void AdMediation::SetFORCE_NO_ADS_AVAILABLE(bool value) {
    if (PlatformUtility::isProd || _forceNoAdsAvailable == value)
        return;
    _forceNoAdsAvailable = value;
    // Sent after the flag is stored, so listeners receive the combined answer. Turning the switch
    // off reports true only if a video is really loaded.
    _onVideoAvailabilityChanged.Invoke(isAdAvailable());
}

bool AdMediation::FORCE_AD_TIMEOUT() {
    return !PlatformUtility::isProd && Switches().forceAdTimeout;
}

void AdMediation::SetFORCE_AD_TIMEOUT(bool value) {
    if (!PlatformUtility::isProd)
        Switches().forceAdTimeout = value;
}

void AdMediation::EnableForceDebugErrors(const AdMediationError& error) {
    if (PlatformUtility::isProd)
        return;
    // The error is stored before the switch goes on, so an event that finds the switch on also
    // finds its error.
    Switches().debugError = error;
    Switches().forceDebugErrors = true;
}

void AdMediation::DisabledForceDebugErrors() {
    Switches().forceDebugErrors = false;
}

bool AdMediation::FORCE_DEBUG_ERRORS() {
    return !PlatformUtility::isProd && Switches().forceDebugErrors;
}

// --- start-up --------------------------------------------------------------

void AdMediation::Initialize() {
    // The routine checks the initialised flag only at its start: a second call
    // while it runs starts nothing more.
    if (ServiceBase::isInitialized() || _startUpRunning)
        return;
    const AdSources& sources = AdSources::Get();
    // A missing mayStart hook counts as permission. A refusal leaves _startUpRunning false, so a
    // later call can try again.
    if (sources.mayStart && !sources.mayStart())
        return;
    // Set before the routine starts because the routine clears it on its own exits; setting it
    // afterwards could overwrite that and block later calls.
    _startUpRunning = true;
    StartRoutine(StartUpRoutine());
}

// A chain of waits that ends with the service initialised. It must clear _startUpRunning on each
// way out, or Initialize would refuse to start it again.
Engine::Routine AdMediation::StartUpRoutine() {
    if (ServiceBase::isInitialized()) {
        _startUpRunning = false;
        co_return;
    }
    InitLogBreadCrumb("AdMediation");
    // Lowered before the prompt is requested, since the callback may raise it at once; the wait
    // near the end of the routine depends on it. The prompt runs alongside the connection wait
    // rather than holding it up.
    _permissionFlowDone = false;
    std::weak_ptr<bool> alive = _alive;
    _attController->ShowATTIfValid(ATTController::ATTPlacement::LoadingScreen, [this, alive] {
        if (!alive.expired())
            _permissionFlowDone = true;
    });

    AdSources& sources = AdSources::Get();
    _remoteSettings =
        FindRemoteSetting<AdMediationRemoteSettings>(AdMediationRemoteSettings::AD_MEDIATION_PARAM_KEY);
    // The token check keeps a second start-up from subscribing twice while the first subscription
    // is still waiting for its fetch.
    if (sources.subscribeRemoteConfigFetched && !_remoteConfigFetched)
        _remoteConfigFetched = sources.subscribeRemoteConfigFetched([this] { OnRemoteConfigFetched(); });
    // Must follow the lookup of _remoteSettings, because the device rules come from there. With no
    // settings nothing is blocked at this point, and OnRemoteConfigFetched judges the device again
    // later.
    AllowAdsUpdate();
    if (_isBlockedDevice) {
        Note("this device is blocked: no ads until the next start");
        // Leaves without initialising the service, so ShowRewardedVideoAd returns at once on a
        // blocked device. A later config fetch recomputes the block flag but does not resume this
        // routine.
        _startUpRunning = false;
        co_return;
    }

    if (MemoryWatcher::MemoryWatcher* memory = sources.Memory())
        // Ads re-check the level whenever they load or show: the change itself does nothing.
        _memoryRiskChanged = memory->MemoryRiskLevelChanged().Subscribe([](MemoryRiskLevel) {});
    if (sources.subscribeConnectionStatus)
        _connectionStatus = sources.subscribeConnectionStatus(
            [this](bool connected) { OnConnectionStatusChanged(connected); });

    _connected = sources.Connected();
    if (_connected) {
        // If a lost connection has already loaded the offline settings, they are kept and no fetch
        // is made here.
        if (!_isLoadedOffline)
            InterstitialAdsController::Get().GetSettingsFromFirebase();
    } else {
        if (sources.startConnectionPolling)
            sources.startConnectionPolling();
        // Two things can end this loop: OnConnectionStatusChanged setting _connected, or the
        // direct query. The "or" keeps a true already delivered by the event even if the query
        // still says no.
        while (!_connected) {
            co_yield nullptr;
            _connected = _connected || AdSources::Get().Connected();
        }
    }
    // A missing hook counts as ready; otherwise start-up would wait forever in a setup without a
    // social SDK.
    co_yield Engine::WaitForCondition{[] {
        const AdSources& now = AdSources::Get();
        return !now.isSocialSdkInitialized || now.isSocialSdkInitialized();
    }};
    // The network starts only after the player has finished the permission flow, so its consent
    // state is settled before the first ad request.
    co_yield Engine::WaitForCondition{[this] { return _permissionFlowDone; }};

    StartMediationNetwork();
    // Marks the service ready even if there is no provider or the network has not reported back
    // yet. From here shows are accepted, while loading waits for OnAdSdkInitialized.
    ServiceBase::Initialize();
    _startUpRunning = false;
    RebuildSoftCurrencyAdInfo();
    Note("initialised");
}

void AdMediation::StartMediationNetwork() {
    const AdSources& sources = AdSources::Get();
    const AdMediationConfigurationData* configuration =
        sources.configuration ? sources.configuration() : nullptr;
    if (configuration != nullptr) {
        // A limit that is zero, negative or not finite becomes 60 seconds. Without a configuration
        // the member keeps the value it had.
        const double maximum = configuration->maximumAdLoadDelayTimeSeconds();
        _maxAdLoadDelayTime = std::isfinite(maximum) && maximum > 0 ? maximum : 60;
    }
    if (!_adProvider) {
        Debug::LogError(std::string(_breadCrumbTag) + " there is no ad network: no video will load");
        return;
    }
    // Subscribed before Init, so that a provider which reports readiness from inside Init is still
    // heard.
    _sdkInitialized = _adProvider->onAdSdkInitializedEvent().Subscribe([this] { OnAdSdkInitialized(); });
    const std::string uid = sources.storeUid ? sources.storeUid() : std::string();
    // Without a configuration the key is empty and the store id is passed on as it is, not turned
    // into the configuration's unique user id.
    _adProvider->Init(configuration ? configuration->MaxAppKey() : std::string(),
                      configuration ? configuration->uniqueUserId(uid) : uid);
}

// One-shot: the subscription is dropped first. Event handlers are attached before the first load,
// so the result of that load cannot be missed.
void AdMediation::OnAdSdkInitialized() {
    _sdkInitialized.Reset();
    SubscribeProviderEvents();
    // The device gate covers both formats here. LoadRewardedVideoAd repeats it on its own, but
    // LoadInterstitial does not, so interstitials depend on this check for their first load.
    if (ShouldPreloadAds()) {
        LoadRewardedVideoAd();
        LoadInterstitial();
    }
    ServiceBase::Initialize();
}

void AdMediation::SubscribeProviderEvents() {
    // Attaching twice would run each handler twice per event, for example counting one failed load
    // as two attempts and starting two retries.
    if (_providerEventsSubscribed || !_adProvider)
        return;
    _providerEventsSubscribed = true;
    IAdProvider& p = *_adProvider;
    using Info = const AdMediationInfo&;
    using Error = const AdMediationError&;
    using Unit = const std::string&;
    // The lambdas capture this directly, so the tokens are collected in _providerEvents for
    // OnDestroy to drop.
    _providerEvents.push_back(
        p.onRewardedAdLoadedEvent().Subscribe([this](Unit u, Info i) { HandleRewardedAdLoadedEvent(u, i); }));
    _providerEvents.push_back(
        p.onRewardedAdStartEvent().Subscribe([this](Unit u, Info i) { HandleRewardedAdStartEvent(u, i); }));
    _providerEvents.push_back(
        p.onRewardedAdClosedEvent().Subscribe([this](Unit u, Info i) { HandleRewardedAdClosed(u, i); }));
    _providerEvents.push_back(p.onRewardedAdRewardedEvent().Subscribe(
        [this](Unit u, Info i) { HandleRewardedAdRewardedEvent(u, i); }));
    _providerEvents.push_back(p.onRewardedAdLoadFailedEvent().Subscribe(
        [this](Unit u, Error e) { HandleRewardedAdLoadFailedEvent(u, e); }));
    _providerEvents.push_back(p.OnRewardedAdFailedToDisplayEvent().Subscribe(
        [this](Unit u, Info i, Error e) { HandleRewardedAdFailedToDisplayEvent(u, i, e); }));
    _providerEvents.push_back(p.OnInterstitialLoadedEvent().Subscribe(
        [this](Unit u, Info i) { HandleInterstitialAdLoadedEvent(u, i); }));
    _providerEvents.push_back(p.OnInterstitialDisplayedEvent().Subscribe(
        [this](Unit u, Info i) { HandleInterstitialAdStartEvent(u, i); }));
    _providerEvents.push_back(p.OnInterstitialHiddenEvent().Subscribe(
        [this](Unit u, Info i) { HandleInterstitialAdClosed(u, i); }));
    _providerEvents.push_back(p.OnInterstitialClickedEvent().Subscribe(
        [this](Unit u, Info i) { HandleInterstitialAdClicked(u, i); }));
    _providerEvents.push_back(p.OnInterstitialLoadFailedEvent().Subscribe(
        [this](Unit u, Error e) { HandleInterstitialLoadFailedEvent(u, e); }));
    _providerEvents.push_back(p.OnInterstitialAdFailedToDisplayEvent().Subscribe(
        [this](Unit u, Info i, Error e) { HandleInterstitialAdFailedToDisplayEvent(u, i, e); }));
    _providerEvents.push_back(p.OnAdRevenuePaidEvent().Subscribe(
        [this](Unit u, const Sdk::Ads::AdInfo& info) { HandleAdRevenuePaidEvent(u, info); }));
}

void AdMediation::OnRemoteConfigFetched() {
    // Only the first fetch matters, so the subscription ends here. The settings are then read
    // again before the block flag is recomputed from them.
    _remoteConfigFetched.Reset();
    _remoteSettings =
        FindRemoteSetting<AdMediationRemoteSettings>(AdMediationRemoteSettings::AD_MEDIATION_PARAM_KEY);
    AllowAdsUpdate();
}

void AdMediation::OnConnectionStatusChanged(bool connected) {
    // Compares with the previous state, which is why _connected is assigned last. Only a change
    // from offline to online loads a video; a repeated "connected" does nothing. Before
    // initialisation the assignment alone matters, as it releases the wait in StartUpRoutine.
    if (!_connected && connected && ServiceBase::isInitialized()) {
        LoadRewardedVideoAd();
    } else if (!connected) {
        InterstitialAdsController::Get().LoadFirebaseSettingsWhileOffline();
        _isLoadedOffline = true;
    }
    _connected = connected;
}

// --- gates -----------------------------------------------------------------

bool AdMediation::IsBlockedDevice(int64_t totalMemory) const {
    // No setting, no record for this platform: nothing blocks.
    const AdMediationDeviceSettings* device =
        _remoteSettings ? _remoteSettings->ActiveDeviceSettings() : nullptr;
    if (device == nullptr)
        return false;
    const Engine::DeviceFacts& facts = Engine::Device::facts();
    // A listed model is blocked outright, before memory or system version is considered.
    for (const std::string& model : device->DisabledDevices)
        if (model == facts.deviceModel)
            return true;
    bool hasThirdWord = false;
    const std::optional<DeviceVersion> os =
        DeviceVersion::FromOperatingSystem(facts.operatingSystem, hasThirdWord);
    // When the version cannot be read, memory alone decides, against the stricter expected limit.
    // The report is sent only when the text had no third word.
    if (!os) {
        if (!hasThirdWord)
            BugSnagHelper::Notify(std::runtime_error("Couldn't parse device version"));
        return totalMemory < device->ExpectedDeviceMemory;
    }
    // A version limit that does not read counts as no limit.
    const std::optional<DeviceVersion> minimum = DeviceVersion::Parse(device->MinDeviceVersion);
    const std::optional<DeviceVersion> expected = DeviceVersion::Parse(device->ExpectedDeviceVersion);
    // Below either minimum the device is blocked, whatever its other value. Between the two memory
    // limits the system version decides. With limits of 2000 and 4000, a device with 1500 is
    // blocked, one with 4000 passes, and one with 3000 passes unless its system is older than the
    // expected version.
    if (totalMemory < device->MinDeviceMemory || (minimum && *os < *minimum))
        return true;
    if (totalMemory >= device->ExpectedDeviceMemory)
        return false;
    // With no readable expected version, a device in the middle range is allowed.
    return expected && *os < *expected;
}

void AdMediation::AllowAdsUpdate() {
    const MemoryWatcher::MemoryWatcher* memory = AdSources::Get().Memory();
    // The memory watcher's total is preferred, with the device facts as fallback. ShouldPreloadAds
    // picks its figure the same way, so both compare one number with the limits.
    const int64_t total = memory ? memory->GetTotalMemory() : Engine::Device::facts().systemMemoryMegabytes;
    _isBlockedDevice = IsBlockedDevice(total);
}

// Asked again at each load and show, because memory risk changes while the game runs; the block
// flag, by contrast, changes only in AllowAdsUpdate.
bool AdMediation::IsAdsEnabled() const {
    if (_isBlockedDevice)
        return false;
    const MemoryWatcher::MemoryWatcher* memory = AdSources::Get().Memory();
    if (memory == nullptr)
        return true;
    if (memory->IsLowMemory())
        return false;
    const MemoryRiskLevel limit =
        _remoteSettings ? _remoteSettings->DisableAdsAtRiskLevel() : MemoryRiskLevel::MediumRisk;
    // The comparison is strict: reaching the limit already turns ads off. Without remote settings
    // the limit is MediumRisk, so a current level of MediumRisk disables them. The casts make this
    // depend on the numeric order of the enum.
    return static_cast<int32_t>(memory->CurrentMemoryRisk()) < static_cast<int32_t>(limit);
}

// Stricter than IsAdsEnabled: a device that passed the block rules on its system version, but has
// less than the expected memory, may show ads yet does not load them ahead. Without device
// settings the two gates agree.
bool AdMediation::ShouldPreloadAds() const {
    if (!IsAdsEnabled())
        return false;
    const AdMediationDeviceSettings* device =
        _remoteSettings ? _remoteSettings->ActiveDeviceSettings() : nullptr;
    if (device == nullptr)
        return true;
    const MemoryWatcher::MemoryWatcher* memory = AdSources::Get().Memory();
    const int64_t total = memory ? memory->GetTotalMemory() : Engine::Device::facts().systemMemoryMegabytes;
    return total >= device->ExpectedDeviceMemory;
}

// --- rewarded loading ------------------------------------------------------

double AdMediation::RewardedRetryDelaySeconds(int32_t attempt, double maximumSeconds) {
    const double maximum = std::isfinite(maximumSeconds) && maximumSeconds > 0 ? maximumSeconds : 60;
    // Past 2^30 every wait is the cap anyway.
    const int32_t exponent = attempt < 0 ? 0 : (attempt > 30 ? 30 : attempt);
    return std::min(std::ldexp(1.0, exponent), maximum);
}

double AdMediation::InterstitialRetryDelaySeconds(int32_t attempt) {
    // The exponent stops at 6, so interstitial waits grow 2, 4, 8 and so on up to 64 seconds. This
    // cap is fixed and does not follow the configured rewarded limit.
    const int32_t exponent = attempt < 0 ? 0 : (attempt > 6 ? 6 : attempt);
    return std::ldexp(1.0, exponent);
}

void AdMediation::LoadRewardedVideoAd() {
    if (_adProvider && ShouldPreloadAds())
        _adProvider->LoadRewardedAd();
}

void AdMediation::OnAvailabilityChanged(bool available) {
    _isAdAvailable = available;
    _onVideoAvailabilityChanged.Invoke(available);
}

bool AdMediation::isAdAvailable() const {
    return !FORCE_NO_ADS_AVAILABLE() && _isAdAvailable;
}

void AdMediation::HandleRewardedAdLoadedEvent(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleRewardedAdLoadedEvent", &info, nullptr);
    // A success ends the run of failures, so the next failed load waits 2 seconds again.
    _adLoadRetryAttempt = 0;
    OnAvailabilityChanged(true);
}

void AdMediation::HandleRewardedAdLoadFailedEvent(const std::string& adUnit, const AdMediationError& error) {
    (void)adUnit;
    Breadcrumb(" HandleRewardedAdLoadFailedEvent", nullptr, &error);
    OnAvailabilityChanged(false);
    // Stopping at the maximum avoids signed overflow, which is undefined in C++. The count is
    // raised before the delay is computed, so the first failure waits 2 seconds, not 1.
    if (_adLoadRetryAttempt < INT32_MAX)
        ++_adLoadRetryAttempt;
    const double wait = RewardedRetryDelaySeconds(_adLoadRetryAttempt, _maxAdLoadDelayTime);
    Note("rewarded load failed (" + error.ToString() + "): next load in " + std::to_string(int(wait)) + " s");
    StartRoutine(RewardedRetryRoutine(wait));
}

Engine::Routine AdMediation::RewardedRetryRoutine(double seconds) {
    co_yield Engine::WaitForSecondsRealtime{seconds};
    // Goes through the gated loader, so a retry is skipped if memory risk has risen during the
    // wait. A skipped retry schedules no further one.
    LoadRewardedVideoAd();
}

// --- showing a rewarded video -----------------------------------------------

void AdMediation::ShowRewardedVideoAd(const std::string& adUnitId, const std::string& placementName,
                                      std::shared_ptr<IAdMediationDelegate> handler,
                                      const std::string& details) {
    if (!ServiceBase::isInitialized())
        return;
    // Each request takes a new number, and both callbacks below compare theirs with the latest. If
    // request 5 is still in its permission prompt when request 6 arrives, 5 is dropped without
    // touching the state and its handler is not called.
    const uint64_t request = ++_request;
    std::weak_ptr<bool> alive = _alive;
    _attController->ShowATTIfValid(
        ATTController::ATTPlacement::PreAd,
        [this, alive, request, adUnitId, placementName, handler = std::move(handler), details]() mutable {
            // The show state is written only after this check, so an outdated request cannot
            // replace the delegate of a newer one.
            if (alive.expired() || request != _request)
                return;
            _currentPlacement = placementName;
            _currentAdUnitId = adUnitId;
            _isAdPlaying = true;
            _hasRewardedVideoAdOpened = false;
            _currentAdDelegate = std::move(handler);
            _currentRewardedAdDetails = details;
            const AdSources& sources = AdSources::Get();
            // Without a dialog hook the show goes on with a null dialog. That differs from the
            // null handed to the callback below, which means the dialog was refused and cancels
            // the show.
            if (!sources.openBusyDialog) {
                ShowWithBusyDialog(nullptr);
                return;
            }
            sources.openBusyDialog([this, alive, request](Engine::Component* dialog) {
                if (alive.expired() || request != _request)
                    return;
                if (dialog == nullptr) {
                    // The busy dialog was refused: nothing is shown and nothing waits.
                    Debug::LogError(std::string(_breadCrumbTag) +
                                    " the busy dialog could not be opened: the video is not shown");
                    // Undoes the state set just before the dialog was requested, so no later event
                    // can pay this delegate.
                    _isAdPlaying = false;
                    _currentAdDelegate = nullptr;
                    _lastOutcome = "not shown (busy dialog refused)";
                    return;
                }
                ShowWithBusyDialog(dialog);
            });
        });
}

void AdMediation::ShowSimulatedRewardedVideoAd(std::shared_ptr<IAdMediationDelegate> handler) {
    ShowRewardedVideoAd("", "", std::move(handler), "");
}

// Picks one of three ways to an outcome: a forced timeout, a real video whose result arrives
// through provider events, or immediate completion without a video.
void AdMediation::ShowWithBusyDialog(Engine::Component* dialog) {
    // Closes any dialog left from an earlier show before its pointer is overwritten, and stops
    // that dialog's timer so it cannot close the new one.
    RemoveActivityIndicatorImmediately();
    _activityDialog = dialog;
    if (dialog != nullptr)
        _removeActivityIndicatorRoutine = StartRoutine(RemoveActivityIndicatorRoutine());
    // Tested before the editor check, so a timeout can be simulated in the editor as well.
    if (FORCE_AD_TIMEOUT()) {
        StartRoutine(ForcedTimeoutRoutine());
        return;
    }
    if (!PlatformUtility::isEditor() && IsAdsEnabled()) {
        if (!_adProvider) {
            CompleteVideoAd(AdMediationError("There is no ad network"));
            return;
        }
        const AdSources& sources = AdSources::Get();
        if (sources.setPauseReasonToAds)
            sources.setPauseReasonToAds();
        // A placement name takes priority; the ad unit id is used only when the placement is
        // empty.
        if (_currentPlacement.empty())
            _adProvider->ShowRewardedAd(_currentAdUnitId);
        else
            _adProvider->ShowRewardedAdPlacement(_currentPlacement);
        return;
    }
    // Ads are off on this device (memory or device rules): the player is rewarded without a video.
    CompleteVideoAd();
}

// A fallback timer that takes the busy dialog away if no ad event has done so by then.
Engine::Routine AdMediation::RemoveActivityIndicatorRoutine() {
    co_yield Engine::WaitForSecondsRealtime{_removeActivityIndicatorDelay};
    // The handle is cleared first, because RemoveActivityIndicatorImmediately stops whatever
    // routine it names, and here that would be the one running.
    _removeActivityIndicatorRoutine = {};
    RemoveActivityIndicatorImmediately();
}

void AdMediation::RemoveActivityIndicatorImmediately() {
    // The dialog may already be gone, so it is fetched afresh and closed only if it still exists.
    // Calling this method again is harmless, and several end paths do so.
    if (Engine::Component* dialog = _activityDialog.Get()) {
        const AdSources& sources = AdSources::Get();
        if (sources.closeDialog)
            sources.closeDialog(dialog);
    }
    _activityDialog = nullptr;
    if (_removeActivityIndicatorRoutine) {
        StopRoutine(_removeActivityIndicatorRoutine);
        _removeActivityIndicatorRoutine = {};
    }
}

Engine::Routine AdMediation::ForcedTimeoutRoutine() {
    // Remembers the request it was started for; if another show begins during the wait, the
    // timeout must not fail that one.
    const uint64_t request = _request;
    co_yield Engine::WaitForSecondsRealtime{kForcedTimeoutSeconds};
    if (request == _request)
        CompleteVideoAd(AdMediationError(kTimeoutMessage, -1));
}

void AdMediation::HandleRewardedAdStartEvent(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleRewardedAdStartEvent", &info, nullptr);
    // A failure to send analytics is reported and goes no further, so audio is still paused and
    // listeners are still told that the video started.
    try {
        SendAction("Video Ad Start", CurrentSource(), RewardedSubSource(), _currentRewardedAdDetails);
    } catch (const std::exception& e) {
        BugSnagHelper::Notify(e);
    }
    const AdSources& sources = AdSources::Get();
    if (sources.pauseAudio)
        sources.pauseAudio();
    // CompleteVideoAd reads this to tell a video that failed after opening from one that never
    // appeared.
    _hasRewardedVideoAdOpened = true;
    Note("video started (source " + CurrentSource() + ")");
    _onVideoStarted.Invoke();
}

void AdMediation::HandleRewardedAdClosed(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleRewardedAdClosed", &info, nullptr);
    // A close before the reward: the delegate stays for a reward that comes
    // late, but nothing plays any more.
    if (_currentAdDelegate) {
        _isAdPlaying = false;
        _lastOutcome = "closed before the reward";
        Note("video closed before its reward (source " + CurrentSource() + ")");
    } else {
        Note("video closed");
    }
    _onVideoClosed.Invoke();
    const AdSources& sources = AdSources::Get();
    if (sources.unpauseAudio)
        sources.unpauseAudio();
    RemoveActivityIndicatorImmediately();
    // The watched video is used up, so availability drops before the next load is requested; the
    // loaded event then raises it again.
    OnAvailabilityChanged(false);
    LoadRewardedVideoAd();
    _attController->ShowATTIfValid(ATTController::ATTPlacement::PostAd);
}

void AdMediation::HandleRewardedAdRewardedEvent(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleRewardedAdRewardedEvent", &info, nullptr);
    // With debug errors on, a real reward is turned into the chosen error, which lets the failure
    // path be tested with a video that played normally.
    CompleteVideoAd(FORCE_DEBUG_ERRORS() ? Switches().debugError : AdMediationError(), info);
}

void AdMediation::HandleRewardedAdFailedToDisplayEvent(const std::string& adUnit, const AdMediationInfo& info,
                                                       const AdMediationError& error) {
    (void)adUnit;
    const AdMediationError used = FORCE_DEBUG_ERRORS() ? Switches().debugError : error;
    // Logs the error that is actually used, so a forced one appears in the breadcrumbs in place of
    // the provider's.
    Breadcrumb(" HandleRewardedAdFailedToDisplayEvent", &info, &used);
    OnAvailabilityChanged(false);
    CompleteVideoAd(used, info);
    LoadRewardedVideoAd();
}

// Settles the current request, whichever path it came from. The default arguments mean success, as
// an error for which IsNone holds counts as none.
void AdMediation::CompleteVideoAd(const AdMediationError& error, const AdMediationInfo& info) {
    (void)info;
    BugSnagHelper::LogBreadCrumb(std::string(_breadCrumbTag) + " CompleteVideoAd");
    RemoveActivityIndicatorImmediately();
    // Nothing is waiting: the request was already settled or never set up. This makes a second
    // reward event, or a timeout after a result, do nothing beyond closing the dialog.
    if (!_currentAdDelegate)
        return;
    // Held across the callbacks: a delegate may end its feature, and a
    // listener may ask for the next video.
    const std::shared_ptr<IAdMediationDelegate> delegate = _currentAdDelegate;
    // A strong copy, unlike the weak ones elsewhere: the flag must stay readable even if a
    // callback below destroys this object. It is tested after each callback that is followed by
    // more member access.
    const std::shared_ptr<bool> alive = _alive;
    const bool hasError = !error.IsNone();
    const bool started = _hasRewardedVideoAdOpened;
    // Copied while the delegate is still set. Once it is cleared CurrentSource would return
    // "AdMediation", and a callback that starts another video could replace the details.
    const std::string source = CurrentSource();
    const std::string subSource = RewardedSubSource();
    const std::string details = _currentRewardedAdDetails;
    if (!hasError) {
        SendAction("Video Ad Complete", source, subSource, details);
        BugSnagHelper::LogBreadCrumb(std::string(_breadCrumbTag) + " CompleteVideoAd",
                                     {{"adDelegateSource", delegate->Source()}});
    } else {
        SendAction("Video Ad Failed", source, subSource, details);
        BugSnagHelper::Notify(std::runtime_error(std::string(_breadCrumbTag) +
                                                 " Rewarded video show failed: " + error.ToString()));
    }
    // Settled from here on: whatever the callbacks do, this outcome is not paid twice.
    _currentAdDelegate = nullptr;
    _isAdPlaying = false;

    const AdSources& sources = AdSources::Get();
    const AdMediationConfigurationData* configuration =
        sources.configuration ? sources.configuration() : nullptr;
    // Some errors may still earn the reward, as decided by the configuration. Without a
    // configuration no error does.
    const bool creditable = hasError && configuration != nullptr &&
                            configuration->adMediationErrorsToReward().IsErrorMessageRewardable(error);
    // Success pays with or without a connection, while a rewardable error pays only when
    // connected. GiveVideoReward receives true in the second case, so the delegate can tell the
    // two apart.
    if (!hasError || (creditable && sources.Connected())) {
        _lastOutcome = hasError ? "rewarded after " + error.ToString() : "rewarded";
        Note("video " + _lastOutcome + " (source " + source + ")");
        delegate->GiveVideoReward(hasError);
        if (!*alive)
            return;
        // Saved right after the reward is given and before listeners run, so that what they do
        // cannot come between the reward and its save.
        if (sources.saveBoth)
            sources.saveBoth();
        _onAdRewarded.Invoke();
    } else {
        _lastOutcome = "failed " + error.ToString();
        Note("video failed " + error.ToString() + " (source " + source + ")");
        _onAdError.Invoke();
    }
    if (!*alive)
        return;
    if (creditable)
        SendAction("Video Ad Error Credit", source, subSource, "");
    // The delegate hears of a failure only if the video never opened. A video that opened counts
    // as watched even if it ended in an error, and a reward given without a video does neither.
    if (hasError && !started) {
        delegate->HandleVideoRewardFailed(error.ToString());
        if (!*alive)
            return;
    } else if (started) {
        if (auto* tracker = node()->GetComponent<AdEngagementTrackerService>())
            tracker->IncrementVideoAdWatchCount();
    }
    _onCompleteWatchVideo.Invoke();
}

// --- interstitials ------------------------------------------------------------

void AdMediation::LoadInterstitial() {
    if (!_adProvider)
        return;
    const AdSources& sources = AdSources::Get();
    // A missing timer hook counts as ready. With 90 seconds left until the free crate nothing is
    // loaded; at 0 or below the load may go ahead.
    const bool crateReady = !sources.timeUntilFreeCrateSeconds || sources.timeUntilFreeCrateSeconds() <= 0;
    if (InterstitialAdsController::Get().ShouldLoadInterstitialAds() && crateReady)
        _adProvider->LoadInterstitialAd();
}

void AdMediation::ShowInterstitialAds(const std::string& interstitialPlacement) {
    // The gate is checked once, before the waiting starts; the routine itself does not ask again.
    if (!InterstitialAdsController::Get().IsInterstitialAdsEnable()) {
        Note("interstitial not shown: the gate is closed (" + interstitialPlacement + ")");
        return;
    }
    const AdSources& sources = AdSources::Get();
    if (sources.setPauseReasonToAds)
        sources.setPauseReasonToAds();
    StartRoutine(ShowInterstitialRoutine(interstitialPlacement));
}

// The placement is taken by value because the routine continues after ShowInterstitialAds has
// returned, when a reference to the caller's string could be dangling.
Engine::Routine AdMediation::ShowInterstitialRoutine(std::string placement) {
    double elapsed = 0;
    while (true) {
        // Both our flag and the provider must agree, since a loaded ad may no longer be ready by
        // the time it is wanted. This is tested before the time limit, so a limit of 0 still
        // allows one attempt.
        if (_isInterstitialAdLoaded && _adProvider && _adProvider->IsInterstitialReady()) {
            _adProvider->ShowInterstitialAds();
            // Cleared at once rather than on the displayed event, so a second request in between
            // cannot try to show the same ad.
            _isInterstitialAdLoaded = false;
            _currentInterstitialPlacement = placement;
            SendInterstitialEvent(INTERSTITIAL_AD_EVENT_START_NAME, "start");
            Note("interstitial shown (" + placement + ")");
            co_return;
        }
        if (elapsed >= InterstitialAdsController::Get().InterstitialAdLoadTimer()) {
            Note("interstitial not shown: none loaded in time (" + placement + ")");
            co_return;
        }
        // Unscaled time keeps the limit running even when the game's time scale is zero.
        elapsed += Engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
}

void AdMediation::HandleInterstitialAdLoadedEvent(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleInterstitialAdLoadedEvent", &info, nullptr);
    _interstitialAdsRetryAttempt = 0;
    _isInterstitialAdLoaded = true;
}

void AdMediation::HandleInterstitialLoadFailedEvent(const std::string& adUnit,
                                                    const AdMediationError& error) {
    (void)adUnit;
    Breadcrumb(" HandleInterstitialLoadFailedEvent", nullptr, &error);
    // Same overflow guard as for rewarded videos, but with a separate counter, so failures of one
    // format do not lengthen the waits of the other.
    if (_interstitialAdsRetryAttempt < INT32_MAX)
        ++_interstitialAdsRetryAttempt;
    StartRoutine(InterstitialRetryRoutine(InterstitialRetryDelaySeconds(_interstitialAdsRetryAttempt)));
}

Engine::Routine AdMediation::InterstitialRetryRoutine(double seconds) {
    co_yield Engine::WaitForSecondsRealtime{seconds};
    if (_adProvider)
        _adProvider->LoadInterstitialAd();
}

void AdMediation::HandleInterstitialAdStartEvent(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleInterstitialAdStartEvent", &info, nullptr);
    _isInterstitialAdLoaded = false;
}

void AdMediation::HandleInterstitialAdClicked(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    Breadcrumb(" HandleInterstitialAdClicked", &info, nullptr);
}

void AdMediation::HandleInterstitialAdClosed(const std::string& adUnit, const AdMediationInfo& info) {
    (void)adUnit;
    SendInterstitialEvent(INTERSTITIAL_AD_EVENT_COMPLETE_NAME, "complete");
    Breadcrumb(" HandleInterstitialAdClosed", &info, nullptr);
    _isInterstitialAdLoaded = false;
    // The placement was stored when the ad was shown, because the provider's event does not say
    // which of our placements asked for it.
    Note("interstitial closed (" + _currentInterstitialPlacement + ")");
    // The next ad is requested as soon as this one closes. Unlike LoadInterstitial, this does not
    // look at the free crate timer.
    if (InterstitialAdsController::Get().ShouldLoadInterstitialAds() && _adProvider)
        _adProvider->LoadInterstitialAd();
}

void AdMediation::HandleInterstitialAdFailedToDisplayEvent(const std::string& adUnit,
                                                           const AdMediationInfo& info,
                                                           const AdMediationError& error) {
    (void)adUnit;
    SendInterstitialEvent(INTERSTITIAL_AD_EVENT_FAILED_NAME, "failed");
    Breadcrumb(" HandleInterstitialAdFailedToDisplayEvent", &info, &error);
    _isInterstitialAdLoaded = false;
    Note("interstitial failed " + error.ToString() + " (" + _currentInterstitialPlacement + ")");
    // A display failure reloads at once, without the growing delay used for failed loads.
    if (InterstitialAdsController::Get().ShouldLoadInterstitialAds() && _adProvider)
        _adProvider->LoadInterstitialAd();
}

// Catches analytics exceptions so that its callers can go on to clear the loaded flag and request
// the next ad. The failureLabel appears only in the log text.
void AdMediation::SendInterstitialEvent(const char* action, const char* failureLabel) const {
    try {
        SendAction(action, INTERSTITIAL_AD_EVENT_SOURCE, InterstitialSubSource(),
                   INTERSTITIAL_AD_EVENT_DETAIL);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Failed to send interstitial ad ") + failureLabel + " event:\n" +
                        e.what());
    }
}

void AdMediation::HandleAdRevenuePaidEvent(const std::string& adUnit, const Sdk::Ads::AdInfo& info) {
    const AdSources& sources = AdSources::Get();
    // Without an analytics hook the revenue report is skipped.
    if (!sources.logAppAnalyticsEvent)
        return;
    try {
        sources.logAppAnalyticsEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                       {"ad_source", info.networkName},
                                                       {"ad_unit_name", adUnit},
                                                       {"ad_format", info.adFormat},
                                                       {"value", std::to_string(info.revenue)},
                                                       {"currency", "USD"}});
    } catch (...) {
        // The revenue event never interrupts the ad.
    }
}

// --- content switch -------------------------------------------------------------

void AdMediation::OnContentChangedHandler(UserDataContent newContent, UserDataContent oldContent) {
    const AdSources& sources = AdSources::Get();
    // The ad bonus of the new content is armed or ended by its feature.
    if (sources.onContentChanged)
        sources.onContentChanged(newContent, oldContent);
    // Runs after the hook, and takes the mode from the sources rather than from newContent, so
    // ContentMode must already report the new content by now.
    RebuildSoftCurrencyAdInfo();
}

void AdMediation::RebuildSoftCurrencyAdInfo() {
    const AdSources& sources = AdSources::Get();
    const AdMediationConfigurationData* configuration =
        sources.configuration ? sources.configuration() : nullptr;
    // Without a configuration the previous info is kept rather than cleared.
    if (configuration == nullptr)
        return;
    const UserDataContent mode = sources.ContentMode();
    const std::optional<double> eventInterval =
        sources.eventLiquorInterval ? sources.eventLiquorInterval() : std::nullopt;
    // The whole record is replaced, so values of the old content mode cannot mix with the new
    // ones. The event interval is passed as an empty optional when no hook supplies it.
    _softCurrencyAdInfo.emplace(
        configuration->liquorVideoAdInterval(mode, eventInterval), configuration->liquorVideoAdReward(),
        configuration->liquorVideoAdUnlockSeason(), configuration->canLiquorVideoCrewAppear(), mode);
}

// --- analytics helpers -----------------------------------------------------------

std::string AdMediation::UpdatedSource(const std::string& source) {
    if (source == "Kx_Multiplier")
        return "profitMultiplierAd";
    if (source == "Kx_Liquor_Ad")
        return "softCurrencyAd";
    if (source == "Kx_WelcomeBack_Multiplier")
        return "welcomeBackAd";
    if (source == "Kx_Floating_Ad")
        return "floatingAd";
    if (source == "FreeTrunkInterstitialAds")
        return "interstitialAd";
    return source;
}

// The answer depends on the delegate, so call it before the delegate is cleared; afterwards it
// falls back to "AdMediation".
std::string AdMediation::CurrentSource() const {
    return _currentAdDelegate ? UpdatedSource(_currentAdDelegate->Source()) : std::string("AdMediation");
}

// Gives the event id during a time-limited event and "mainGame" otherwise, including when there is
// no user data service. An event without an id becomes "eventIdNotAvailable", so the field is not
// left empty.
std::string AdMediation::RewardedSubSource() const {
    const AdSources& sources = AdSources::Get();
    if (!sources.HasUserDataService() || sources.ContentMode() != UserDataContent::TimeLimitedEvent)
        return "mainGame";
    const std::string id = sources.eventId ? sources.eventId() : std::string();
    return id.empty() ? "eventIdNotAvailable" : id;
}

// Unlike the rewarded version, this reports a missing user data service as unknown. The event id
// is asked for only once the user is loaded; before that an event gets the general event label.
std::string AdMediation::InterstitialSubSource() const {
    const AdSources& sources = AdSources::Get();
    if (!sources.HasUserDataService())
        return INTERSTITIAL_AD_EVENT_SUBSOURCE_UNKNOWN;
    const bool inEvent = sources.ContentMode() == UserDataContent::TimeLimitedEvent;
    if (sources.userLoaded && sources.userLoaded()) {
        if (!inEvent)
            return INTERSTITIAL_AD_EVENT_SUBSOURCE_MAINGAME;
        const std::string id = sources.eventId ? sources.eventId() : std::string();
        return id.empty() ? std::string(INTERSTITIAL_AD_EVENT_SUBSOURCE_EVENT) : id;
    }
    return inEvent ? INTERSTITIAL_AD_EVENT_SUBSOURCE_EVENT : INTERSTITIAL_AD_EVENT_SUBSOURCE_MAINGAME;
}

void AdMediation::SendAction(const std::string& action, const std::string& source,
                             const std::string& subSource, const std::string& details) const {
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Moorfield::Services::Telvar::GameActionEvent(action, source, subSource, details));
}

void AdMediation::Breadcrumb(const std::string& label, const AdMediationInfo* info,
                             const AdMediationError* error) const {
    std::map<std::string, std::string> metadata;
    if (info != nullptr)
        metadata = InfoMetadata(*info);
    if (error != nullptr) {
        // Added after the info map is assigned, because that assignment replaces the whole map. An
        // event with both info and error carries all five keys.
        metadata["description"] = error->description();
        metadata["errorCode"] = std::to_string(error->errorCode());
    }
    BugSnagHelper::LogBreadCrumb(std::string(_breadCrumbTag) + label, metadata);
}

void AdMediation::Note(const std::string& line) {
    DEBUG_LOG(std::string(_breadCrumbTag) + " " + line);
}

std::string AdMediation::GetAdPlacementName(const std::string& trigger) const {
    const AdSources& sources = AdSources::Get();
    const AdMediationConfigurationData* configuration =
        sources.configuration ? sources.configuration() : nullptr;
    return configuration ? configuration->GetAdPlacementName(trigger) : std::string();
}

std::string AdMediation::Describe() const {
    // The lambda returns plain character pointers, so the chain must begin with a std::string for
    // + to join text.
    const auto yes = [](bool on) { return on ? "yes" : "no"; };
    return std::string("initialised ") + yes(ServiceBase::isInitialized()) +
           (_startUpRunning ? " (starting)" : "") + ", blocked " + yes(_isBlockedDevice) + ", ads enabled " +
           yes(IsAdsEnabled()) + ", available " + yes(isAdAvailable()) + ", playing " + yes(_isAdPlaying) +
           ", waiting delegate " + yes(_currentAdDelegate != nullptr) + ", load retries " +
           std::to_string(_adLoadRetryAttempt) + ", interstitial loaded " + yes(_isInterstitialAdLoaded) +
           ", last outcome: " + _lastOutcome;
}

}  // namespace Services::Advertisement
