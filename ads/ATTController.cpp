/*
 * Decides at a placement whether to ask for tracking permission and carries the question through
 * to an answer. The constructor starts LoadSettings, which fills _settings once the remote configs
 * are fetched. ShowATTIfValid starts the ExitFlow coroutine, then either opens a prompt or ends at
 * once; a soft prompt leads on to the native one, whose answer arrives in HandleATTResponse. Both
 * ways out set _flowComplete, the flag ExitFlow waits for before it runs the caller's callback.
 */
#include "ads/ATTController.h"

#include <utility>

#include "ads/AdRemoteSettings.h"
#include "ads/AdSources.h"
#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "data/ports/RemoteConfigService.h"
#include "sdk/ads/AdNetwork.h"

namespace Services::Advertisement {

namespace {

bool gAlwaysShowPrompt = false;

}  // namespace

bool NativeATTProvider::PermissionDetermined() const {
    return _network != nullptr &&
           _network->GetTrackingAuthorizationStatus() != Sdk::Ads::TrackingAuthorizationStatus::NotDetermined;
}

void NativeATTProvider::RequestTrackingPermission(std::function<void(bool authorised)> callback) {
    if (_network == nullptr) {
        if (callback)
            callback(false);
        return;
    }
    // Requests are told apart by id, so two open at once keep separate handlers and one status
    // event can answer both.
    const uint64_t id = ++_lastRequest;
    // Weak, because the subscription holding this handler lies in the map itself: a shared pointer
    // would keep the map alive through its own content. With the provider gone the lock fails and
    // the callback does not run.
    std::weak_ptr<std::map<uint64_t, Engine::Subscription>> waiting = _waiting;
    (*_waiting)[id] = _network->onTrackingAuthorizationStatus.Subscribe(
        [id, callback, waiting](Sdk::Ads::TrackingAuthorizationStatus status) {
            // The handler goes after its first answer (unsubscribing inside the call is safe).
            if (auto open = waiting.lock()) {
                if (open->erase(id) == 0)
                    return;
            } else {
                return;
            }
            // Any answer but "authorised" ends the request as denied.
            if (callback)
                callback(status == Sdk::Ads::TrackingAuthorizationStatus::Authorized);
        });
    // Subscribing comes first, so an answer raised inside this call still finds its handler.
    _network->RequestTrackingAuthorization();
}

size_t NativeATTProvider::waitingHandlers() const {
    return _waiting->size();
}

ATTController::ATTController(std::unique_ptr<IATTProvider> provider, Consent consent)
    : _attProvider(std::move(provider)),
      _consent(std::move(consent)),
      _life(std::make_unique<Engine::CancellationTokenSource>()) {
    LoadSettings(_life->Token()).Forget();
}

ATTController::~ATTController() {
    *_alive = false;
    // LoadSettings and ExitFlow both use this controller and wait on this token.
    _life->Cancel();
}

bool ATTController::alwaysShowPrompt() {
    return !PlatformUtility::isProd && gAlwaysShowPrompt;
}

void ATTController::SetAlwaysShowPrompt(bool on) {
    if (PlatformUtility::isProd)
        return;
    gAlwaysShowPrompt = on;
}

void ATTController::SetSettingsForTests(std::shared_ptr<ATTSettings> settings) {
    _settings = std::move(settings);
    _settingsLoaded = true;
}

Engine::Async<void> ATTController::LoadSettings(Engine::CancellationToken token) {
    co_await Engine::WaitUntil(
        [] {
            const RemoteConfig::RemoteConfigService* remote = RemoteConfig::RemoteConfigService::instance;
            return remote != nullptr && remote->HasFetchedConfigs();
        },
        token);
    if (!_settingsLoaded) {
        _settings = FindRemoteSetting<ATTSettings>(ATT_PARAM_KEY);
        _settingsLoaded = true;
    }
}

void ATTController::ShowATTIfValid(ATTPlacement placement, std::function<void()> onFlowCompleted) {
    _onFlowCompleted = std::move(onFlowCompleted);
    // One waiter serves overlapping calls: a second call while ExitFlow runs swaps the callback
    // but starts no second coroutine on the same flags.
    if (!_exitRunning) {
        _exitRunning = true;
        ExitFlow(_life->Token()).Forget();
    }
    if (ShouldShow() && _settings) {
        const TriggerEvents& at = _settings->ShowPromptAtFirstInstanceOf();
        // Stays false when the setting does not name this placement: with preAd on and postAd off,
        // a PostAd call skips the prompt and completes at once.
        bool flag = false;
        switch (placement) {
            case ATTPlacement::LoadingScreen:
                flag = at.loading;
                break;
            case ATTPlacement::PreAd:
                flag = at.preAd;
                break;
            case ATTPlacement::PostAd:
                flag = at.postAd;
                break;
            case ATTPlacement::PostGDPR:
                flag = at.postGDPR;
                break;
            case ATTPlacement::AdMediationInitialized:
                flag = at.onAdInitialized;
                break;
        }
        if (flag) {
            ShowPrompt();
            return;
        }
    }
    _flowComplete = true;
}

Engine::Async<void> ATTController::ExitFlow(Engine::CancellationToken token) {
    co_await Engine::WaitUntil([this] { return _flowComplete; }, token);
    // The wait may end in the frame it began (the flow ended inside the call):
    // the callback still runs on a later frame.
    co_await Engine::NextFrame(token);
    // State is reset and the callback moved out before it runs, so a callback that calls
    // ShowATTIfValid starts a new flow with its own waiter, and its new callback is not wiped
    // afterwards.
    _exitRunning = false;
    _flowComplete = false;
    std::function<void()> completed = std::move(_onFlowCompleted);
    _onFlowCompleted = nullptr;
    if (completed)
        completed();
}

bool ATTController::ShouldShow() const {
    // Before the setting has loaded nothing is asked, whatever the switch says.
    if (!_settingsLoaded || !_settings)
        return false;
    // The forced prompt skips the platform, enabled, already-answered and consent checks below,
    // though not the placement check in ShowATTIfValid.
    if (alwaysShowPrompt())
        return true;
    if (!PlatformUtility::isiOS || !_settings->IsEnabled() || !_attProvider ||
        _attProvider->PermissionDetermined())
        return false;
    // Without an inGdprRegion function the player counts as outside the region; inside it, a
    // missing hasUserConsent counts as no consent.
    const bool gdpr = _consent.inGdprRegion && _consent.inGdprRegion();
    return !gdpr || (_consent.hasUserConsent && _consent.hasUserConsent());
}

void ATTController::ShowPrompt() {
    if (_settings && _settings->SoftPromptEnabled())
        QueueSoftPrompt();
    else
        ShowNativePrompt();
}

void ATTController::QueueSoftPrompt() {
    const AdSources& sources = AdSources::Get();
    if (!sources.showTrackingSoftPrompt) {
        ShowNativePrompt();
        return;
    }
    // The soft prompt may close after the controller is gone; this copy expires with the _alive
    // member, so no lasting shared copy of it may be kept elsewhere.
    std::weak_ptr<bool> alive = _alive;
    sources.showTrackingSoftPrompt(
        _settings->SoftPromptSettings().value_or(RemoteConfig::ATTSoftPromptSettings()), [this, alive] {
            if (!alive.expired())
                ShowNativePrompt();
        });
}

void ATTController::ShowNativePrompt() {
    if (!_attProvider) {
        HandleATTResponse(false);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _attProvider->RequestTrackingPermission([this, alive](bool authorised) {
        if (!alive.expired())
            HandleATTResponse(authorised);
    });
}

void ATTController::HandleATTResponse(bool authorised) {
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Moorfield::Services::Telvar::ActionEvent("ATTbutton", authorised ? "accept" : "deny", "", ""));
    _flowComplete = true;
}

}  // namespace Services::Advertisement
