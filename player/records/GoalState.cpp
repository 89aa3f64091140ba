/*
 * Tracks which goal the player is working on, the progress counters towards it and the goals
 * already completed, and estimates the time left. The tracked goal is saved as a list type and an
 * index, not as the goal itself, so GetTrackedGoal looks it up again in the lists of the context.
 * SetCurrentGoal also saves a cash target for dynamic goals, which GetTimeUntilGoalIsComplete
 * later reads back. The estimates divide cash by the current income, with the largest double
 * standing for "never" until TimeSpanFromSeconds turns it into the maximum span.
 */
#include "player/records/GoalState.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(GoalState, Moorfield::GenericStore::GSObject, "GoalState");

namespace {

constexpr const char* kAreaGoalState = "GoalState";
constexpr double kLargest = std::numeric_limits<double>::max();

// The keys ResetGoalProgress sets to zero. It tells whole counts from amounts by their names, so a
// new key has to fit that test.
constexpr const char* kCounters[] = {"cashCollected",
                                     "liquorCollected",
                                     "liquorSpent",
                                     "zoltCoinsSpent",
                                     "cardsCollected",
                                     "repeatersCollected",
                                     "tradesCompleted",
                                     "characterUpgradesCompleted",
                                     "repeaterUpgradesCompleted",
                                     "businessUpgradesCompleted",
                                     "costumeUpgradesCompleted",
                                     "customersPurchased"};

// A divisor of 0, below 0 or NaN gives kLargest, meaning the goal is never reached at that rate.
double Quotient(double dividend, double divisor) {
    return divisor > 0 ? dividend / divisor : kLargest;
}

// The first of the easy, medium and hard lists that holds the goal, and its index there.
std::optional<std::pair<GoalType, int32_t>> FindInGoalLists(const std::shared_ptr<GoalTargetData>& goal,
                                                            const GoalStateContext& context) {
    // The lists are searched in this order and compared by pointer, so a different object with
    // equal contents isn't found.
    for (GoalType type : {GoalType::Easy, GoalType::Medium, GoalType::Hard}) {
        const auto list = context.GoalList(type);
        for (size_t index = 0; index < list.size(); ++index)
            if (list[index] == goal)
                return std::pair(type, int32_t(index));
    }
    return std::nullopt;
}

}  // namespace

GoalState::GoalState() = default;

// These names are what the save holds; after renaming one, currentGoalType no longer recognises
// older saves and falls back to None.
std::string GoalState::GoalTypeName(GoalType type) {
    switch (type) {
        case GoalType::Easy:
            return "Easy";
        case GoalType::Medium:
            return "Medium";
        case GoalType::Hard:
            return "Hard";
        case GoalType::None:
            break;
    }
    return "None";
}

GoalType GoalState::currentGoalType() {
    const std::string name = GetProperty<std::string>(std::string("None"), "currentGoalType");
    for (GoalType type : {GoalType::None, GoalType::Easy, GoalType::Medium, GoalType::Hard})
        if (name == GoalTypeName(type))
            return type;
    Moorfield::Core::Debug::LogErrorFormat("[{0}] The saved goal type \"{1}\" is unknown; None is used.",
                                           kAreaGoalState, name);
    // Overwrites the unknown name so that later reads succeed and the error isn't logged each
    // time.
    SetCurrentGoalType(GoalType::None);
    return GoalType::None;
}

void GoalState::SetCurrentGoalType(GoalType type) {
    SetProperty(GoalTypeName(type), "currentGoalType");
}

int32_t GoalState::currentGoalIndex() {
    return PlayerSavedValues::ReadInt(*this, "currentGoalIndex", 0, kAreaGoalState);
}

double GoalState::currentDynamicCashCollectRequired() {
    return Amount("currentDynamicCashCollectRequired");
}

void GoalState::SetCurrentDynamicCashCollectRequired(double value) {
    SetAmount(value, "currentDynamicCashCollectRequired");
}

std::vector<int32_t> GoalState::completedGoalIndexes() {
    return GetListProperty<int32_t>("completedGoalIndexes");
}

// Counts list entries, saturating at the int32 maximum; an index listed twice would count twice.
int32_t GoalState::numGoalsComplete() {
    const size_t count = GetListProperty<int32_t>("completedGoalIndexes").size();
    return count > size_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                               : int32_t(count);
}

bool GoalState::IsGoalIndexComplete(int32_t index) {
    for (int32_t completed : GetEnumerableForListProperty<int32_t>("completedGoalIndexes"))
        if (completed == index)
            return true;
    return false;
}

std::shared_ptr<CratesOpened> GoalState::cratesOpened() {
    const auto make = [] { return std::make_shared<CratesOpened>(); };
    try {
        return GetProperty<std::shared_ptr<CratesOpened>>(make, "cratesOpened");
    } catch (const Moorfield::Core::InvalidCastException&) {
        Moorfield::Core::Debug::LogErrorFormat(
            "[{0}] The saved \"cratesOpened\" is no crate record; a new one is made.", kAreaGoalState);
    }
    // The replacement is stored as well as returned, so the caller's changes go into the saved
    // record and the next read doesn't meet the wrong type again.
    std::shared_ptr<CratesOpened> made = make();
    SetProperty(made, "cratesOpened", std::nullopt, std::nullopt);
    return made;
}

double GoalState::Amount(const char* key) {
    return PlayerSavedValues::ReadAmount(*this, key, 0.0, kAreaGoalState);
}

// A refused value leaves the stored one as it was.
void GoalState::SetAmount(double value, const char* key) {
    if (!PlayerSavedValues::IsValidAmount(value)) {
        Moorfield::Core::Debug::LogErrorFormat("[{0}] Refused to set \"{1}\" to {2}.", kAreaGoalState, key,
                                               value);
        return;
    }
    SetProperty(value, key);
}

int32_t GoalState::Count(const char* key) {
    return PlayerSavedValues::ReadCount(*this, key, 0, kAreaGoalState);
}

void GoalState::SetCount(int32_t value, const char* key) {
    if (value < 0) {
        Moorfield::Core::Debug::LogErrorFormat("[{0}] Refused to set \"{1}\" to {2}.", kAreaGoalState, key,
                                               value);
        return;
    }
    SetProperty(value, key);
}

void GoalState::SetCurrentGoal(const std::shared_ptr<GoalTargetData>& goal, const GoalStateContext& context) {
    if (!goal)
        return;
    // A goal found in none of the lists leaves the saved type and index unchanged.
    if (const auto place = FindInGoalLists(goal, context)) {
        SetCurrentGoalType(place->first);
        SetCurrentGoalIndex(place->second);
    }
    const std::optional<double> dynamicCash = context.EvaluateDynamicCash(*goal);
    // No value means the goal has no dynamic cash target, so the saved target isn't touched. This
    // differs from a value of 0, which is handled below.
    if (!dynamicCash)
        return;
    double target = *dynamicCash;
    // An evaluated amount of 0 is replaced by an estimate from the best business: 50 cash per
    // second and a fallback duration of 600 give a target of 30000. Without an earning business
    // the error is logged and the target is 0.
    if (target == 0.0) {
        const double highest = context.HighestBusinessCashPerSecond();
        if (highest == 0.0)
            Moorfield::Core::Debug::LogError(
                "Could not retrieve cash-per-second for any business.Are any businesses built? "
                "Dynamic cash goals should never be used as the first goal.");
        target = highest * context.DynamicCashDurationFallback(*goal);
    }
    SetCurrentDynamicCashCollectRequired(target);
}

// Gives null when no goal is tracked or the saved place no longer exists.
std::shared_ptr<GoalTargetData> GoalState::GetTrackedGoal(const GoalStateContext& context) {
    const GoalType type = currentGoalType();
    if (type == GoalType::None)
        return nullptr;
    const int32_t index = currentGoalIndex();
    const auto list = context.GoalList(type);
    // The index comes from the save and the list from the context, so the list may have become
    // shorter since the goal was chosen.
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return list[size_t(index)];
}

// Leaves the list of completed goals alone; Reset is the one that clears it too.
void GoalState::ResetGoalProgress() {
    SetCompletedViaCredit(false);
    SetCurrentGoalType(GoalType::None);
    SetCurrentGoalIndex(0);
    cratesOpened()->Reset();
    for (const char* key : kCounters) {
        // Whole counts are written as int32 and amounts as double, so a property keeps one type. A
        // whole count whose name doesn't end in "Completed" must be named here, as
        // customersPurchased is, or it would be written as 0.0.
        if (std::string_view(key).ends_with("Completed") || std::string_view(key) == "customersPurchased")
            SetProperty(int32_t(0), key);
        else
            SetProperty(0.0, key);
    }
    SetProperty(0.0, "currentDynamicCashCollectRequired");
}

void GoalState::Reset() {
    ClearListProperty("completedGoalIndexes");
    ResetGoalProgress();
}

double GoalState::CalculateCurrentCashPerSecond(const GoalStateContext& context, double multiplier) {
    double sum = 0;
    // Infinite and NaN rates are skipped so that one of them can't spoil the whole sum.
    for (double rate : context.AutoCollectCashPerSecond())
        if (std::isfinite(rate))
            sum += rate * multiplier;
    // Finite rates can still overflow when multiplied or added; the income then counts as 0, which
    // Quotient turns into "never".
    return std::isfinite(sum) ? sum : 0.0;
}

double GoalState::CalculateCashOverTime(Engine::TimeSpan duration, double cashPerSecond) {
    return duration.TotalSeconds() * cashPerSecond;
}

// Uses the income at this moment for the whole duration, with a multiplier of 1 that leaves the
// rates as they are.
double GoalState::CalculateCashOverTime(Engine::TimeSpan duration, const GoalStateContext& context) {
    return CalculateCashOverTime(duration, CalculateCurrentCashPerSecond(context, 1.0));
}

// 1000 cash at 50 per second gives 20 seconds; without income the result is the largest double,
// not infinity.
double GoalState::CalculateSecondsToCompleteGoal(double targetCash, double cashPerSecond) {
    return Quotient(targetCash, cashPerSecond);
}

double GoalState::CalculateSecondsToCompleteGoal(double targetCash, const GoalStateContext& context) {
    return CalculateSecondsToCompleteGoal(targetCash, CalculateCurrentCashPerSecond(context, 1.0));
}

Engine::TimeSpan GoalState::TimeSpanFromSeconds(double seconds) {
    // Tested first so that the result doesn't depend on how FromSeconds treats NaN.
    if (std::isnan(seconds))
        return Engine::TimeSpan::MaxValue();
    try {
        return Engine::TimeSpan::FromSeconds(seconds);
    } catch (const std::exception&) {
        // Seconds too large for a time span, such as kLargest, end here as the maximum span.
        return Engine::TimeSpan::MaxValue();
    }
}

// The maximum span is the answer both when there is nothing to estimate and when the goal can't be
// reached at the current income.
Engine::TimeSpan GoalState::GetTimeUntilGoalIsComplete(const GoalStateContext& context) {
    const std::shared_ptr<GoalTargetData> goal = GetTrackedGoal(context);
    if (!goal)
        return Engine::TimeSpan::MaxValue();
    double target = context.CashCollectRequired(*goal);
    // A goal with a fixed requirement uses it directly; otherwise it must have a dynamic target
    // above 0.
    if (!(target > 0)) {
        const std::optional<double> dynamicCash = context.EvaluateDynamicCash(*goal);
        if (!dynamicCash || !(*dynamicCash > 0))
            return Engine::TimeSpan::MaxValue();
        // The evaluated amount only shows that the goal is dynamic. The target is the one
        // SetCurrentGoal saved, so it doesn't shift as the evaluation changes.
        target = currentDynamicCashCollectRequired();
        if (!(target > 0))
            return Engine::TimeSpan::MaxValue();
    }
    const double remaining = target - cashCollected();
    if (const std::optional<GoalStateContext::AdBonus> bonus = context.ActiveAdBonus())
        return CalculateGoalTimeWithBonus(*bonus, remaining, context);
    return TimeSpanFromSeconds(Quotient(remaining, CalculateCurrentCashPerSecond(context, 1.0)));
}

// The current rate already contains the bonus. With a rate of 10, a bonus value of 2, 30 s of
// bonus left and 500 cash to go, the bonus yields 300 in 30 s and the other 200 take 40 s at a
// rate of 5, so 70 s in all.
Engine::TimeSpan GoalState::CalculateGoalTimeWithBonus(const GoalStateContext::AdBonus& bonus,
                                                       double targetCash, const GoalStateContext& context) {
    const double rate = CalculateCurrentCashPerSecond(context, 1.0);
    const double bonusCash = bonus.remaining.TotalSeconds() * rate;
    double seconds = 0;
    // The goal is reached before the bonus ends, so the lower rate plays no part: 200 cash in the
    // same example takes 20 s.
    if (bonusCash > targetCash) {
        seconds = Quotient(targetCash, rate);
    } else {
        const double baseRate = CalculateCurrentCashPerSecond(context, 1.0 / bonus.baseBonusValue);
        const double withBonus = Quotient(bonusCash, rate);
        const double withoutBonus = Quotient(targetCash - bonusCash, baseRate);
        // If either part is never finished the whole isn't either; adding two kLargest values
        // would overflow to infinity.
        seconds = withBonus == kLargest || withoutBonus == kLargest ? kLargest : withBonus + withoutBonus;
    }
    return TimeSpanFromSeconds(seconds);
}
