/*
 * Answers look-ups on the ad mediation settings and registers the asset with its nested records.
 * The tables are scanned in authored order and the first match decides.
 */
#include "data/records/AdMediationConfigurationData.h"

#include <cmath>

#include "data/records/CoreFieldCodecs.h"

using Config = AdMediationConfigurationData;

// These reuse the field lists that declare the members in the header, so a field added to a list
// needs no edit here.
MOORFIELD_RECORD_DESCRIBE(Config::AdPlacement, MOORFIELD_AD_PLACEMENT)
MOORFIELD_RECORD_DESCRIBE(Config::RewardableAdMediationError, MOORFIELD_REWARDABLE_AD_MEDIATION_ERROR)
MOORFIELD_RECORD_DESCRIBE(Config::AdMediationErrors, MOORFIELD_AD_MEDIATION_ERRORS)
MOORFIELD_RECORD_DESCRIBE(Config, MOORFIELD_AD_MEDIATION_CONFIGURATION)

std::string Config::RewardableAdMediationError::ToString() const {
    return std::string("[isRewarded:") + (_isRewarded ? "True" : "False") + "] " + _error.ToString();
}

// Returns copies of the errors without their reward flags.
std::vector<AdMediationError> Config::AdMediationErrors::adMediationErrors() const {
    std::vector<AdMediationError> errors;
    errors.reserve(_errors.size());
    for (const RewardableAdMediationError& entry : _errors)
        errors.push_back(entry.error());
    return errors;
}

bool Config::AdMediationErrors::IsErrorMessageRewardable(const AdMediationError& error) const {
    // With entries {E, false} and {E, true}, a query for E passes over the first and returns true
    // at the second.
    for (const RewardableAdMediationError& entry : _errors)
        if (entry.isRewarded() && entry.error() == error)
            return true;
    return false;
}

double Config::liquorVideoAdInterval(UserDataContent mode, std::optional<double> eventInterval) const {
    // The event interval counts only in event mode and when finite and not negative: 90 or 0 is
    // returned as given, while -1, NaN or infinity gives the permanent interval.
    if (mode == UserDataContent::TimeLimitedEvent && eventInterval && std::isfinite(*eventInterval) &&
        *eventInterval >= 0)
        return *eventInterval;
    return permanentLiquorVideoAdInterval();
}

std::string Config::uniqueUserId(const std::string& storeUid) const {
    // The delegate is called each time and its answer is returned even when empty; storeUid is
    // used only if no delegate is set.
    return _getUserIdentifier ? _getUserIdentifier() : storeUid;
}

std::string Config::GetAdPlacementName(const std::string& trigger) const {
    // A matching row with an empty placement name gives the same result as no match.
    for (const AdPlacement& placement : _adPlacements)
        if (placement.trigger() == trigger)
            return placement.placementName();
    return {};
}

void RegisterAdMediationConfigurationTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        // Parts are registered before the records that hold them: this error before the rewardable
        // error, that one before the list, and the list and placements before the asset.
        RegisterAdMediationErrorType();
        Fields::Register<Config::AdPlacement>("AdMediationConfigurationData.AdPlacement",
                                              Config::AdPlacement::SerialisedFields());
        Fields::Register<Config::RewardableAdMediationError>(
            "AdMediationConfigurationData.RewardableAdMediationError",
            Config::RewardableAdMediationError::SerialisedFields());
        Fields::Register<Config::AdMediationErrors>("AdMediationConfigurationData.AdMediationErrors",
                                                    Config::AdMediationErrors::SerialisedFields());
        Fields::Register<Config, Engine::Asset>("AdMediationConfigurationData", Config::SerialisedFields());
        return true;
    }();
    (void)once;
}
