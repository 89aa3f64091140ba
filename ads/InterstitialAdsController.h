#pragma once
// Features::InterstitialAds::InterstitialAdsController: whether interstitial
// ads may be loaded and shown, for the main game and for the time-limited
// event, and how long a show waits for the ad to load. Our server answers
// "showInterstitialAdsMain" / "showInterstitialAdsEvent" (the feature flags);
// the remote settings "InterstitialAdSettings_Main" / "_Event" can tighten the
// gate and carry the load time-out. Every value is mirrored in the engine's
// preferences, so the gate works offline with the values last received.
//
// A plain object made on first use and kept for the process (in the wiring).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"

namespace Services::RemoteConfig {
class InterstitialAdSettings;
}

namespace Features::InterstitialAds {

using InterstitialAdSettings = Services::RemoteConfig::InterstitialAdSettings;

class InterstitialAdsController {
public:
    static constexpr const char* IsInterstitialAdsFeatureEnableMainKey = "isInterstitialAdsFeatureEnableMain";
    static constexpr const char* IsInterstitialAdsFeatureEnableEventKey =
        "isInterstitialAdsFeatureEnableEvent";
    static constexpr const char* IsFirebaseInterstitialAdsEnabledMainKey =
        "isFirebaseInterstitialAdsEnabledMainKey";
    static constexpr const char* IsFirebaseInterstitialAdsEnabledEventKey =
        "isFirebaseInterstitialAdsEnabledEventKey";
    static constexpr const char* IsFirebaseInterstitialAdsEnabledAfterTimerTrunkMainKey =
        "isFirebaseInterstitialAdsEnabledAfterTimerTrunkMainKey";
    static constexpr const char* IsFirebaseInterstitialAdsEnabledAfterTimerTrunkEventKey =
        "isFirebaseInterstitialAdsEnabledAfterTimerTrunkEventKey";
    static constexpr const char* IsFirebaseInterstitialAdsEnabledOverrideOskelMainKey =
        "isFirebaseInterstitialAdsEnabledOverrideOskelMainKey";
    static constexpr const char* IsFirebaseInterstitialAdsEnabledOverrideOskelEventKey =
        "isFirebaseInterstitialAdsEnabledOverrideOskelEventKey";
    static constexpr const char* InterstitialAdsTimeoutMainKey = "isInterstitialAdsTimeoutMain";
    static constexpr const char* InterstitialAdsTimeoutEventKey = "isInterstitialAdsTimeoutEvent";
    // The load time-out used offline when none was ever stored.
    static constexpr float InterstitialAdsTimeout = 3.5f;

    static InterstitialAdsController& Get();
    // A fresh controller (tests; the process keeps one otherwise).
    static void ResetForTests();

    // The cached remote setting, else looked up (and cached when found).
    std::shared_ptr<InterstitialAdSettings> MainInterstitialAdSettings();
    std::shared_ptr<InterstitialAdSettings> EventInterstitialAdSettings();

    void GetSettingsFromFirebase();
    void LoadFirebaseSettingsWhileOffline();
    // The reply handlers: a boolean sets the flag, anything else clears it.
    void UpdateInterstitialAdsDataMain(const Engine::Json& value);
    void UpdateInterstitialAdsDataEvent(const Engine::Json& value);

    bool ShouldLoadInterstitialAds() const;
    bool IsInterstitialAdsEnable() const;
    bool AdAvailableInDebugMenu() const;
    float InterstitialAdLoadTimer() const;

    // Whether the mediation has a rewarded video loaded (it sets this while it runs).
    std::function<bool()> rewardedVideoAvailable;

    // The developer console's line.
    std::string Describe() const;

    bool _isInterstitialAdsFeatureEnableMain = false;
    bool _isInterstitialAdsFeatureEnableEvent = false;
    bool _isFirebaseInterstitialAdsEnabledMain = false;
    bool _isFirebaseInterstitialAdsEnabledEvent = false;
    bool _isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain = false;
    bool _isFirebaseInterstitialAdsAfterTimerTrunkEnabledEvent = false;
    bool _isFirebaseInterstitialAdsOverrideOskelEnabledMain = false;
    bool _isFirebaseInterstitialAdsOverrideOskelEnabledEvent = false;
    float _interstitialAdsTimerMain = 0;
    float _interstitialAdsTimerEvent = 0;

private:
    InterstitialAdsController() = default;
    std::shared_ptr<InterstitialAdSettings> _mainInterstitialAdSettings;
    std::shared_ptr<InterstitialAdSettings> _eventInterstitialAdSettings;
};

}  // namespace Features::InterstitialAds
