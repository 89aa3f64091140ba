/*
 * Checks how a goal record tracks a goal, counts progress, estimates the time to finish and
 * survives a save. Goals are opaque handles, and FakeGoalContext answers every question about them
 * from plain fields that a test fills in first. The record stores a goal as a type and an index,
 * so each lookup passes the context in again and depends on the lists it holds at that moment.
 * CratesOpened, the nested crate counter, is tested alone and as part of the record.
 */
#include "player/records/GoalState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"

namespace goal_state_test {

namespace {

using Engine::TimeSpan;

// Goals are design data of the goals subsystem; the tests only need their
// identity, so a goal is a handle on a token the fake context knows.
std::shared_ptr<GoalTargetData> Goal(int n) {
    // Static storage gives each number one fixed address for the whole run, so two calls with the
    // same n compare equal. n must be from 0 to 7.
    static int tokens[8];
    // The aliasing constructor with an empty owner gives a pointer that is not null but owns
    // nothing, so nothing is deleted when it goes. The address belongs to an int, so it may be
    // compared but not dereferenced.
    return std::shared_ptr<GoalTargetData>(std::shared_ptr<void>(),
                                           reinterpret_cast<GoalTargetData*>(&tokens[n]));
}

// What the fake context answers for one goal. An empty dynamicCash marks a goal with a fixed
// target, while a value of 0.0 marks a dynamic goal whose evaluation gave nothing, which is a
// different case for the record.
struct GoalInfo {
    double cashCollectRequired = 0;
    std::optional<double> dynamicCash;
    double fallbackSeconds = 0;
};

// The fields are public and read at each call, so a test can change rates, lists or the bonus
// between two calls on the same context.
class FakeGoalContext : public GoalStateContext {
public:
    // A type without an entry gives an empty list, so tests fill in just the lists they need.
    std::vector<std::shared_ptr<GoalTargetData>> GoalList(GoalType type) const override {
        const auto found = lists.find(type);
        return found != lists.end() ? found->second : std::vector<std::shared_ptr<GoalTargetData>>();
    }
    double CashCollectRequired(const GoalTargetData& goal) const override {
        return Info(goal).cashCollectRequired;
    }
    std::optional<double> EvaluateDynamicCash(const GoalTargetData& goal) const override {
        return Info(goal).dynamicCash;
    }
    double DynamicCashDurationFallback(const GoalTargetData& goal) const override {
        return Info(goal).fallbackSeconds;
    }
    double HighestBusinessCashPerSecond() const override { return highest; }
    std::vector<double> AutoCollectCashPerSecond() const override { return rates; }
    std::optional<AdBonus> ActiveAdBonus() const override { return adBonus; }

    // Finds the goal's number by comparing addresses and does not read the goal, which has no real
    // object behind it. The bound of 8 has to match the token array in Goal. A goal without an
    // entry gets the defaults: no cash required, no dynamic target and no fallback.
    GoalInfo Info(const GoalTargetData& goal) const {
        for (int n = 0; n < 8; ++n)
            if (Goal(n).get() == &goal)
                return infos.count(n) ? infos.at(n) : GoalInfo();
        return {};
    }

    std::map<GoalType, std::vector<std::shared_ptr<GoalTargetData>>> lists;
    std::map<int, GoalInfo> infos;
    double highest = 0;
    std::vector<double> rates;
    std::optional<AdBonus> adBonus;
};

TEST(GoalState, AFreshStateTracksNothingAndCountsNothing) {
    auto state = std::make_shared<GoalState>();
    FakeGoalContext context;
    // With a goal in the Easy list, the null tracked goal below comes from the type None and not
    // from an empty context.
    context.lists[GoalType::Easy] = {Goal(0)};
    EXPECT_EQ(state->currentGoalType(), GoalType::None);
    EXPECT_EQ(state->currentGoalIndex(), 0);
    EXPECT_EQ(state->GetTrackedGoal(context), nullptr);
    EXPECT_EQ(state->numGoalsComplete(), 0);
    EXPECT_EQ(state->cashCollected(), 0);
    EXPECT_EQ(state->costumeUpgradesCompleted(), 0);
    EXPECT_EQ(state->cratesOpened()->GetCrateTypeAmount(CrateType::Timer), 0);
    // The property holds the type's name as a string, while currentGoalType gives the enum value.
    EXPECT_EQ(state->GetProperty<std::string>("currentGoalType"), "None");
}

TEST(GoalState, SetCurrentGoalTracksTheFirstListThatHoldsTheGoal) {
    FakeGoalContext context;
    // Goal 1 stands in both the Easy and the Medium list, each time at a different index. The
    // search goes through Easy first, so it is tracked as Easy 1 and not as Medium 0.
    context.lists[GoalType::Easy] = {Goal(0), Goal(1)};
    context.lists[GoalType::Medium] = {Goal(1), Goal(2)};
    context.lists[GoalType::Hard] = {Goal(3)};
    struct Case {
        int goal;
        GoalType type;
        int32_t index;
    };
    for (const Case& c :
         {Case{1, GoalType::Easy, 1}, Case{2, GoalType::Medium, 1}, Case{3, GoalType::Hard, 0}}) {
        auto state = std::make_shared<GoalState>();
        state->SetCurrentGoal(Goal(c.goal), context);
        EXPECT_EQ(state->currentGoalType(), c.type) << c.goal;
        EXPECT_EQ(state->currentGoalIndex(), c.index) << c.goal;
        // Looking the stored type and index up again has to lead back to the same goal.
        EXPECT_EQ(state->GetTrackedGoal(context), Goal(c.goal));
    }
}

TEST(GoalState, SetCurrentGoalWithNoGoalOrAnUnlistedOneChangesNothing) {
    FakeGoalContext context;
    context.lists[GoalType::Easy] = {Goal(0), Goal(1)};
    auto state = std::make_shared<GoalState>();
    // A goal is tracked first, so that a null or unlisted goal which cleared the tracking would be
    // seen.
    state->SetCurrentGoal(Goal(1), context);
    state->SetCurrentGoal(nullptr, context);
    state->SetCurrentGoal(Goal(5), context);
    EXPECT_EQ(state->currentGoalType(), GoalType::Easy);
    EXPECT_EQ(state->currentGoalIndex(), 1);
}

TEST(GoalState, AStoredIndexBeyondTheNewSeasonsListTracksNothing) {
    FakeGoalContext context;
    context.lists[GoalType::Medium] = {Goal(0)};
    auto state = std::make_shared<GoalState>();
    // Type and index are set without a goal, as a save can leave them after the lists have
    // changed. Index 4 is past a list of one and -1 is before it, and both must give null and not
    // read outside the list.
    state->SetCurrentGoalType(GoalType::Medium);
    state->SetCurrentGoalIndex(4);
    EXPECT_EQ(state->GetTrackedGoal(context), nullptr);
    state->SetCurrentGoalIndex(-1);
    EXPECT_EQ(state->GetTrackedGoal(context), nullptr);
}

TEST(GoalState, ADynamicTargetOfZeroFallsBackToTheHighestRateTimesTheFallback) {
    FakeGoalContext context;
    context.lists[GoalType::Easy] = {Goal(0)};
    // The goal is dynamic, its evaluation gives 0, and its fallback is 600 seconds of income.
    context.infos[0] = {0, 0.0, 600};
    struct Case {
        double highest;
        double expected;
        bool logged;
    };
    // The first case gives 12.5 * 600 = 7500. In the second no business earns yet, so the target
    // stays 0 and the error is logged.
    for (const Case& c : {Case{12.5, 7500, false}, Case{0, 0, true}}) {
        Engine::Testing::LogCapture log;
        context.highest = c.highest;
        auto state = std::make_shared<GoalState>();
        state->SetCurrentGoal(Goal(0), context);
        EXPECT_EQ(state->currentDynamicCashCollectRequired(), c.expected);
        EXPECT_EQ(log.Contains(Engine::LogType::Error,
                               "Dynamic cash goals should never be used as the first goal."),
                  c.logged);
    }
    // A target above zero is taken as it is. The highest rate is still 0 from the last case, so
    // using the fallback here would give 0 and not 321.
    context.infos[0] = {0, 321.0, 600};
    auto state = std::make_shared<GoalState>();
    state->SetCurrentGoal(Goal(0), context);
    EXPECT_EQ(state->currentDynamicCashCollectRequired(), 321.0);
}

TEST(GoalState, TheTimeEstimateDividesTheCashToGoByTheAutoCollectRate) {
    FakeGoalContext context;
    context.lists[GoalType::Easy] = {Goal(0), Goal(1)};
    context.infos[0] = {1000, std::nullopt, 0};
    // The context would evaluate this goal to 50, but the dynamic case below expects 100 / 5 = 20
    // seconds. The estimate has to use the target stored in the record and not evaluate it again.
    context.infos[1] = {0, 50.0, 0};
    struct Case {
        const char* name;
        int goal;
        std::vector<double> rates;
        double collected;
        double dynamicTarget;
        TimeSpan expected;
    };
    // The fixed target gives (1000 - 400) / (4 + 6) = 60 seconds. No rate, or a dynamic target
    // still at 0, gives the maximum, meaning no end in sight. Over-collecting is not cut off at
    // zero: (1000 - 1100) / 10 = -10 seconds.
    const Case cases[] = {
        {"fixed target", 0, {4, 6}, 400, 0, TimeSpan::FromSeconds(60)},
        {"no auto-collecting business", 0, {}, 0, 0, TimeSpan::MaxValue()},
        {"already collected", 0, {10}, 1000, 0, TimeSpan::Zero()},
        {"over-collected", 0, {10}, 1100, 0, TimeSpan::FromSeconds(-10)},
        {"dynamic target", 1, {5}, 0, 100, TimeSpan::FromSeconds(20)},
        {"dynamic target not fixed", 1, {5}, 0, 0, TimeSpan::MaxValue()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.rates = c.rates;
        auto state = std::make_shared<GoalState>();
        // Type and index are set directly because SetCurrentGoal would also store a dynamic target
        // of its own. Each case supplies that value itself.
        state->SetCurrentGoalType(GoalType::Easy);
        state->SetCurrentGoalIndex(c.goal);
        state->SetCashCollected(c.collected);
        state->SetCurrentDynamicCashCollectRequired(c.dynamicTarget);
        EXPECT_EQ(state->GetTimeUntilGoalIsComplete(context), c.expected);
    }
    // With no goal tracked there is nothing to finish, which also reads as the maximum.
    auto none = std::make_shared<GoalState>();
    EXPECT_EQ(none->GetTimeUntilGoalIsComplete(context), TimeSpan::MaxValue());
}

TEST(GoalState, TheAdBonusSplitsTheEstimateIntoTimeWithAndWithoutIt) {
    FakeGoalContext context;
    context.lists[GoalType::Easy] = {Goal(0)};
    context.infos[0] = {1500, std::nullopt, 0};
    context.rates = {10};
    // The rate of 10 already includes the bonus. Dividing it by the base value of 2 gives the 5
    // per second that remain once the 100 seconds are over.
    context.adBonus = GoalStateContext::AdBonus{TimeSpan::FromSeconds(100), 2};
    auto state = std::make_shared<GoalState>();
    state->SetCurrentGoalType(GoalType::Easy);
    // 100 s with the bonus earn 1000; the other 500 at 5 per second take 100 s.
    EXPECT_EQ(state->GetTimeUntilGoalIsComplete(context), TimeSpan::FromSeconds(200));
    // Less to go than the bonus earns: all of it at the bonus rate.
    state->SetCashCollected(1000);
    EXPECT_EQ(state->GetTimeUntilGoalIsComplete(context), TimeSpan::FromSeconds(50));
    // A bonus value of 0 leaves no rate without the bonus: never.
    context.adBonus->baseBonusValue = 0;
    // The full 1500 are open again, more than the 1000 the bonus time can earn, so the estimate
    // needs the rate without the bonus. With 500 to go it would still end within the bonus.
    state->SetCashCollected(0);
    EXPECT_EQ(state->GetTimeUntilGoalIsComplete(context), TimeSpan::MaxValue());
}

TEST(GoalState, TheCashHelpersFollowTheRate) {
    FakeGoalContext context;
    // The NaN rate is left out of the sum, 2 + 3 = 5. Added in, it would turn every result below
    // into NaN.
    context.rates = {2, 3, std::numeric_limits<double>::quiet_NaN()};
    auto state = std::make_shared<GoalState>();
    EXPECT_EQ(state->CalculateCurrentCashPerSecond(context), 5);
    // The second argument multiplies the rate, 5 * 2 = 10.
    EXPECT_EQ(state->CalculateCurrentCashPerSecond(context, 2), 10);
    EXPECT_EQ(state->CalculateCashOverTime(TimeSpan::FromSeconds(10), context), 50);
    EXPECT_EQ(state->CalculateSecondsToCompleteGoal(100, context), 20);
    // This overload takes the rate itself and not a context. A rate of zero gives the largest
    // double and not the infinity that a plain division would give.
    EXPECT_EQ(state->CalculateSecondsToCompleteGoal(100, 0.0), std::numeric_limits<double>::max());
}

TEST(GoalState, SecondsThatDoNotFitADurationGiveTheMaximum) {
    // The first value is what CalculateSecondsToCompleteGoal returns for a rate of zero. The large
    // negative value also gives the maximum, so the result does not follow the sign once the
    // seconds do not fit.
    const double cases[] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN()};
    for (double seconds : cases)
        EXPECT_EQ(GoalState::TimeSpanFromSeconds(seconds), TimeSpan::MaxValue()) << seconds;
    // Fractions of a second survive the conversion.
    EXPECT_EQ(GoalState::TimeSpanFromSeconds(1.5), TimeSpan::FromMilliseconds(1500));
}

TEST(GoalState, ResetGoalProgressZeroesEveryCounterAndKeepsTheCompletedIndexes) {
    FakeGoalContext context;
    context.lists[GoalType::Hard] = {Goal(0)};
    auto state = std::make_shared<GoalState>();
    state->SetCurrentGoal(Goal(0), context);
    // The same index is completed twice on purpose: the list keeps both entries, and
    // numGoalsComplete counts 2 and not 1.
    state->CompleteGoalIndex(3);
    state->CompleteGoalIndex(3);
    state->CompleteViaCredit();
    // From here each value is set to something other than zero, so a counter that the reset
    // forgets fails its check. A counter added to the record needs a line here and one in the
    // checks below.
    state->SetCurrentDynamicCashCollectRequired(9);
    state->cratesOpened()->AddCrate(CrateType::Boss, 2);
    state->SetCashCollected(1);
    state->SetLiquorCollected(2);
    state->SetLiquorSpent(3);
    state->SetZoltCoinsSpent(4);
    state->SetCardsCollected(5);
    state->SetRepeatersCollected(6);
    state->SetTradesCompleted(7);
    state->SetCharacterUpgradesCompleted(8);
    state->SetRepeaterUpgradesCompleted(9);
    state->SetBusinessUpgradesCompleted(10);
    state->SetCostumeUpgradesCompleted(11);
    state->SetCustomersPurchased(12);

    state->ResetGoalProgress();
    EXPECT_EQ(state->currentGoalType(), GoalType::None);
    EXPECT_EQ(state->currentGoalIndex(), 0);
    EXPECT_FALSE(state->completedViaCredit());
    EXPECT_EQ(state->currentDynamicCashCollectRequired(), 0);
    EXPECT_EQ(state->cratesOpened()->GetCrateTypeAmount(CrateType::Boss), 0);
    const double amounts[] = {state->cashCollected(),  state->liquorCollected(), state->liquorSpent(),
                              state->zoltCoinsSpent(), state->cardsCollected(),  state->repeatersCollected()};
    for (double amount : amounts)
        EXPECT_EQ(amount, 0);
    const int32_t counts[] = {state->tradesCompleted(),           state->characterUpgradesCompleted(),
                              state->repeaterUpgradesCompleted(), state->businessUpgradesCompleted(),
                              state->costumeUpgradesCompleted(),  state->customersPurchased()};
    for (int32_t count : counts)
        EXPECT_EQ(count, 0);
    // Completed indexes are a record of finished goals and not progress on the current one, so
    // they outlast ResetGoalProgress. The full Reset further down clears them.
    EXPECT_EQ(state->completedGoalIndexes(), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(state->numGoalsComplete(), 2);
    EXPECT_TRUE(state->IsGoalIndexComplete(3));

    state->Reset();
    EXPECT_EQ(state->numGoalsComplete(), 0);
    EXPECT_FALSE(state->IsGoalIndexComplete(3));
}

TEST(GoalState, CountersRefuseAmountsThatAreNotFiniteOrNegative) {
    auto state = std::make_shared<GoalState>();
    // The values start above zero, so a refused amount that left 10 or 4 alone can be told from
    // one that cleared the counter.
    state->SetCashCollected(10);
    state->SetTradesCompleted(4);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0}) {
        // A new capture for each bad value means that each has to log an error of its own.
        Engine::Testing::LogCapture log;
        state->SetCashCollected(bad);
        EXPECT_EQ(state->cashCollected(), 10) << bad;
        EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
    }
    Engine::Testing::LogCapture log;
    state->SetTradesCompleted(-1);
    EXPECT_EQ(state->tradesCompleted(), 4);
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
}

TEST(GoalState, AnUnknownSavedGoalTypeReadsAsNone) {
    Engine::Testing::LogCapture log;
    auto state = std::make_shared<GoalState>();
    // Writes the name under the property's key, past the setter that takes the enum, so a string
    // that matches no goal type can get in. The error has to name that string.
    state->SetProperty(std::string("Legendary"), "currentGoalType");
    EXPECT_EQ(state->currentGoalType(), GoalType::None);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Legendary"));
}

TEST(CratesOpened, CountsPerTypeInOneEntry) {
    auto crates = std::make_shared<CratesOpened>();
    crates->AddCrate(CrateType::Timer, 1);
    crates->AddCrate(CrateType::Timer, 1);
    EXPECT_EQ(crates->GetCrateTypeAmount(CrateType::Timer), 2);
    EXPECT_EQ(crates->GetCrateTypeAmount(CrateType::Boss), 0);
    // Reads the stored list itself, since two entries of 1 would also add up to 2. Two additions
    // of one type must share one entry, and asking for the Boss count must not have added another.
    const auto entries = crates->GetListProperty<std::shared_ptr<CratesOpened::CrateOpenedData>>(
        CratesOpened::CRATES_OPENED_KEY);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->crateType(), "Timer");
}

TEST(CratesOpened, CountsSaturateAndNegativeAmountsAreRefused) {
    Engine::Testing::LogCapture log;
    auto crates = std::make_shared<CratesOpened>();
    // The count starts at the int32_t maximum, where adding 5 would overflow. It has to stay
    // there, and -3 has to be refused and not subtracted.
    crates->AddCrate(CrateType::Promo, std::numeric_limits<int32_t>::max());
    crates->AddCrate(CrateType::Promo, 5);
    EXPECT_EQ(crates->GetCrateTypeAmount(CrateType::Promo), std::numeric_limits<int32_t>::max());
    crates->AddCrate(CrateType::Promo, -3);
    EXPECT_EQ(crates->GetCrateTypeAmount(CrateType::Promo), std::numeric_limits<int32_t>::max());
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
}

TEST(CratesOpened, EveryCrateTypeHasItsStoredName) {
    // A name's position is the number of its enum value. These names are what a save holds, so a
    // new crate type needs its name at the matching place and a higher loop bound.
    const char* names[] = {"None",     "StoreBronze",   "StoreSilver",    "StoreGold",  "Timer",
                           "Cash",     "Breakpoint",    "StoreLegendary", "GoalBronze", "GoalSilver",
                           "GoalGold", "GoalLegendary", "Boss",           "Promo"};
    for (int32_t value = 0; value < 14; ++value)
        EXPECT_EQ(CratesOpened::CrateTypeName(CrateType(value)), names[value]);
}

using GoalStateStoreTest = Testing::PlayerRecordStoreTest;

TEST_F(GoalStateStoreTest, AGoalStateComesBackFromTheSaveAsItWasSaved) {
    auto state = std::make_shared<GoalState>();
    state->SetCurrentGoalType(GoalType::Medium);
    state->SetCurrentGoalIndex(2);
    state->CompleteGoalIndex(0);
    state->CompleteGoalIndex(1);
    state->SetCashCollected(1234.5);
    state->SetCustomersPurchased(6);
    state->CompleteViaCredit();
    state->cratesOpened()->AddCrate(CrateType::GoalGold, 3);

    const auto loaded = SaveAndReload(state, "mediumGoalState");
    ASSERT_NE(loaded, nullptr);
    // A different object proves that the values below were read back from the save and not from
    // the record still in memory.
    EXPECT_NE(loaded, state);
    EXPECT_EQ(loaded->currentGoalType(), GoalType::Medium);
    EXPECT_EQ(loaded->currentGoalIndex(), 2);
    EXPECT_EQ(loaded->completedGoalIndexes(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(loaded->cashCollected(), 1234.5);
    EXPECT_EQ(loaded->customersPurchased(), 6);
    EXPECT_TRUE(loaded->completedViaCredit());
    // The crate counter is a record within the record, so this shows that nested data is saved
    // with it.
    EXPECT_EQ(loaded->cratesOpened()->GetCrateTypeAmount(CrateType::GoalGold), 3);
}

}  // namespace

namespace {

TEST_F(GoalStateStoreTest, BrokenSavedCountersReadAsNoProgressNeverAsAReward) {
    auto state = std::make_shared<GoalState>();
    // Both counters are saved with good values and each case damages one of them. The other must
    // keep its 10 or 2, so one bad value does not cost the rest of the record.
    state->SetCashCollected(10);
    state->SetTradesCompleted(2);
    const std::string text = SaveText(state, "easyGoalState");
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* property;
        Engine::Json stored;
        double cash;
        int32_t trades;
    };
    // Cash that is not finite, negative or not a number reads as 0. A trade count of 2^40 does not
    // fit an int32_t and reads as the largest one, and not as the 0 that its low 32 bits would
    // give, while -3 reads as 0.
    const Case cases[] = {
        {"cashCollected", "NaN", 0, 2},
        {"cashCollected", "Infinity", 0, 2},
        {"cashCollected", -5e9, 0, 2},
        {"cashCollected", "plenty", 0, 2},
        {"tradesCompleted", int64_t(1) << 40, 10, std::numeric_limits<int32_t>::max()},
        {"tradesCompleted", -3, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + Engine::WriteJson(c.stored));
        Engine::Testing::LogCapture log;
        const auto loaded =
            Reload<GoalState>(WithSavedValue(text, "easyGoalState", c.property, c.stored), "easyGoalState");
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->cashCollected(), c.cash);
        EXPECT_EQ(loaded->tradesCompleted(), c.trades);
        // The load succeeds in each case, so the log is what tells that a saved value was bad.
        EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
    }
}

}  // namespace

}  // namespace goal_state_test
