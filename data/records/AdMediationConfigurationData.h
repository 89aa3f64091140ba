#pragma once
// The ad mediation's settings asset ("AdMediationSettings.asset"): the ad
// network's key and ad units, the trigger-to-placement table the video
// features look their placement up in, the errors that still earn the reward,
// the ad bonus's times and the liquor video crew's settings.
//
// A record: what needs a service is passed in by the caller (the save store's
// user id for uniqueUserId, the running event's interval for
// liquorVideoAdInterval).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/time/SerializableTimeSpan.h"
#include "data/records/AdMediationError.h"
#include "data/records/RecordFields.h"
#include "data/records/UserDataContent.h"
#include "engine/Bundles.h"
#include "engine/TimeSpan.h"

class AdMediationConfigurationData : public Engine::Asset {
public:
    // One row of the trigger-to-placement table.
    class AdPlacement : public Engine::Record {
#define MOORFIELD_AD_PLACEMENT(F, H, P) \
    F(std::string, _trigger, trigger, ) \
    F(std::string, _placementName, placementName, )
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_AD_PLACEMENT)

    public:
        AdPlacement() = default;
        AdPlacement(std::string trigger, std::string placementName)
            : _trigger(std::move(trigger)), _placementName(std::move(placementName)) {}
    };

    // An error and whether it still earns the reward.
    class RewardableAdMediationError : public Engine::Record {
#define MOORFIELD_REWARDABLE_AD_MEDIATION_ERROR(F, H, P) \
    F(AdMediationError, _error, error, )                 \
    F(bool, _isRewarded, isRewarded, false)
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_REWARDABLE_AD_MEDIATION_ERROR)

    public:
        RewardableAdMediationError() = default;
        RewardableAdMediationError(AdMediationError error, bool isRewarded)
            : _error(std::move(error)), _isRewarded(isRewarded) {}
        // "[isRewarded:True] {code}: {description}".
        std::string ToString() const;
    };

    // The listed errors, in their authored order.
    class AdMediationErrors : public Engine::Record {
#define MOORFIELD_AD_MEDIATION_ERRORS(F, H, P) F(std::vector<RewardableAdMediationError>, _errors, errors, )
        MOORFIELD_RECORD_MEMBERS(MOORFIELD_AD_MEDIATION_ERRORS)

    public:
        AdMediationErrors() = default;
        explicit AdMediationErrors(std::vector<RewardableAdMediationError> errors)
            : _errors(std::move(errors)) {}
        // Each entry's error, in order.
        std::vector<AdMediationError> adMediationErrors() const;
        auto begin() const {
            return _errors.begin();
        }
        auto end() const {
            return _errors.end();
        }
        // True when some entry equal to `error` is marked rewarded; an equal
        // entry that is not rewarded does not end the search.
        bool IsErrorMessageRewardable(const AdMediationError& error) const;
    };

    using Span = Moorfield::Core::SerializableTimeSpan;
    using Placements = std::vector<AdPlacement>;

#define MOORFIELD_AD_MEDIATION_CONFIGURATION(F, H, P)                                          \
    H(std::string, _ironSourceIosAppKey, )                                                     \
    H(std::string, _ironSourceAndroidAppKey, )                                                 \
    F(bool, _trackNetworkState, trackNetworkState, false)                                      \
    F(float, _failsafeTimeoutMaximumSeconds, failsafeTimeoutMaximumSeconds, 10.0f)             \
    F(double, _maximumAdLoadDelayTimeSeconds, maximumAdLoadDelayTimeSeconds, 60.0)             \
    F(AdMediationErrors, _adMediationErrorsToReward, adMediationErrorsToReward, )              \
    F(Placements, _adPlacements, adPlacements, )                                               \
    H(Span, _maxBonusTime, )                                                                   \
    H(Span, _maxBonusDisplayOffset, )                                                          \
    H(Span, _bonusIncrement, )                                                                 \
    H(Span, _liquorVideoAdInterval, )                                                          \
    F(double, _liquorVideoAdReward, liquorVideoAdReward, 20.0)                                 \
    F(int32_t, _liquorVideoAdUnlockSeason, liquorVideoAdUnlockSeason, 3)                       \
    F(int32_t, _waitingPeriodForAdsAvailabilityCheck, waitingPeriodForAdsAvailabilityCheck, 0) \
    F(bool, _canliquorVideoCrewAppear, canLiquorVideoCrewAppear, true)                         \
    F(std::string, _maxAppKey, MaxAppKey, )                                                    \
    H(std::string, _maxRewardedAdUnitAndroid, )                                                \
    H(std::string, _maxRewardedAdUnitIOS, )                                                    \
    H(std::string, _maxInterstitialAdUnitAndroid, )                                            \
    H(std::string, _maxInterstitialAdUnitIOS, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_AD_MEDIATION_CONFIGURATION)

public:
    // The ad bonus's cap, the margin below the cap within which another video
    // is still offered, and the time one video adds.
    Engine::TimeSpan maxBonusTime() const {
        return Engine::TimeSpan::FromTicks(_maxBonusTime.ticks());
    }
    Engine::TimeSpan maxBonusDisplayOffset() const {
        return Engine::TimeSpan::FromTicks(_maxBonusDisplayOffset.ticks());
    }
    Engine::TimeSpan bonusIncrement() const {
        return Engine::TimeSpan::FromTicks(_bonusIncrement.ticks());
    }

    // Seconds between two appearances of the liquor video crew: in the event
    // the running event's own interval (given by the caller; none when no
    // event balance is loaded, which falls back to the permanent interval).
    double liquorVideoAdInterval(UserDataContent mode, std::optional<double> eventInterval) const;
    // The permanent game's interval in seconds.
    double permanentLiquorVideoAdInterval() const {
        return _liquorVideoAdInterval.totalSeconds();
    }

    // The game runs as its Android build: these answer the Android fields.
    const std::string& ironSourceAppKey() const {
        return _ironSourceAndroidAppKey;
    }
    const std::string& maxRewardedAdUnit() const {
        return _maxRewardedAdUnitAndroid;
    }
    const std::string& maxInterstitialAdUnit() const {
        return _maxInterstitialAdUnitAndroid;
    }
    const std::string& maxRewardedAdUnitAndroid() const {
        return _maxRewardedAdUnitAndroid;
    }
    const std::string& maxInterstitialAdUnitAndroid() const {
        return _maxInterstitialAdUnitAndroid;
    }

    // The user id the ad network is started with: the delegate's answer when
    // one is set, else the save store's uid the caller passes.
    std::string uniqueUserId(const std::string& storeUid) const;
    void SetUserIdentifierDelegate(std::function<std::string()> getUserIdentifier) {
        _getUserIdentifier = std::move(getUserIdentifier);
    }

    // The placement of the first row whose trigger equals `trigger` exactly;
    // empty when no row has it.
    std::string GetAdPlacementName(const std::string& trigger) const;

private:
    std::function<std::string()> _getUserIdentifier;
};

// Registers the asset and its parts with the field registry. Idempotent.
void RegisterAdMediationConfigurationTypes();
