/*
 * Drives single season-pass goals through a FakeGame, which supplies the game events and gathers
 * the saved record, the completion count and the analytics actions. Each test seeds the record or
 * mode first, since game.Start reads them, then fires events such as tradeCompleted or calls
 * SetProgress, and compares the goal with what was saved. Progress runs from event to watcher to
 * goal, and from there to listeners, the record and completion. The tests pin when that chain
 * stops, restarts or refuses a value, and end with content matching and description text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/text/FormattingUtilities.h"
#include "engine/testing/LogCapture.h"
#include "tests/seasonpass/ChallengeGoalTesting.h"
#include "tests/support/StandardDenominations.h"

namespace challenge_goal_test {

namespace {

using namespace Testing::SeasonPassGoals;
using T = ChallengeGoalTargetType;

TEST(ChallengeGoal, AReportPastTheTargetIsClampedStopsTheWatcherAndCompletes) {
    FakeGame game;
    const auto goal = game.Start({T::CollectIdleCurrency, 10});
    // The event carries the new balance, then the old one, so this collects 8 of the 10.
    game.cashChanged.Invoke(8, 0);
    std::vector<double> seen;
    auto listener = goal->SubscribeToGoalProgressUpdated(
        [&](IChallengeGoal& g) { seen.push_back(g.GoalProgress()->Progress()); });
    // A gain of 4 takes progress from 8 to 12. Listeners are told the raw 12 first, then the
    // clamped 10 as the goal completes, so a listener has to cope with a value above the target.
    game.cashChanged.Invoke(12, 8);
    EXPECT_EQ(seen, (std::vector<double>{12, 10})) << "before the clamp, and again on completion";
    EXPECT_EQ(game.Progress(goal), 10);
    EXPECT_EQ(game.State(goal), ChallengeGoalState::Completed);
    EXPECT_EQ(game.record->GetGoalProgress("goal"), 10);
    EXPECT_EQ(game.completed, 1);
    // A gain of 38 that finds no subscriber: neither the completion count nor the analytics action
    // repeats.
    game.cashChanged.Invoke(50, 12);
    EXPECT_EQ(game.completed, 1) << "the watcher stopped";
    EXPECT_EQ(game.ActionCount("seasonTaskComplete"), 1u);
}

// Stopping depends on going past the target, not on reaching it. With a target of 2, the second
// trade completes the goal but leaves it subscribed; the third makes 3, is clamped to 2, completes
// again and unsubscribes; the fourth changes nothing.
TEST(ChallengeGoal, ProgressExactlyAtTheTargetKeepsListeningAndCompletesAgain) {
    FakeGame game;
    const auto goal = game.Start({T::DoTrades, 2});
    game.tradeCompleted.Invoke();
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.completed, 1);
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.completed, 2);
    EXPECT_EQ(game.Progress(goal), 2);
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.completed, 2) << "the report past the target stopped the watcher";
}

TEST(ChallengeGoal, AClaimedGoalResumesUnsubscribedAndNeverCompletes) {
    FakeGame game;
    // Progress and state are saved before Start because the goal takes both from the record when
    // it starts.
    game.record->SetGoalProgress("goal", 2);
    game.record->SetGoalState("goal", ChallengeGoalState::Claimed);
    const auto goal = game.Start({T::DoTrades, 2});
    EXPECT_EQ(game.Progress(goal), 2);
    EXPECT_EQ(game.State(goal), ChallengeGoalState::Claimed);
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.completed, 0);
    EXPECT_EQ(game.State(goal), ChallengeGoalState::Claimed);
}

TEST(ChallengeGoal, ClaimingStopsTheWatcher) {
    FakeGame game;
    const auto goal = game.Start({T::DoTrades, 1});
    game.tradeCompleted.Invoke();
    // After one trade progress is exactly at the target, where the watcher would still be
    // listening, so it is the claim that ends the subscription here.
    goal->OnGoalClaimed();
    EXPECT_EQ(game.record->GetGoalState("goal"), ChallengeGoalState::Claimed);
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.completed, 1);
}

TEST(ChallengeGoal, SetProgressZeroRestartsACompletedOrClaimedGoal) {
    for (const bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "claimed" : "completed");
        FakeGame game;
        const auto goal = game.Start({T::DoTrades, 1});
        game.tradeCompleted.Invoke();
        game.tradeCompleted.Invoke();  // past the target: unsubscribed
        if (claim)
            goal->OnGoalClaimed();
        // Counted just before the reset, so that the difference of one below belongs to
        // SetProgress(0) alone.
        const size_t progressions = game.ActionCount("seasonTaskProgression");
        // Zero acts as a restart: the state returns to InProgress, the record is set to 0, a
        // progression action is sent and the watcher subscribes again, even after a claim.
        goal->SetProgress(0);
        EXPECT_EQ(game.State(goal), ChallengeGoalState::InProgress);
        EXPECT_EQ(game.record->GetGoalProgress("goal"), 0);
        EXPECT_EQ(game.ActionCount("seasonTaskProgression"), progressions + 1);
        const int completions = game.completed;
        game.tradeCompleted.Invoke();
        EXPECT_EQ(game.completed, completions + 1) << "subscribed again";
    }
}

TEST(ChallengeGoal, InitialisingTwiceMakesOneWatcherSubscribedOnce) {
    FakeGame game;
    const auto goal = game.Start({T::DoTrades, 5});
    IChallengeGoalWatcher* watcher = goal->GoalWatcher();
    // Start has already initialised the goal. A second subscription would make the single trade
    // below count as 2.
    goal->InitializeGoal();
    EXPECT_EQ(goal->GoalWatcher(), watcher);
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.Progress(goal), 1);
}

TEST(ChallengeGoal, SavedProgressIsResumedAndTheSecondDisposalSavesNothing) {
    FakeGame game;
    game.record->SetGoalProgress("goal", 3);
    const auto goal = game.Start({T::DoTrades, 5});
    EXPECT_EQ(game.Progress(goal), 3);
    game.tradeCompleted.Invoke();
    // Disposal leaves the 3 resumed plus 1 traded in the record and releases the goal's data and
    // progress, so both accessors are empty afterwards.
    goal->Dispose();
    EXPECT_EQ(game.record->GetGoalProgress("goal"), 4);
    EXPECT_FALSE(goal->GoalData());
    EXPECT_FALSE(goal->GoalProgress());
    // The 9 is a marker that the goal did not write: if the second Dispose saved again, it would
    // be overwritten.
    game.record->SetGoalProgress("goal", 9);
    goal->Dispose();
    EXPECT_EQ(game.record->GetGoalProgress("goal"), 9);
    game.tradeCompleted.Invoke();
    EXPECT_EQ(game.record->GetGoalProgress("goal"), 9) << "a disposed goal hears nothing";
}

TEST(ChallengeGoal, AListenerMayDropTheGoalWhileItReacts) {
    FakeGame game;
    ChallengeGoalPtr goal = game.Start({T::DoTrades, 1});
    // The goal is disposed and the test's pointer dropped while the trade is still being reported.
    // Dispose comes first because g may refer to an object that the reset destroys.
    auto listener = goal->SubscribeToGoalProgressUpdated([&](IChallengeGoal& g) {
        g.Dispose();
        goal.reset();
    });
    game.tradeCompleted.Invoke();
    EXPECT_FALSE(goal);
    EXPECT_EQ(game.completed, 0) << "a disposed goal does not go on to complete";
    // Nothing is checked after this trade; it has to run without reaching the dropped goal.
    game.tradeCompleted.Invoke();
}

TEST(ChallengeGoal, AGoalCompletedHandlerMayDropTheGoal) {
    FakeGame game;
    ChallengeGoalPtr goal = game.Start({T::DoTrades, 1});
    // Dropping the goal at this later point, once completion is announced, still leaves exactly
    // one completion action.
    auto handler = SeasonPassEvents::OnGoalCompleted().Subscribe([&](const ChallengeGoalPtr& done) {
        done->Dispose();
        goal.reset();
    });
    game.tradeCompleted.Invoke();
    EXPECT_FALSE(goal);
    EXPECT_EQ(game.ActionCount("seasonTaskComplete"), 1u);
}

TEST(ChallengeGoal, TheAnalyticsActionsNameThePassAndTheGoal) {
    FakeGame game;
    game.record->SetHasPremium(true);
    // The last field gives the goal the id trade-1, which the actions below must carry.
    const auto goal = game.Start({T::DoTrades, 1, "", {}, UserDataContent::Permanent, "", "trade-1"});
    game.tradeCompleted.Invoke();
    // An ASSERT, since the lines below index into the vector and need both entries.
    ASSERT_EQ(game.actions.size(), 2u);
    EXPECT_EQ(game.actions[0], std::make_tuple(std::string("seasonTaskProgression"), std::string("N/A"),
                                               std::string("trade-1"), std::string()));
    // The completion action puts the pass tier third and the goal id fourth, whereas the
    // progression action has the id third and an empty fourth field.
    EXPECT_EQ(game.actions[1], std::make_tuple(std::string("seasonTaskComplete"), std::string("N/A"),
                                               std::string("premium"), std::string("trade-1")));
}

TEST(ChallengeGoal, BadProgressIsRefused) {
    FakeGame game;
    const auto goal = game.Start({T::DoTrades, 5});
    // Starting from 2 rather than 0 lets the test tell a refused value from one that resets
    // progress.
    goal->SetProgress(2);
    Engine::Testing::LogCapture log;
    // NaN fails every ordered comparison, so a plain check for values below zero would let it
    // through. Each of the three values leaves progress at 2 and logs one error.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1.0}) {
        goal->SetProgress(bad);
        EXPECT_EQ(game.Progress(goal), 2);
    }
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

TEST(ChallengeGoal, WithoutPlayerDataTheGoalCountsAndSaysOnceThatNothingIsKept) {
    FakeGame game;
    game.record = nullptr;
    Engine::Testing::LogCapture log;
    const auto goal = game.Start({T::DoTrades, 5});
    for (int i = 0; i < 3; ++i)
        game.tradeCompleted.Invoke();
    EXPECT_EQ(game.Progress(goal), 3);
    size_t told = 0;
    // Counts just the entries with this text, so three trades may not repeat the message, while
    // other errors do not affect the result.
    for (const auto& entry : log.entries(Engine::LogType::Error))
        told += entry.message.find("No season-pass record") != std::string::npos ? 1 : 0;
    EXPECT_EQ(told, 1u);
}

// Both counts in either content and None in neither; otherwise the goal's content has to equal the
// active one, as TimeLimitedEvent does in the last case.
TEST(ChallengeGoal, TheContentTest) {
    struct Case {
        UserDataContent goal;
        UserDataContent active;
        bool counts;
    };
    const std::vector<Case> cases = {
        {UserDataContent::Both, UserDataContent::Permanent, true},
        {UserDataContent::Both, UserDataContent::TimeLimitedEvent, true},
        {UserDataContent::None, UserDataContent::Permanent, false},
        {UserDataContent::None, UserDataContent::TimeLimitedEvent, false},
        {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent, false},
        {UserDataContent::TimeLimitedEvent, UserDataContent::TimeLimitedEvent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.goal) << " in " << int(c.active));
        FakeGame game;
        game.mode = c.active;
        const auto goal = game.Start({T::DoTrades, 5, "", {}, c.goal});
        game.tradeCompleted.Invoke();
        EXPECT_EQ(game.Progress(goal), c.counts ? 1 : 0);
    }
}

TEST(ChallengeGoal, DescriptionPlaceholders) {
    Testing::StandardDenominations denominations;
    struct Case {
        GoalDefinition goal;
        std::string expected;
    };
    // {0} becomes the target, {1} and {3} the first and third of the listed levels, and {2} the
    // business's display name. A level that is not listed becomes empty text, so "level {1}!"
    // gives "level !", while {x}, {12} and an unclosed brace stay as written.
    const std::vector<Case> cases = {
        {{T::DoTrades, 500, "", {}, UserDataContent::Permanent, "Do {0} trades"}, "Do 500 trades"},
        {{T::DoTrades, 2.5, "", {}, UserDataContent::Permanent, "{0} and {0}"}, "2.5 and 2.5"},
        {{T::UpgradeBusinessesToLevel, 3, "", {10, 20, 30}, UserDataContent::Permanent, "{0} at {1}, {3}"},
         "3 at 10, 30"},
        {{T::DoTrades, 1, "", {}, UserDataContent::Permanent, "level {1}!"}, "level !"},
        {{T::CollectFromBusiness, 4, "bakery", {}, UserDataContent::Permanent, "Collect {0} from {2}"},
         "Collect 4 from Bakery"},
        {{T::DoTrades, 1, "", {}, UserDataContent::Permanent, "{x} {12} {"}, "{x} {12} {"},
        {{T::HaveIdleCurrency, 25000, "", {}, UserDataContent::Permanent, "Hold {0}"},
         "Hold " + FormattingUtilities::FormatDoubles(25000, true, true, 1, true, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal.description);
        FakeGame game;
        // The {2} case shows the displayName "Bakery" in place of the id "bakery", so the business
        // is set up before the goal is asked for its text.
        game.Business(UserDataContent::Permanent, "bakery") = {
            .dataName = "bakery", .displayName = "Bakery", .isPurchased = true, .isBuilt = true, .level = 1};
        const auto goal = game.Start(c.goal);
        EXPECT_EQ(goal->GetDescription(), c.expected);
    }
}

}  // namespace

}  // namespace challenge_goal_test
