/*
 * Adapts the ad network SDK to the provider interface and runs its start-up. Init subscribes,
 * builds the tracking-permission controller and starts the SDK; OnSdkInitialized then handles
 * consent by region and calls LoadAdUnits, which waits for the game's configuration, stores the ad
 * unit ids, raises _sdkInitialized and registers the event forwarding. From there SDK events are
 * raised again as the provider's own, with InfoOf and ErrorOf converting their data. Load and show
 * calls go to the network and have no effect without one.
 */
#include "ads/IAdProvider.h"

#include <utility>

#include "ads/ATTController.h"
#include "ads/AdSources.h"
#include "core/Debug.h"
#include "core/PlatformUtility.h"
#include "data/records/AdMediationConfigurationData.h"
#include "engine/Prefs.h"

namespace Services::Advertisement {

namespace {

using Moorfield::Core::Debug;
using Sdk::Ads::AdError;
using Sdk::Ads::AdInfo;

AdMediationInfo InfoOf(const AdInfo& info) {
    return AdMediationInfo(info.placement, info.networkName, info.creativeIdentifier);
}

AdMediationError ErrorOf(const AdError& error) {
    return AdMediationError(error.ToString(), error.code);
}

}  // namespace

AdMaxProvider::AdMaxProvider(Sdk::Ads::AdNetwork* network)
    : _network(network), _life(std::make_unique<Engine::CancellationTokenSource>()) {}

AdMaxProvider::~AdMaxProvider() {
    *_alive = false;
    // Stops a LoadAdUnitsAsync still waiting for the configuration, which would otherwise write
    // into a destroyed provider.
    _life->Cancel();
}

void AdMaxProvider::Init(const std::string& appKey, const std::string& userId) {
    if (_network == nullptr)
        return;
    // Subscribed before InitializeSdk, so a report raised inside that call is not missed.
    // _attController must exist by then too, as OnSdkInitialized uses it without a check.
    _initialized = _network->onSdkInitialized.Subscribe(
        [this](const Sdk::Ads::SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
    // The consent functions capture the network pointer, not the provider, and query it when
    // called, so they see region and consent as they stand at that moment.
    Sdk::Ads::AdNetwork* network = _network;
    _attController = std::make_unique<ATTController>(
        std::make_unique<NativeATTProvider>(network),
        ATTController::Consent{[network] {
                                   return network->GetSdkConfiguration().consentFlowUserGeography ==
                                          Sdk::Ads::ConsentFlowUserGeography::Gdpr;
                               },
                               [network] { return network->HasUserConsent(); }});
    _network->SetSdkKey(appKey);
    _network->SetUserId(userId);
    _network->InitializeSdk();
}

void AdMaxProvider::OnSdkInitialized(const Sdk::Ads::SdkConfiguration& configuration) {
    // The first report is enough: dropping the subscription keeps consent and loading from running
    // twice.
    _initialized.Reset();
    // Outside the GDPR region the tracking question may come at once, as the PreAd placement.
    // Inside it the consent form goes first and the question follows from OnConsentFlowCompleted
    // as PostGDPR.
    if (configuration.consentFlowUserGeography != Sdk::Ads::ConsentFlowUserGeography::Gdpr) {
        _attController->ShowATTIfValid(ATTController::ATTPlacement::PreAd);
    } else if (Engine::Prefs::GetInt(kDisplayedCmpPrompt, 0) == 0) {
        // The form can close after the provider is gone; the weak copy has expired by then and the
        // answer is dropped.
        std::weak_ptr<bool> alive = _alive;
        _network->ShowCmpForExistingUser([this, alive](std::optional<Sdk::Ads::ConsentFlowError> error) {
            if (!alive.expired())
                OnConsentFlowCompleted(error);
        });
        // Marked at once: a game closed while the form shows does not show it again.
        Engine::Prefs::SetInt(kDisplayedCmpPrompt, 1);
        Engine::Prefs::Save();
    }
    _network->SetDoNotSell(false);
    if (!PlatformUtility::isProd)
        _network->SetVerboseLogging(true);
    LoadAdUnits();
}

void AdMaxProvider::OnConsentFlowCompleted(const std::optional<Sdk::Ads::ConsentFlowError>& error) {
    // Code 3 is treated like success and goes on to the tracking prompt; any other error is logged
    // and ends the sequence here.
    if (error && error->code != 3) {
        Debug::LogError("Unable to load Cmp: " + std::to_string(error->code) + " " + error->message);
        return;
    }
    _attController->ShowATTIfValid(ATTController::ATTPlacement::PostGDPR);
}

void AdMaxProvider::LoadAdUnits() {
    LoadAdUnitsAsync(_life->Token()).Forget();
}

Engine::Async<void> AdMaxProvider::LoadAdUnitsAsync(Engine::CancellationToken token) {
    co_await Engine::WaitUntil(
        [] {
            const AdSources& sources = AdSources::Get();
            return sources.configuration && sources.configuration() != nullptr;
        },
        token);
    const AdMediationConfigurationData* configuration = AdSources::Get().configuration();
    // While the ids are empty, LoadRewardedAd without arguments does nothing and
    // IsInterstitialReady answers false. They are filled before _sdkInitialized is raised, so its
    // listeners can use them.
    _rewardedAdUnit = configuration->maxRewardedAdUnitAndroid();
    _interstitialAdUnit = configuration->maxInterstitialAdUnitAndroid();
    _sdkInitialized.Invoke();
    RegisterEvents();
}

void AdMaxProvider::RegisterEvents() {
    // A filled list means the events are already forwarded; a second set of handlers would raise
    // them twice.
    if (_network == nullptr || !_callbacks.empty())
        return;
    Sdk::Ads::AdNetwork& n = *_network;
    // Capturing raised by reference binds to the event member passed in, not to the parameter, so
    // the handler works after this helper returns. The provider's events must outlive the
    // subscriptions.
    const auto info = [](Engine::Event<const std::string&, const AdMediationInfo&>& raised) {
        return [&raised](const std::string& unit, const AdInfo& ad) { raised.Invoke(unit, InfoOf(ad)); };
    };
    const auto failure = [](Engine::Event<const std::string&, const AdMediationError&>& raised) {
        return
            [&raised](const std::string& unit, const AdError& error) { raised.Invoke(unit, ErrorOf(error)); };
    };
    const auto displayFailure =
        [](Engine::Event<const std::string&, const AdMediationInfo&, const AdMediationError&>& raised) {
            // The network hands over the error first and the ad second; the provider's event takes
            // them the other way round.
            return [&raised](const std::string& unit, const AdError& error, const AdInfo& ad) {
                raised.Invoke(unit, InfoOf(ad), ErrorOf(error));
            };
        };
    _callbacks.push_back(n.onRewardedAdLoaded.Subscribe(info(_rewardedLoaded)));
    _callbacks.push_back(n.onRewardedAdLoadFailed.Subscribe(failure(_rewardedLoadFailed)));
    _callbacks.push_back(n.onRewardedAdDisplayed.Subscribe(info(_rewardedStart)));
    _callbacks.push_back(n.onRewardedAdHidden.Subscribe(info(_rewardedClosed)));
    _callbacks.push_back(n.onRewardedAdDisplayFailed.Subscribe(displayFailure(_rewardedDisplayFailed)));
    _callbacks.push_back(n.onRewardedAdReceivedReward.Subscribe(info(_rewardedRewarded)));
    _callbacks.push_back(n.onInterstitialLoaded.Subscribe(info(_interstitialLoaded)));
    _callbacks.push_back(n.onInterstitialLoadFailed.Subscribe(failure(_interstitialLoadFailed)));
    _callbacks.push_back(n.onInterstitialDisplayed.Subscribe(info(_interstitialDisplayed)));
    _callbacks.push_back(n.onInterstitialClicked.Subscribe(info(_interstitialClicked)));
    _callbacks.push_back(n.onInterstitialHidden.Subscribe(info(_interstitialHidden)));
    _callbacks.push_back(n.onInterstitialDisplayFailed.Subscribe(displayFailure(_interstitialDisplayFailed)));
    // Passes the SDK's AdInfo through whole, since InfoOf keeps only the placement, network name
    // and creative id. Rewarded and interstitial revenue share this one event.
    const auto revenue = [this](const std::string& unit, const AdInfo& ad) { _revenuePaid.Invoke(unit, ad); };
    _callbacks.push_back(n.onRewardedAdRevenuePaid.Subscribe(revenue));
    _callbacks.push_back(n.onInterstitialRevenuePaid.Subscribe(revenue));
}

void AdMaxProvider::UnRegisterEvents() {
    _callbacks.clear();
}

void AdMaxProvider::ValidateIntegration() {
    if (_network != nullptr)
        _network->ShowMediationDebugger();
}

bool AdMaxProvider::IsRewardedVideoAvailable(const std::string& adUnit) {
    return _network != nullptr && _network->IsRewardedAdReady(adUnit);
}

void AdMaxProvider::LoadRewardedAd(const std::string& adUnit) {
    if (_network != nullptr)
        _network->LoadRewardedAd(adUnit);
}

void AdMaxProvider::LoadRewardedAd() {
    if (_rewardedAdUnit.empty())
        return;
    LoadRewardedAd(_rewardedAdUnit);
}

void AdMaxProvider::LoadInterstitialAd() {
    if (_network == nullptr || _interstitialAdUnit.empty())
        return;
    _network->LoadInterstitial(_interstitialAdUnit);
}

void AdMaxProvider::ShowRewardedAdPlacement(const std::string& placement) {
    if (_network != nullptr)
        _network->ShowRewardedAd(_rewardedAdUnit, placement, "");
}

void AdMaxProvider::ShowRewardedAd(const std::string& adUnit) {
    if (_network != nullptr)
        _network->ShowRewardedAd(adUnit, "", "");
}

void AdMaxProvider::ShowRewardedAd(const std::string& adUnit, const std::string& placement) {
    if (_network != nullptr)
        _network->ShowRewardedAd(adUnit, placement, "");
}

bool AdMaxProvider::IsInterstitialReady() {
    // The null and empty-id checks here also cover ShowInterstitialAds, which tests nothing else.
    return _network != nullptr && !_interstitialAdUnit.empty() &&
           _network->IsInterstitialReady(_interstitialAdUnit);
}

void AdMaxProvider::ShowInterstitialAds() {
    if (!IsInterstitialReady())
        return;
    _network->ShowInterstitial(_interstitialAdUnit, "", "");
}

std::unique_ptr<IAdProvider> AdProviderSelector::GetActiveAdProvider() {
    const AdSources& sources = AdSources::Get();
    Sdk::Ads::AdNetwork* network = sources.network ? sources.network() : nullptr;
    if (network == nullptr)
        return nullptr;
    // The caller owns the new provider and must still call Init. The network stays unowned and has
    // to outlive it.
    return std::make_unique<AdMaxProvider>(network);
}

}  // namespace Services::Advertisement
