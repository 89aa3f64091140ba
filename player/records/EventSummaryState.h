#pragma once
// EventSummaryState: what the account remembers of the time-limited event it
// last took part in ("eventSummaryState" of the player's root record, shared by
// both content modes): the event, how far the player got, the figures that
// project their progress to the event's end, and the leaderboard and reward
// flags. The leaderboards read it as the local player's entry.
//
// The milestone list and leaderboard reward tiers are event assets; the
// summary keeps them once loaded, through a loader its caller passes (the
// asset layer is not the record's to reach).
//
// Amount setters refuse NaN, infinite and negative values (logged); reads
// repair such values and dates that do not convert (see SavedValues.h).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"
#include "save/records/GSObject.h"

class EventSummaryState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(EventSummaryState)
public:
    // What the summary reads of an event's milestone list: its cash thresholds.
    class MilestoneList {
    public:
        virtual ~MilestoneList() = default;
        virtual std::vector<double> GetThresholds() const = 0;
    };
    // What it reads of the leaderboard reward tiers.
    class RewardTiers {
    public:
        virtual ~RewardTiers() = default;
        virtual bool HasRewards() const = 0;
    };
    // Loads the asset of that name; throws on a load error.
    using MilestoneListLoader = std::function<std::shared_ptr<const MilestoneList>(const std::string& path)>;
    using RewardTiersLoader = std::function<std::shared_ptr<const RewardTiers>(const std::string& path)>;

    static constexpr const char* DEFAULT_EVENT_ID = "";
    static constexpr const char* DEFAULT_MILESTONE_LIST_PATH = "";
    static constexpr double DEFAULT_EVENT_PROGRESS = 0.0;
    static constexpr double DEFAULT_LIQUOR = 0.0;
    static constexpr double DEFAULT_CONVERTED_LIQUOR = 0.0;
    static constexpr double DEFAULT_CASH_PER_SECOND = 0.0;
    static constexpr double DEFAULT_AD_BONUS_VALUE = 2.0;
    static constexpr bool DEFAULT_HAS_BEEN_BUCKETED = false;
    static constexpr bool DEFAULT_HAS_VIEWED_LEADERBOARD = false;
    static constexpr bool DEFAULT_HAS_COLLECTED_REWARDS = false;
    static constexpr int32_t DEFAULT_MILESTONE_PROGRESS = -1;
    static constexpr const char* HAS_COLLECTED_MILESTONE_REWARDS_PROPERTY = "hasCollectedRewards";
    static constexpr const char* HAS_COLLECTED_LEADERBOARD_REWARDS_PROPERTY =
        "hasCollectedLeaderboardRewards";

    EventSummaryState();

    std::string eventID() { return GetProperty<std::string>(std::string(DEFAULT_EVENT_ID), "eventID"); }
    void SetEventID(const std::string& id) { SetProperty(id, "eventID"); }
    std::string milestoneListPath() {
        return GetProperty<std::string>(std::string(DEFAULT_MILESTONE_LIST_PATH), "milestoneListPath");
    }
    void SetMilestoneListPath(const std::string& path) { SetProperty(path, "milestoneListPath"); }
    std::string leaderboardRewardsPath() {
        return GetProperty<std::string>(std::string(), "leaderboardRewardsPath");
    }
    void SetLeaderboardRewardsPath(const std::string& path) { SetProperty(path, "leaderboardRewardsPath"); }
    double progress() { return Amount("progress", DEFAULT_EVENT_PROGRESS); }
    void SetProgress(double value) { SetAmount(value, "progress"); }
    int32_t projectedMilestoneProgress();
    void SetProjectedMilestoneProgress(int32_t index) { SetProperty(index, "projectedMilestoneProgress"); }
    double liquor() { return Amount("liquor", DEFAULT_LIQUOR); }
    void SetLiquor(double value) { SetAmount(value, "liquor"); }
    double convertedLiquor() { return Amount("convertedLiquor", DEFAULT_CONVERTED_LIQUOR); }
    void SetConvertedLiquor(double value) { SetAmount(value, "convertedLiquor"); }
    double cashPerSecond() { return Amount("cashPerSecond", DEFAULT_CASH_PER_SECOND); }
    void SetCashPerSecond(double value) { SetAmount(value, "cashPerSecond"); }
    Engine::DateTime updatedAt() { return Date("updatedAt"); }
    void SetUpdatedAt(Engine::DateTime time) { SetProperty(time, "updatedAt"); }
    Engine::DateTime eventEndTime() { return Date("eventEndTime"); }
    void SetEventEndTime(Engine::DateTime time) { SetProperty(time, "eventEndTime"); }
    // The minimum date means no ad bonus.
    Engine::DateTime adBonusEndTime() { return Date("adBonusEndTime"); }
    void SetAdBonusEndTime(Engine::DateTime time) { SetProperty(time, "adBonusEndTime"); }
    double adBonusValue();
    void SetAdBonusValue(double value) { SetAmount(value, "adBonusValue"); }
    bool hasBeenBucketed() { return GetProperty<bool>(DEFAULT_HAS_BEEN_BUCKETED, "hasBeenBucketed"); }
    void SetHasBeenBucketed(bool value) { SetProperty(value, "hasBeenBucketed"); }
    bool hasCollectedRewards() {
        return GetProperty<bool>(DEFAULT_HAS_COLLECTED_REWARDS, HAS_COLLECTED_MILESTONE_REWARDS_PROPERTY);
    }
    void SetHasCollectedRewards(bool value) { SetProperty(value, HAS_COLLECTED_MILESTONE_REWARDS_PROPERTY); }
    bool hasCollectedLeaderboardRewards() {
        return GetProperty<bool>(false, HAS_COLLECTED_LEADERBOARD_REWARDS_PROPERTY);
    }
    void SetHasCollectedLeaderboardRewards(bool value) {
        SetProperty(value, HAS_COLLECTED_LEADERBOARD_REWARDS_PROPERTY);
    }
    bool hasViewedLeaderboard() {
        return GetProperty<bool>(DEFAULT_HAS_VIEWED_LEADERBOARD, "hasViewedLeaderboard");
    }
    void SetHasViewedLeaderboard(bool value) { SetProperty(value, "hasViewedLeaderboard"); }

    bool isCreated() { return !eventID().empty() && !milestoneListPath().empty(); }

    // The cached milestone list, loaded by name on first use; null (logged)
    // when the load fails.
    std::shared_ptr<const MilestoneList> milestoneList(const MilestoneListLoader& load);
    // The cached reward tiers, loaded on first use; load errors give null.
    std::shared_ptr<const RewardTiers> leaderboardRewardList(const RewardTiersLoader& load);
    // The milestone list the server sent (set by the event service).
    std::shared_ptr<const MilestoneList> cachedBackendMilestoneList;

    // Whether the summary is of the scheduled event with this id (none: no
    // event is scheduled).
    bool IsForCurrentEvent(const std::optional<std::string>& scheduledEventId);
    bool HasLeaderboardRewards(const RewardTiersLoader& load);

    // Clear, then the three values.
    void Create(const std::string& eventId, const std::string& milestoneListPath,
                const std::string& leaderboardRewardsPath);
    // Every stored value to its default; the loaded list and tiers dropped
    // (the server's list stays).
    void Clear();
    double CalculateCash(Engine::DateTime target);
    std::optional<std::vector<double>> GetThresholds(const MilestoneListLoader& load);
    std::optional<std::vector<double>> GetBackendThresholds() const;
    void SimulateTime(Engine::TimeSpan) {}

private:
    double Amount(const char* key, double fallback);
    void SetAmount(double value, const char* key);
    Engine::DateTime Date(const char* key);

    std::shared_ptr<const MilestoneList> _milestoneList;
    std::shared_ptr<const RewardTiers> _leaderboardRewardList;
};
