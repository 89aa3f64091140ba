/*
 * Stands in for the ad mediation with no video behind it: a show call stores the request and its
 * handler, and nothing more happens until the test settles it. Reward or Fail then takes the
 * stored handler, calls it and raises the matching events. The public fields set what the queries
 * answer and keep what was asked for.
 */
#pragma once
// The ad mediation for tests: it records each request and lets the test
// settle the video's outcome (a reward, a credited error, a failure before
// the start), raising the events as the mediation does.

#include <memory>
#include <string>
#include <vector>

#include "ads/ports/AdVideos.h"

namespace Testing {

class FakeAdVideos final : public AdVideos {
public:
    struct Request {
        std::string adUnitId, placement, details;
        std::shared_ptr<IAdMediationDelegate> handler;
    };

    bool isInitialized() const override { return initialized; }
    void Initialize() override {
        ++initializeCalls;
        // With initializeSucceeds false the call is still counted, but `initialized` keeps its
        // value. As that starts true, a test of a failed start must clear it first.
        if (initializeSucceeds)
            initialized = true;
    }
    bool isAdAvailable() const override { return available; }
    bool isAdPlaying() const override { return playing; }

    void ShowRewardedVideoAd(const std::string& adUnitId, const std::string& placementName,
                             std::shared_ptr<IAdMediationDelegate> handler,
                             const std::string& details) override {
        // Before initialisation the request is dropped: it is not recorded and its handler is
        // never called.
        if (!initialized)
            return;
        // The handler is copied into the record before it is moved into `current`; the other way
        // round would record a null one.
        requests.push_back({adUnitId, placementName, details, handler});
        current = std::move(handler);
        playing = true;
    }
    void ShowSimulatedRewardedVideoAd(std::shared_ptr<IAdMediationDelegate> handler) override {
        // Takes the same path, so it shows up in `requests` with empty strings.
        ShowRewardedVideoAd("", "", std::move(handler), "");
    }
    void ShowInterstitialAds(const std::string& interstitialPlacement) override {
        interstitials.push_back(interstitialPlacement);
    }
    std::string GetAdPlacementName(const std::string& trigger) const override {
        return placementPrefix + trigger;
    }
    const SoftCurrencyAdInfo* softCurrencyAdInfo() const override {
        return hasSoftCurrencyInfo ? &softCurrencyInfo : nullptr;
    }

    // The running video starts playing.
    void StartVideo() { started.Invoke(); }
    // The running video's outcome: the reward (hasError false), a credited
    // error (true), or a failure before the start (the message).
    void Reward(bool hasError = false) {
        // Emptying `current` and clearing `playing` before the callback lets the handler ask for
        // another video from inside it: the new request's handler and playing = true then survive
        // this call. A second Reward without a new request calls no handler but still raises both
        // events.
        std::shared_ptr<IAdMediationDelegate> handler = std::move(current);
        playing = false;
        if (handler)
            handler->GiveVideoReward(hasError);
        rewarded.Invoke();
        completed.Invoke();
    }
    void Fail(const std::string& message) {
        std::shared_ptr<IAdMediationDelegate> handler = std::move(current);
        playing = false;
        // Listeners hear of the error before the handler does, whereas Reward calls the handler
        // first.
        error.Invoke();
        if (handler)
            handler->HandleVideoRewardFailed(message);
        completed.Invoke();
    }
    void Close() {
        closed.Invoke();
        SetAvailable(false);
    }
    void SetAvailable(bool value) {
        // Set before the event, so a listener that asks isAdAvailable gets the new value. The
        // event is raised even when the value is unchanged.
        available = value;
        availability.Invoke(value);
    }

    Engine::Subscribable<bool>& onVideoAvailabilityChanged() override { return availability; }
    Engine::Subscribable<>& onVideoStarted() override { return started; }
    Engine::Subscribable<>& onAdRewarded() override { return rewarded; }
    Engine::Subscribable<>& onAdError() override { return error; }
    Engine::Subscribable<>& onCompleteWatchVideo() override { return completed; }
    Engine::Subscribable<>& onVideoClosed() override { return closed; }

    bool initialized = true, initializeSucceeds = true, available = true, playing = false;
    int initializeCalls = 0;
    std::string placementPrefix;
    bool hasSoftCurrencyInfo = false;
    SoftCurrencyAdInfo softCurrencyInfo;
    std::vector<Request> requests;
    std::vector<std::string> interstitials;
    std::shared_ptr<IAdMediationDelegate> current;
    Engine::Event<bool> availability;
    Engine::Event<> started, rewarded, error, completed, closed;
};

}  // namespace Testing
