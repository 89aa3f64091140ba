#pragma once
// The ad network as the game calls it: the start with an app key and a user
// id, rewarded and interstitial ads by ad unit (load, ready, show), the
// network's callbacks with the ad's info or the error, the revenue of every
// impression, the consent platform's flow for users in the GDPR region and
// the device's tracking authorisation.
//
// The network answers later, never inside the call that asked: the start,
// loads and shows come back through the events in a later frame.
//
// LocalAdNetwork (sdk/ads/LocalAdNetwork.h) plays the network on this machine;
// there is no real network behind it. The game's set-up hands it to whoever
// uses it; there is no process-wide one.
//
// Threading: main thread only; the events are raised on the frame loop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Event.h"

namespace Sdk::Ads {

// What the network knows of the ad it loaded or showed.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string placement;
    std::string networkName;
    std::string creativeIdentifier;
    // "REWARDED" or "INTER".
    std::string adFormat;
    // In US dollars.
    double revenue = 0;
};

// The network's error: its code and message; ToString gives the message.
struct AdError {
    int32_t code = 0;
    std::string message;
    std::string ToString() const { return message; }
};

// The network's own error codes.
namespace ErrorCodes {
inline constexpr int32_t kNoFill = 204;
inline constexpr int32_t kNoNetwork = -1009;
inline constexpr int32_t kDisplayFailed = -4205;
inline constexpr int32_t kNotReady = -24;
}  // namespace ErrorCodes

// Where the consent rules put the user.
enum class ConsentFlowUserGeography : int32_t { Unknown = 0, Gdpr = 1, Other = 2 };

struct SdkConfiguration {
    ConsentFlowUserGeography consentFlowUserGeography = ConsentFlowUserGeography::Unknown;
};

// The consent platform's error; code 3 means the form was not required.
struct ConsentFlowError {
    int32_t code = 0;
    std::string message;
};

// The device's tracking authorisation.
enum class TrackingAuthorizationStatus : int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the network; onSdkInitialized follows in a later frame.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual SdkConfiguration GetSdkConfiguration() const = 0;
    virtual bool HasUserConsent() const = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetVerboseLogging(bool on) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void LoadRewardedAd(const std::string& adUnit) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                                const std::string& customData) = 0;
    virtual void LoadInterstitial(const std::string& adUnit) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
    virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                  const std::string& customData) = 0;

    // The consent platform's flow for a user already known to the app; the
    // callback hears its error, none when the user answered.
    virtual void ShowCmpForExistingUser(std::function<void(std::optional<ConsentFlowError>)> done) = 0;

    // The device's tracking authorisation: its status, and the system prompt
    // that answers it (the callback hears the status after the answer).
    virtual TrackingAuthorizationStatus GetTrackingAuthorizationStatus() const = 0;
    virtual void RequestTrackingAuthorization() = 0;
    Engine::Event<TrackingAuthorizationStatus> onTrackingAuthorizationStatus;

    Engine::Event<const SdkConfiguration&> onSdkInitialized;

    Engine::Event<const std::string&, const AdInfo&> onRewardedAdLoaded;
    Engine::Event<const std::string&, const AdError&> onRewardedAdLoadFailed;
    Engine::Event<const std::string&, const AdInfo&> onRewardedAdDisplayed;
    Engine::Event<const std::string&, const AdInfo&> onRewardedAdClicked;
    Engine::Event<const std::string&, const AdInfo&> onRewardedAdRevenuePaid;
    Engine::Event<const std::string&, const AdInfo&> onRewardedAdHidden;
    Engine::Event<const std::string&, const AdError&, const AdInfo&> onRewardedAdDisplayFailed;
    Engine::Event<const std::string&, const AdInfo&> onRewardedAdReceivedReward;

    Engine::Event<const std::string&, const AdInfo&> onInterstitialLoaded;
    Engine::Event<const std::string&, const AdError&> onInterstitialLoadFailed;
    Engine::Event<const std::string&, const AdInfo&> onInterstitialDisplayed;
    Engine::Event<const std::string&, const AdInfo&> onInterstitialClicked;
    Engine::Event<const std::string&, const AdInfo&> onInterstitialHidden;
    Engine::Event<const std::string&, const AdError&, const AdInfo&> onInterstitialDisplayFailed;
    Engine::Event<const std::string&, const AdInfo&> onInterstitialRevenuePaid;
};

}  // namespace Sdk::Ads
