/*
 * Stores one event's summary and derives cash projections, thresholds and reward checks from it.
 * Amounts and dates pass through the private helpers, which name this record as the area for the
 * shared read functions. The milestone list and reward tiers are loaded on demand from the stored
 * paths and kept in memory until Clear, so Create, which clears first, is what switches the
 * summary to another event.
 */
#include "player/records/EventSummaryState.h"

#include <exception>

#include "core/Debug.h"
#include "player/records/EventSummaryUtils.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(EventSummaryState, Moorfield::GenericStore::GSObject, "EventSummaryState");

namespace {

constexpr const char* kArea = "EventSummaryState";

}  // namespace

EventSummaryState::EventSummaryState() = default;

double EventSummaryState::Amount(const char* key, double fallback) {
    return PlayerSavedValues::ReadAmount(*this, key, fallback, kArea);
}

// A refused value leaves the stored one in place: with progress at 40, setting -1 logs an error
// and progress stays 40.
void EventSummaryState::SetAmount(double value, const char* key) {
    if (!PlayerSavedValues::IsValidAmount(value)) {
        Moorfield::Core::Debug::LogErrorFormat("[{0}] Refused to set \"{1}\" to {2}.", kArea, key, value);
        return;
    }
    SetProperty(value, key);
}

Engine::DateTime EventSummaryState::Date(const char* key) {
    return PlayerSavedValues::ReadDate(*this, key, Engine::DateTime::MinValue(), kArea);
}

int32_t EventSummaryState::projectedMilestoneProgress() {
    return PlayerSavedValues::ReadInt(*this, "projectedMilestoneProgress", DEFAULT_MILESTONE_PROGRESS, kArea);
}

double EventSummaryState::adBonusValue() {
    return Amount("adBonusValue", DEFAULT_AD_BONUS_VALUE);
}

std::shared_ptr<const EventSummaryState::MilestoneList> EventSummaryState::milestoneList(
    const MilestoneListLoader& load) {
    // Once a list is held, neither the loader nor the path is looked at again, so setting a new
    // path alone doesn't change the result. After a failed load the pointer is still null and the
    // next call tries again. Without a loader, only a list already held is returned.
    if (!_milestoneList && load) {
        const std::string path = milestoneListPath();
        try {
            _milestoneList = load(path);
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError("Error getting milestone list at path " + path + "\n\n" +
                                             e.what());
        }
    }
    return _milestoneList;
}

std::shared_ptr<const EventSummaryState::RewardTiers> EventSummaryState::leaderboardRewardList(
    const RewardTiersLoader& load) {
    if (!_leaderboardRewardList && load) {
        try {
            // Reading the path inside the try gives the same outcome for the whole step: on an
            // error the tiers stay null, nothing is logged, and a later call retries.
            _leaderboardRewardList = load(leaderboardRewardsPath());
        } catch (const std::exception&) {
            // A summary without tiers has no leaderboard rewards.
        }
    }
    return _leaderboardRewardList;
}

// With no scheduled event the result is false, whatever id is stored.
bool EventSummaryState::IsForCurrentEvent(const std::optional<std::string>& scheduledEventId) {
    return scheduledEventId && eventID() == *scheduledEventId;
}

bool EventSummaryState::HasLeaderboardRewards(const RewardTiersLoader& load) {
    const auto tiers = leaderboardRewardList(load);
    return tiers && tiers->HasRewards();
}

void EventSummaryState::Create(const std::string& eventId, const std::string& milestoneListPath,
                               const std::string& leaderboardRewardsPath) {
    // Must come first: it resets the id and both paths, and drops the assets loaded for the
    // previous event.
    Clear();
    SetEventID(eventId);
    SetMilestoneListPath(milestoneListPath);
    SetLeaderboardRewardsPath(leaderboardRewardsPath);
}

void EventSummaryState::Clear() {
    SetEventID(DEFAULT_EVENT_ID);
    SetMilestoneListPath(DEFAULT_MILESTONE_LIST_PATH);
    SetLeaderboardRewardsPath(std::string());
    // The keys written here must match those the getters read, or a value would survive the reset.
    SetProperty(DEFAULT_EVENT_PROGRESS, "progress");
    // The default of -1 is allowed here because this is an integer index, outside the check that
    // refuses negative amounts.
    SetProperty(DEFAULT_MILESTONE_PROGRESS, "projectedMilestoneProgress");
    SetProperty(DEFAULT_LIQUOR, "liquor");
    SetProperty(DEFAULT_CONVERTED_LIQUOR, "convertedLiquor");
    SetProperty(DEFAULT_CASH_PER_SECOND, "cashPerSecond");
    SetUpdatedAt(Engine::DateTime::MinValue());
    SetEventEndTime(Engine::DateTime::MinValue());
    SetAdBonusEndTime(Engine::DateTime::MinValue());
    SetProperty(DEFAULT_AD_BONUS_VALUE, "adBonusValue");
    SetHasBeenBucketed(DEFAULT_HAS_BEEN_BUCKETED);
    SetHasCollectedRewards(DEFAULT_HAS_COLLECTED_REWARDS);
    SetHasCollectedLeaderboardRewards(false);
    SetHasViewedLeaderboard(DEFAULT_HAS_VIEWED_LEADERBOARD);
    _milestoneList.reset();
    _leaderboardRewardList.reset();
}

double EventSummaryState::CalculateCash(Engine::DateTime target) {
    return EventSummaryUtils::CalculateCash(target, updatedAt(), adBonusEndTime(), progress(),
                                            cashPerSecond(), adBonusValue());
}

// No value means that no list could be had, which differs from a list that has no thresholds.
std::optional<std::vector<double>> EventSummaryState::GetThresholds(const MilestoneListLoader& load) {
    if (const auto list = milestoneList(load))
        return list->GetThresholds();
    return std::nullopt;
}

// Never triggers a load; it answers only from the list the event service has set.
std::optional<std::vector<double>> EventSummaryState::GetBackendThresholds() const {
    if (cachedBackendMilestoneList)
        return cachedBackendMilestoneList->GetThresholds();
    return std::nullopt;
}
