#pragma once
// GoalState: one goal track (easy, medium or hard) of a content mode's
// progress: which goal of the current season the track works on, which goal
// indexes are complete, and the counters the game adds to while the goal runs.
// The goal service reads the counters, completes the goal and picks the next.
//
// The season's goal lists, the goal's targets and the economy figures the time
// estimate needs belong to later subsystems; the caller passes them as a
// GoalStateContext, so the record asks no service itself.
//
// Counters refuse amounts that are NaN, infinite or negative (logged, the old
// value kept), and reads repair such values from a save (see SavedValues.h).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/TimeSpan.h"
#include "player/records/CratesOpened.h"
#include "save/records/GSObject.h"

class GoalTargetData;

enum class GoalType : int32_t { None = 0, Easy = 1, Medium = 2, Hard = 3 };

// What a goal state reads of the season, the goal design data and the economy.
class GoalStateContext {
public:
    // The current content's ad bonus while it runs.
    struct AdBonus {
        Engine::TimeSpan remaining;
        double baseBonusValue = 0;
    };

    virtual ~GoalStateContext() = default;
    // The current season's goal list of the type (Easy, Medium, Hard); empty
    // without a season or for None.
    virtual std::vector<std::shared_ptr<GoalTargetData>> GoalList(GoalType type) const = 0;
    // The goal's fixed cash-collect requirement.
    virtual double CashCollectRequired(const GoalTargetData& goal) const = 0;
    // The value of the goal's dynamic cash equation now; none when it has none.
    virtual std::optional<double> EvaluateDynamicCash(const GoalTargetData& goal) const = 0;
    // The goal's dynamicCashDurationFallback, in seconds.
    virtual double DynamicCashDurationFallback(const GoalTargetData& goal) const = 0;
    // The highest cash per second of the current content's businesses.
    virtual double HighestBusinessCashPerSecond() const = 0;
    // The current cash per second of each business of the current season's
    // active list that has auto-collect (those without add nothing).
    virtual std::vector<double> AutoCollectCashPerSecond() const = 0;
    // The current content's ad bonus when it is active.
    virtual std::optional<AdBonus> ActiveAdBonus() const = 0;
};

class GoalState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(GoalState)
public:
    GoalState();

    // Stored by name; a name that is none of the four reads as None (logged).
    GoalType currentGoalType();
    void SetCurrentGoalType(GoalType type);
    int32_t currentGoalIndex();
    void SetCurrentGoalIndex(int32_t index) { SetProperty(index, "currentGoalIndex"); }
    double currentDynamicCashCollectRequired();
    void SetCurrentDynamicCashCollectRequired(double value);
    std::vector<int32_t> completedGoalIndexes();
    int32_t numGoalsComplete();
    bool completedViaCredit() { return GetProperty<bool>(false, "completedViaCredit"); }
    void SetCompletedViaCredit(bool value) { SetProperty(value, "completedViaCredit"); }
    // Made and stored on first read (also over a value that is no record).
    std::shared_ptr<CratesOpened> cratesOpened();

    // The counters. Amounts are doubles; the whole-number counters below
    // them are counts (use PlayerSavedValues::SaturatingAdd to add to them).
    double cashCollected() { return Amount("cashCollected"); }
    void SetCashCollected(double value) { SetAmount(value, "cashCollected"); }
    double liquorCollected() { return Amount("liquorCollected"); }
    void SetLiquorCollected(double value) { SetAmount(value, "liquorCollected"); }
    double liquorSpent() { return Amount("liquorSpent"); }
    void SetLiquorSpent(double value) { SetAmount(value, "liquorSpent"); }
    double zoltCoinsSpent() { return Amount("zoltCoinsSpent"); }
    void SetZoltCoinsSpent(double value) { SetAmount(value, "zoltCoinsSpent"); }
    double cardsCollected() { return Amount("cardsCollected"); }
    void SetCardsCollected(double value) { SetAmount(value, "cardsCollected"); }
    double repeatersCollected() { return Amount("repeatersCollected"); }
    void SetRepeatersCollected(double value) { SetAmount(value, "repeatersCollected"); }
    int32_t tradesCompleted() { return Count("tradesCompleted"); }
    void SetTradesCompleted(int32_t value) { SetCount(value, "tradesCompleted"); }
    int32_t characterUpgradesCompleted() { return Count("characterUpgradesCompleted"); }
    void SetCharacterUpgradesCompleted(int32_t value) { SetCount(value, "characterUpgradesCompleted"); }
    int32_t repeaterUpgradesCompleted() { return Count("repeaterUpgradesCompleted"); }
    void SetRepeaterUpgradesCompleted(int32_t value) { SetCount(value, "repeaterUpgradesCompleted"); }
    int32_t businessUpgradesCompleted() { return Count("businessUpgradesCompleted"); }
    void SetBusinessUpgradesCompleted(int32_t value) { SetCount(value, "businessUpgradesCompleted"); }
    int32_t costumeUpgradesCompleted() { return Count("costumeUpgradesCompleted"); }
    void SetCostumeUpgradesCompleted(int32_t value) { SetCount(value, "costumeUpgradesCompleted"); }
    int32_t customersPurchased() { return Count("customersPurchased"); }
    void SetCustomersPurchased(int32_t value) { SetCount(value, "customersPurchased"); }

    // Makes the goal the tracked one (by the first of the easy, medium and hard
    // lists that holds it) and fixes its dynamic cash target.
    void SetCurrentGoal(const std::shared_ptr<GoalTargetData>& goal, const GoalStateContext& context);
    // The tracked goal; null for None or an index beyond the list.
    std::shared_ptr<GoalTargetData> GetTrackedGoal(const GoalStateContext& context);

    // Appends the index (no duplicate check).
    void CompleteGoalIndex(int32_t index) { AddItemToListProperty(index, "completedGoalIndexes"); }
    bool IsGoalIndexComplete(int32_t index);
    void CompleteViaCredit() { SetCompletedViaCredit(true); }

    // Ends the tracked goal's progress: no goal, every counter 0, no crates;
    // the completed indexes stay.
    void ResetGoalProgress();
    // Also empties the completed indexes.
    void Reset();

    // The time until the tracked goal's cash target is reached at today's
    // rate; the maximum duration for never.
    Engine::TimeSpan GetTimeUntilGoalIsComplete(const GoalStateContext& context);
    Engine::TimeSpan CalculateGoalTimeWithBonus(const GoalStateContext::AdBonus& bonus, double targetCash,
                                                const GoalStateContext& context);
    double CalculateCurrentCashPerSecond(const GoalStateContext& context, double multiplier = 1.0);
    double CalculateCashOverTime(Engine::TimeSpan duration, double cashPerSecond);
    double CalculateCashOverTime(Engine::TimeSpan duration, const GoalStateContext& context);
    double CalculateSecondsToCompleteGoal(double targetCash, double cashPerSecond);
    double CalculateSecondsToCompleteGoal(double targetCash, const GoalStateContext& context);
    // That many seconds; the maximum duration when they do not fit (NaN included).
    static Engine::TimeSpan TimeSpanFromSeconds(double seconds);

    static std::string GoalTypeName(GoalType type);

private:
    double Amount(const char* key);
    void SetAmount(double value, const char* key);
    int32_t Count(const char* key);
    void SetCount(int32_t value, const char* key);
};
