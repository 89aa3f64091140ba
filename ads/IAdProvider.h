/*
 * Splits the ad network into commands and events: the mediation calls load and show methods that
 * return nothing, and hears how they ended through subscriptions. The interface fixes the event
 * signatures, the base class stores one event behind each accessor, and the concrete provider
 * drives the network and raises them. Subscribe before starting or loading, so that no early
 * outcome is missed.
 */
#pragma once
// IAdProvider: what the ad mediation holds of the ad network: the start, the
// ad units, loads and shows of rewarded and interstitial ads, and the
// network's outcomes as events carrying the game's own AdMediationInfo and
// AdMediationError. AdProviderBase holds the events; AdMaxProvider plays over
// the ad network of sdk/ads; AdProviderSelector picks the one in use.
//
// Threading: main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/records/AdMediationInfo.h"
#include "data/records/AdMediationError.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "sdk/ads/AdNetwork.h"

namespace Services::Advertisement {

// Handlers get the ad unit as their first argument, followed by the ad's info, the error or both.
// Only the Subscribable side is exposed, so raising an event stays with the implementation.
class IAdProvider {
public:
    // The mediation owns its provider through a unique_ptr to this interface, so deleting it must
    // reach the derived destructor.
    virtual ~IAdProvider() = default;

    using Info = Engine::Subscribable<const std::string&, const AdMediationInfo&>;
    using Failure = Engine::Subscribable<const std::string&, const AdMediationError&>;
    using DisplayFailure =
        Engine::Subscribable<const std::string&, const AdMediationInfo&, const AdMediationError&>;
    using Revenue = Engine::Subscribable<const std::string&, const Sdk::Ads::AdInfo&>;

    // The accessors return references, so an implementation has to keep the events as long-lived
    // members.
    virtual Engine::Subscribable<>& onAdSdkInitializedEvent() = 0;
    virtual Info& onRewardedAdLoadedEvent() = 0;
    virtual Info& onRewardedAdStartEvent() = 0;
    virtual Info& onRewardedAdClosedEvent() = 0;
    virtual Info& onRewardedAdRewardedEvent() = 0;
    virtual Failure& onRewardedAdLoadFailedEvent() = 0;
    // A display failure carries both records because an ad had been loaded by then; a load failure
    // has only the error.
    virtual DisplayFailure& OnRewardedAdFailedToDisplayEvent() = 0;
    virtual Info& OnInterstitialLoadedEvent() = 0;
    virtual Failure& OnInterstitialLoadFailedEvent() = 0;
    virtual Info& OnInterstitialDisplayedEvent() = 0;
    virtual Info& OnInterstitialClickedEvent() = 0;
    virtual Info& OnInterstitialHiddenEvent() = 0;
    virtual DisplayFailure& OnInterstitialAdFailedToDisplayEvent() = 0;
    // Revenue passes on the network's own AdInfo, unlike the other events, which carry the game's
    // records.
    virtual Revenue& OnAdRevenuePaidEvent() = 0;

    // Returns before the outcome is known; completion is announced by onAdSdkInitializedEvent.
    virtual void Init(const std::string& appKey, const std::string& userId) = 0;
    virtual void LoadAdUnits() = 0;
    virtual void RegisterEvents() = 0;
    virtual void UnRegisterEvents() = 0;
    virtual void ValidateIntegration() = 0;
    // Answers at once, unlike the loads, whose results arrive as events.
    virtual bool IsRewardedVideoAvailable(const std::string& adUnit) = 0;
    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual void LoadRewardedAd() = 0;
    virtual void LoadInterstitialAd() = 0;
    // Has its own name because a ShowRewardedAd taking just a placement would have the same
    // signature as the one taking an ad unit.
    virtual void ShowRewardedAdPlacement(const std::string& placement) = 0;
    virtual void ShowRewardedAd(const std::string& adUnit) = 0;
    virtual void ShowInterstitialAds() = 0;
    // Both arguments are strings, so swapping them still compiles: the ad unit comes first, then
    // the placement.
    virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement) = 0;
    // Whether an interstitial is ready to show now.
    virtual bool IsInterstitialReady() = 0;
};

// Implements only the event accessors and stays abstract; the commands are left to the derived
// provider, which raises the protected events directly.
class AdProviderBase : public IAdProvider {
public:
    Engine::Subscribable<>& onAdSdkInitializedEvent() override { return _sdkInitialized; }
    Info& onRewardedAdLoadedEvent() override { return _rewardedLoaded; }
    Info& onRewardedAdStartEvent() override { return _rewardedStart; }
    Info& onRewardedAdClosedEvent() override { return _rewardedClosed; }
    Info& onRewardedAdRewardedEvent() override { return _rewardedRewarded; }
    Failure& onRewardedAdLoadFailedEvent() override { return _rewardedLoadFailed; }
    DisplayFailure& OnRewardedAdFailedToDisplayEvent() override { return _rewardedDisplayFailed; }
    Info& OnInterstitialLoadedEvent() override { return _interstitialLoaded; }
    Failure& OnInterstitialLoadFailedEvent() override { return _interstitialLoadFailed; }
    Info& OnInterstitialDisplayedEvent() override { return _interstitialDisplayed; }
    Info& OnInterstitialClickedEvent() override { return _interstitialClicked; }
    Info& OnInterstitialHiddenEvent() override { return _interstitialHidden; }
    DisplayFailure& OnInterstitialAdFailedToDisplayEvent() override { return _interstitialDisplayFailed; }
    Revenue& OnAdRevenuePaidEvent() override { return _revenuePaid; }

protected:
    // Empty until a derived class assigns them.
    std::string _rewardedAdUnit, _bannerAdUnit, _interstitialAdUnit;

    // Held by value, so the references handed out by the accessors are valid only as long as the
    // provider.
    Engine::Event<> _sdkInitialized;
    // The arguments are passed by reference; a handler that needs them after it returns has to
    // copy them.
    Engine::Event<const std::string&, const AdMediationInfo&> _rewardedLoaded, _rewardedStart,
        _rewardedClosed, _rewardedRewarded, _interstitialLoaded, _interstitialDisplayed, _interstitialClicked,
        _interstitialHidden;
    Engine::Event<const std::string&, const AdMediationError&> _rewardedLoadFailed, _interstitialLoadFailed;
    Engine::Event<const std::string&, const AdMediationInfo&, const AdMediationError&> _rewardedDisplayFailed,
        _interstitialDisplayFailed;
    Engine::Event<const std::string&, const Sdk::Ads::AdInfo&> _revenuePaid;
};

class ATTController;

// The provider over the ad network of sdk/ads: starts it, runs the consent
// flow of the GDPR region once per install ("displayedCmpPrompt"), starts the
// tracking-permission flow where it applies, and turns the network's callbacks
// into the provider's events.
class AdMaxProvider final : public AdProviderBase {
public:
    static constexpr const char* kDisplayedCmpPrompt = "displayedCmpPrompt";

    explicit AdMaxProvider(Sdk::Ads::AdNetwork* network);
    // Defined out of line because ATTController is only forward-declared here, and the unique_ptr
    // member needs the complete type to delete it.
    ~AdMaxProvider() override;

    void Init(const std::string& appKey, const std::string& userId) override;
    void LoadAdUnits() override;
    void RegisterEvents() override;
    void UnRegisterEvents() override;
    void ValidateIntegration() override;
    bool IsRewardedVideoAvailable(const std::string& adUnit) override;
    void LoadRewardedAd(const std::string& adUnit) override;
    void LoadRewardedAd() override;
    void LoadInterstitialAd() override;
    void ShowRewardedAdPlacement(const std::string& placement) override;
    void ShowRewardedAd(const std::string& adUnit) override;
    void ShowInterstitialAds() override;
    void ShowRewardedAd(const std::string& adUnit, const std::string& placement) override;
    bool IsInterstitialReady() override;

    // Borrowed: null while there is no controller, and dangling once the provider is destroyed.
    ATTController* attController() const { return _attController.get(); }
    const std::string& rewardedAdUnit() const { return _rewardedAdUnit; }
    const std::string& interstitialAdUnit() const { return _interstitialAdUnit; }

private:
    void OnSdkInitialized(const Sdk::Ads::SdkConfiguration& configuration);
    // An empty optional means the flow ended without an error.
    void OnConsentFlowCompleted(const std::optional<Sdk::Ads::ConsentFlowError>& error);
    // The token is taken by value so that the asynchronous work keeps its own copy after the
    // caller has returned.
    Engine::Async<void> LoadAdUnitsAsync(Engine::CancellationToken token);

    // Not owned; the network has to outlive this provider.
    Sdk::Ads::AdNetwork* _network;
    std::unique_ptr<ATTController> _attController;
    Engine::Subscription _initialized;
    std::vector<Engine::Subscription> _callbacks;
    std::unique_ptr<Engine::CancellationTokenSource> _life;
    // Declared last and therefore destroyed first: a weak pointer to it expires before the
    // subscriptions, the controller and the base's events go, provided nobody else holds a shared
    // copy.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Keeps no state: two calls give two separate providers over the wired network, each owned by its
// caller, who must also handle null.
class AdProviderSelector {
public:
    // A new provider over the network the game wired (AdSources::network); null without one.
    static std::unique_ptr<IAdProvider> GetActiveAdProvider();
};

}  // namespace Services::Advertisement
