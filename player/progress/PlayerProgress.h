#pragma once
// The player's progress, the part of the player-state service behind its
// EventProgress, SeasonProgress, GoalCounters, PlayerBusinesses,
// PlayerRepeaters, PlayerTrades, NotificationQueries and PlayerCrates ports:
// the saved event and season of each world, the goal tracks, the player's
// businesses, repeaters and trade states, the crates and their free timer, and
// the event milestone walk, with their events.
//
// Threading: main thread; every event is raised inside the call that causes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CrateType.h"
#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"

class AbstractBusiness;
class AbstractBusinessData;
class Business;
class PlayerItems;
class PlayerWallet;
class PlayerWorlds;
class Repeater;
class RepeaterData;
class TradeData;
class TradeState;
class UserProgressData;

class PlayerProgress {
public:
    // The trades ask the wallet and the cards what the player holds.
    PlayerProgress(const PlayerWorlds& worlds, const PlayerWallet& wallet, const PlayerItems& items)
        : worlds_(worlds), wallet_(wallet), items_(items) {}
    PlayerProgress(const PlayerProgress&) = delete;
    PlayerProgress& operator=(const PlayerProgress&) = delete;

    // --- event progress and seasons ---
    std::optional<std::string> eventProgressContentName() const;
    void ResetEventProgress(const std::string& contentName);
    bool forceDebugEventTimes() const;
    void ClearNextEventTimes();
    int32_t currentSeasonIndex() const;
    int32_t GetSeasonIndex(UserDataContent content) const;
    // "main-game", or the event's id in an event.
    std::string GetContentIDForTelvar() const;

    // --- goal tracks (each of the world's three tracks counts) ---
    void AddGoalBusinessUpgradesCompleted(int32_t amount);
    void AddGoalCustomersPurchased(int32_t amount);
    void AddGoalCostumeUpgradesCompleted(int32_t amount);
    void AddGoalRepeatersCollected(UserDataContent content, double amount);
    void AddGoalTradesCompleted(UserDataContent content, int32_t amount);

    // --- businesses, repeaters, trades ---
    std::vector<std::shared_ptr<Business>> GetBusinesses(UserDataContent content) const;
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const;
    bool HasAutoCollectingBusiness(UserDataContent content) const;
    int32_t highestBusinessLevel() const;
    void SetHighestBusinessLevel(int32_t level);
    Engine::DateTime adBonusEndTimeUtc() const;
    Engine::DateTime lastActiveTime() const;
    double cashWhileAway() const;
    void AddCashWhileAway(double amount);
    void ClearCashWhileAway();
    std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data, UserDataContent content) const;
    std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent content) const;
    std::shared_ptr<TradeState> GetTradeState(UserDataContent content) const;
    std::shared_ptr<TradeState> tradeState() const;
    bool CanAffordTrade(const TradeData& trade) const;
    bool notificationPermissionRequested() const;

    // --- crates ---
    void AddCrate(CrateType type, int32_t amount);
    void CloseCrate(CrateType type) { crateClosed_.Invoke(type); }
    Engine::Subscribable<CrateType>& onCrateOpened() { return crateOpened_; }
    Engine::Subscribable<CrateType>& onCrateClosed() { return crateClosed_; }
    // Seconds until the free timer crate; never negative.
    double timeUntilFreeCrate() const;
    // The seconds since the last free crate, stored in the current world.
    void UpdateTimerCrateSeconds();

    // --- ascension and milestones ---
    // Resets the current world's season state for `newSeasonIndex` (goal
    // tracks, businesses, boss fight, trades, store cards); `startingCash`
    // runs between the businesses' reset and the cash-rate update.
    void ResetSeasonOnAscension(UserProgressData& record, int32_t newSeasonIndex,
                                const std::function<void()>& startingCash);
    int32_t WalkMilestones(int32_t stored, int32_t current);
    void RefreshMilestoneProgress(int32_t currentIndex);
    // The same up to the running event's current milestone index (nothing without one).
    void RefreshMilestoneProgress();
    Engine::Subscribable<int32_t>& OnEventMilestoneCompleted() { return milestoneCompleted_; }

private:
    // The timer crate's local notification, when the player allowed notifications.
    void ScheduleTimerCrateNotification() const;
    const PlayerWorlds& worlds_;
    const PlayerWallet& wallet_;
    const PlayerItems& items_;
    Engine::Event<int32_t> milestoneCompleted_;
    Engine::Event<CrateType> crateOpened_;
    Engine::Event<CrateType> crateClosed_;
};
