#pragma once
// What the features that offer videos need of the ad mediation: whether it has
// started and has a rewarded video ready, a request to show one for a waiting
// feature, the interstitial show, the placement table and the events other
// listeners follow. `AdMediation` implements it; the features reach it through
// a getter in their sources, which the boot fills; tests use
// tests/support/FakeAdVideos.h.
//
// The mediation holds the handler of a rewarded video until the video's
// outcome is settled (or a later request replaces it), so a feature keeps its
// handler small and lets it find the feature through an Engine::Ref: a
// handler whose feature has gone does nothing.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "ads/records/SoftCurrencyAdInfo.h"
#include "engine/Event.h"

// A feature waiting for a rewarded video.
class IAdMediationDelegate {
public:
    virtual ~IAdMediationDelegate() = default;

    // The feature's analytics source name ("profitMultiplierAd", "softCurrencyAd",
    // "welcomeBackAd", "floatingAd").
    virtual std::string Source() const = 0;
    // Grant the feature's reward: hasError is false after a completed video and
    // true when a listed error is credited.
    virtual void GiveVideoReward(bool hasError) = 0;
    // The video failed before it ever started playing; message is the error's
    // text form ("{code}: {description}").
    virtual void HandleVideoRewardFailed(const std::string& message) = 0;
};

class AdVideos {
public:
    virtual ~AdVideos() = default;

    // The start-up has run (the mediation network started); false while
    // starting and on a blocked device.
    virtual bool isInitialized() const = 0;
    // Starts the start-up once; later calls do nothing.
    virtual void Initialize() = 0;
    // A rewarded video is loaded and may be shown.
    virtual bool isAdAvailable() const = 0;
    // A rewarded video has been requested and its outcome is not settled.
    virtual bool isAdPlaying() const = 0;

    // Requests a rewarded video for the handler. Callers pass an empty ad unit,
    // the placement GetAdPlacementName gives for their trigger, and empty
    // details (the floating ad passes its offer). Before the start-up has run
    // nothing happens at all.
    virtual void ShowRewardedVideoAd(const std::string& adUnitId, const std::string& placementName,
                                     std::shared_ptr<IAdMediationDelegate> handler,
                                     const std::string& details) = 0;
    // The same with no ad unit, no placement and no details (the simulator's video).
    virtual void ShowSimulatedRewardedVideoAd(std::shared_ptr<IAdMediationDelegate> handler) = 0;
    // Shows an interstitial for the placement when one is ready.
    virtual void ShowInterstitialAds(const std::string& interstitialPlacement) = 0;

    // The placement of the first configured entry for the trigger; empty for none.
    virtual std::string GetAdPlacementName(const std::string& trigger) const = 0;
    // The liquor video crew's settings of the current content mode; null until
    // the first content switch.
    virtual const SoftCurrencyAdInfo* softCurrencyAdInfo() const = 0;

    // Raised after each load result, show failure and close, with the availability.
    virtual Engine::Subscribable<bool>& onVideoAvailabilityChanged() = 0;
    // In the order a successful video raises them.
    virtual Engine::Subscribable<>& onVideoStarted() = 0;
    virtual Engine::Subscribable<>& onAdRewarded() = 0;
    virtual Engine::Subscribable<>& onAdError() = 0;
    virtual Engine::Subscribable<>& onCompleteWatchVideo() = 0;
    virtual Engine::Subscribable<>& onVideoClosed() = 0;
};
