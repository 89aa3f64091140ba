/*
 * Checks, one goal kind at a time, that the right game events move a goal by the right amount.
 * Rows() supplies a table, and the first test runs each row in its own FakeGame: arrange, start
 * the goal, act, then compare the goal, its state, the completion count and the saved record. Some
 * kinds react to events, while others look at the game again after a number of frames or seconds,
 * which the rows bring about through game.driver. The remaining tests cover input that yields no
 * goal, a missing event source, and the leaderboard's arithmetic and timing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "seasonpass/goals/watchers/SeasonGoalWatchers.h"
#include "tests/seasonpass/ChallengeGoalTesting.h"

namespace challenge_goal_watchers_test {

namespace {

using namespace Testing::SeasonPassGoals;
using T = ChallengeGoalTargetType;
constexpr auto Perm = UserDataContent::Permanent;
constexpr auto Event = UserDataContent::TimeLimitedEvent;

// One goal kind: its definition, the game before the goal starts, what the
// player does after, and the progress and completion that follow.
struct Row {
    // The target number in the definition is not always the final progress: the kinds that wait
    // for one item to reach a level finish at 1.
    GoalDefinition goal;
    std::function<void(FakeGame&)> arrange;
    std::function<void(FakeGame&)> act;
    // Expected both on the goal and in the saved record.
    double progress;
    // Also stands for at least one completion being announced. The number of completions is left
    // open, because a goal sitting exactly at its target can complete more than once.
    bool completed;
};

// Balance events pass the new value and then the old one. Kinds that collect or spend add up
// changes in one direction, while HaveIdleCurrency follows the balance itself, so 500 falling to
// 300 leaves progress at 300.
std::vector<Row> Rows() {
    auto nothing = [](FakeGame&) {};
    return {
        {{T::CollectCards, 5},
         nothing,
         [](FakeGame& g) {
             // The two permanent reports of 3 and 2 make the 5; the event's 4 in between must not
             // bring completion early.
             g.permanentCardsAdded.Invoke(3);
             g.eventCardsAdded.Invoke(4);  // the goal counts the permanent game's cards only
             g.permanentCardsAdded.Invoke(2);
         },
         5,
         true},
        {{T::CollectDynamicIdleCurrency, 40},
         [](FakeGame& g) {
             // The last value is hasAutoCollect. Bakery has it and mill does not, so of the 100
             // and the 40 collected below just bakery's 40 counts.
             g.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 3, true};
             g.Business(Perm, "mill") = {"mill", "Mill", true, true, 3, false};
         },
         [](FakeGame& g) {
             g.businessCollected.Invoke(Perm, "mill", 100);  // no automatic collection
             g.businessCollected.Invoke(Perm, "bakery", 40);
         },
         40,
         true},
        {{T::CollectFromBusiness, 2, "bakery"},
         [](FakeGame& g) { g.Business(Perm, "bakery").isBuilt = true; },
         [](FakeGame& g) {
             // This kind counts collections, not the money in them: bakery's two collections of 10
             // give 2, and mill's is skipped for its id.
             g.businessCollected.Invoke(Perm, "bakery", 10);
             g.businessCollected.Invoke(Perm, "mill", 10);
             g.businessCollected.Invoke(Perm, "bakery", 10);
         },
         2,
         true},
        {{T::CollectFromRepeater, 5, "well"},
         nothing,
         [](FakeGame& g) {
             // With a named repeater the amounts are summed, so 3 and 2 from the well give 5, and
             // the pump's 5 is left out.
             g.repeaterCollected.Invoke("well", 3);
             g.repeaterCollected.Invoke("pump", 5);
             g.repeaterCollected.Invoke("well", 2);
         },
         5,
         true},
        {{T::CollectFromRepeaters, 3},
         nothing,
         [](FakeGame& g) {
             // Across all repeaters it is the number of collections that counts, not the amount,
             // and an empty one does not count: 3, 0 and 1 give a progress of 2. The kind for a
             // single repeater above sums amounts instead.
             g.repeaterCollected.Invoke("well", 3);
             g.repeaterCollected.Invoke("pump", 0);
             g.repeaterCollected.Invoke("pump", 1);
         },
         2,
         false},
        {{T::CollectIdleCurrency, 150},
         nothing,
         [](FakeGame& g) {
             // A rise from 100 to 250 collects 150.
             g.cashChanged.Invoke(250, 100);
             // The balance falls by 50, which is not taken off what was collected.
             g.cashChanged.Invoke(200, 250);
         },
         150,
         true},
        {{T::CollectSoftCurrency, 30},
         nothing,
         [](FakeGame& g) { g.liquorChanged.Invoke(30, 10); },
         20,
         false},
        {{T::DoTrades, 2},
         nothing,
         [](FakeGame& g) {
             g.tradeCompleted.Invoke();
             g.tradeCompleted.Invoke();
         },
         2,
         true},
        {{T::HaveBusinessAtCustomerLevel, 10, "bakery"},
         [](FakeGame& g) { g.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 7, false}; },
         [](FakeGame& g) {
             // The stored level goes from 7 to 10 before the event reports the 3 customers, so the
             // business and the event agree when the watcher hears it.
             g.Business(Perm, "bakery").level = 10;
             g.businessCustomersAdded.Invoke(Perm, "bakery", 3);
         },
         10,
         true},
        {{T::HaveBusinessesAtCustomerLevel, 2, "", {10}},
         [](FakeGame& g) {
             g.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 12, false};
             g.Business(Perm, "mill") = {"mill", "Mill", true, true, 8, false};
             g.Business(Perm, "shop") = {"shop", "Shop", false, false, 15, false};
         },
         [](FakeGame& g) {
             // Mill rises from 8 to the required 10 and joins bakery, which is past it at 12.
             g.Business(Perm, "mill").level = 10;
             g.businessCustomersAdded.Invoke(Perm, "mill", 2);
         },
         2,
         true},
        {{T::HaveCustomers, 35},
         [](FakeGame& g) {
             g.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 30, false};
             g.Business(Perm, "mill") = {"mill", "Mill", false, false, 5, false};
         },
         [](FakeGame& g) {
             // A business's level stands for its number of customers, so 30 becomes 35 together
             // with the 5 that the event reports.
             g.Business(Perm, "bakery").level = 35;
             g.businessCustomersAdded.Invoke(Perm, "bakery", 5);
         },
         35,
         true},
        {{T::HaveIdleCurrency, 1000},
         [](FakeGame& g) { g.cash = 500; },
         [](FakeGame& g) { g.cashChanged.Invoke(300, 500); },
         300,
         false},
        {{T::OpenCrates, 3},
         nothing,
         [](FakeGame& g) {
             // Three different crate types each add one, since this kind names no crate.
             g.crateOpened.Invoke(CrateType::Timer);
             g.crateOpened.Invoke(CrateType::StoreGold);
             g.crateOpened.Invoke(CrateType::Boss);
         },
         3,
         true},
        {{T::OwnBusiness, 1, "bakery"},
         [](FakeGame& g) { g.Business(Perm, "bakery"); },
         [](FakeGame& g) {
             // Owned when the purchase's event comes; built only after it.
             g.Business(Perm, "bakery").isPurchased = true;
             g.businessPurchased.Invoke(Perm, "bakery");
         },
         1,
         true},
        {{T::PurchaseAutoCollectForBusiness, 1, "bakery"},
         [](FakeGame& g) { g.Business(Perm, "bakery").isBuilt = true; },
         [](FakeGame& g) {
             // The flag is set before the event, so a watcher that looks at the business during
             // the event finds the purchase in place.
             g.Business(Perm, "bakery").hasAutoCollect = true;
             g.businessAutoCollectPurchased.Invoke(Perm, "bakery");
         },
         1,
         true},
        {{T::PurchaseCustomers, 10, "bakery"},
         nothing,
         [](FakeGame& g) {
             // The customers themselves are counted, so one event gives 4 of the 10. Mill's 9
             // would have carried the goal past its target.
             g.businessCustomersAdded.Invoke(Perm, "bakery", 4);
             g.businessCustomersAdded.Invoke(Perm, "mill", 9);
         },
         4,
         false},
        {{T::SpendHardCurrency, 30},
         nothing,
         [](FakeGame& g) { g.premiumCurrencyChanged.Invoke(20, 50); },
         30,
         true},
        {{T::SpendSoftCurrency, 25},
         nothing,
         [](FakeGame& g) {
             // A fall from 40 to 15 spends 25.
             g.liquorChanged.Invoke(15, 40);
             // The later rise of 45 is income and does not reduce what was spent.
             g.liquorChanged.Invoke(60, 15);
         },
         25,
         true},
        {{T::UpgradeBusiness, 2, "bakery"},
         nothing,
         [](FakeGame& g) {
             // Each matching event is one upgrade, whatever level it reports. The next two show
             // that id and type must both match: mill is another business, and the third event has
             // the id bakery but is for a character.
             g.upgraded.Invoke(UpgradeableType::Business, Perm, "bakery", 2);
             g.upgraded.Invoke(UpgradeableType::Business, Perm, "mill", 3);
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "bakery", 3);
         },
         1,
         false},
        {{T::UpgradeBusinesses, 2},
         nothing,
         [](FakeGame& g) {
             // No id is set, so a and b both count, while the hero is skipped for its type.
             g.upgraded.Invoke(UpgradeableType::Business, Perm, "a", 2);
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "hero", 2);
             g.upgraded.Invoke(UpgradeableType::Business, Perm, "b", 2);
         },
         2,
         true},
        {{T::UpgradeBusinessesToLevel, 3, "", {5}},
         [](FakeGame& g) {
             // Two of the three qualify before the goal starts: a at 6, and b at exactly 5, which
             // is enough. Raising c from 2 to 7 gives the third.
             g.Own(UpgradeableType::Business, Perm, "a", 6);
             g.Own(UpgradeableType::Business, Perm, "b", 5);
             g.Own(UpgradeableType::Business, Perm, "c", 2);
         },
         [](FakeGame& g) {
             g.Own(UpgradeableType::Business, Perm, "c", 7);
             g.upgraded.Invoke(UpgradeableType::Business, Perm, "c", 7);
         },
         3,
         true},
        {{T::UpgradeCharacter, 1, "hero"},
         nothing,
         [](FakeGame& g) { g.upgraded.Invoke(UpgradeableType::Character, Perm, "hero", 2); },
         1,
         true},
        {{T::UpgradeCharacters, 3},
         nothing,
         [](FakeGame& g) {
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "hero", 2);
             g.upgraded.Invoke(UpgradeableType::Character, Event, "rogue", 2);  // the other content's
             // Reaching level 4 is still one upgrade, so hero and sage together give 2 of 3.
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "sage", 4);
         },
         2,
         false},
        {{T::UpgradeCharactersToLevel, 3, "", {5}},
         [](FakeGame& g) {
             g.Own(UpgradeableType::Character, Perm, "hero", 6);
             g.Own(UpgradeableType::Character, Perm, "sage", 5);
             g.Own(UpgradeableType::Character, Perm, "rogue", 2);
         },
         [](FakeGame& g) {
             // Sage already counted at 5, so going to 6 must not count it again, and rogue at 3
             // stays below the required 5. Hero and sage leave progress at 2.
             g.Own(UpgradeableType::Character, Perm, "sage", 6);
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "sage", 6);
             g.Own(UpgradeableType::Character, Perm, "rogue", 3);
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "rogue", 3);
         },
         2,
         false},
        {{T::CompleteGoals, 2},
         nothing,
         [](FakeGame& g) {
             g.goalClaimed.Invoke();
             g.goalClaimed.Invoke();
         },
         2,
         true},
        {{T::CompleteEpisode, 1},
         [](FakeGame& g) {
             // The pair's two numbers are equal, and they are set before the goal starts.
             g.seasonGoals = std::pair{12, 12};
         },
         [](FakeGame& g) {
             // This watcher checks by frame count, so one frame more than the interval is stepped
             // to be certain that a check falls within it.
             g.driver.Step(GoalWatchers::CompleteEpisodeChallengeGoalWatcher::CHECK_INTERVAL_FRAMES + 1);
         },
         1,
         true},
        {{T::LeaderboardPercentPosition, 50},
         [](FakeGame& g) {
             // Set before the goal starts, because the leaderboard is asked at once. Index 2 of 7
             // is far enough ahead for 50, so the goal completes with nothing further to do.
             g.standing = ChallengeLeaderboardStanding{7, 2};
         },
         nothing,
         1,
         true},
        {{T::ClaimEventRewards, 1, "", {}, UserDataContent::Permanent},
         nothing,
         [](FakeGame& g) {
             // The goal is marked Permanent but the event content is active, a mismatch that stops
             // a DoTrades goal. The second claim goes past the target of 1 and is clamped.
             g.mode = Event;  // counts in either content
             g.eventRewardClaimed.Invoke();
             g.eventRewardClaimed.Invoke();
         },
         1,
         true},
        {{T::CompleteMilestones, 2},
         nothing,
         [](FakeGame& g) {
             g.eventMilestoneCompleted.Invoke(1);
             g.eventMilestoneCompleted.Invoke(2);
         },
         2,
         true},
        {{T::PurchaseSoftCurrency, 500},
         nothing,
         [](FakeGame& g) { g.softCurrencyPurchased.Invoke(250); },
         250,
         false},
        {{T::UseTimeSkip, 1}, nothing, [](FakeGame& g) { g.timeSkipUsed.Invoke(); }, 1, true},
        {{T::PurchaseCardsFromStore, 5},
         nothing,
         [](FakeGame& g) { g.storeCardsPurchased.Invoke(5); },
         5,
         true},
        {{T::WatchRewardAds, 3},
         nothing,
         [](FakeGame& g) {
             // Each rewarded ad adds one, so two of them leave the goal one short.
             g.adRewarded.Invoke();
             g.adRewarded.Invoke();
         },
         2,
         false},
        {{T::OpenCrate, 2, "Trunk_Premium"},
         nothing,
         [](FakeGame& g) {
             g.crateOpened.Invoke(CrateType::StoreGold);
             g.crateOpened.Invoke(CrateType::StoreBronze);
             g.crateOpened.Invoke(CrateType::StoreLegendary);
         },
         2,
         true},
        {{T::ReachMilestone, 5},
         nothing,
         [](FakeGame& g) {
             // Progress takes the milestone's number, here 3, rather than adding one for the
             // event. The 7 that follows leaves it at 3 instead of being clamped to 5.
             g.eventMilestoneCompleted.Invoke(3);
             g.eventMilestoneCompleted.Invoke(7);  // past the target: not taken
         },
         3,
         false},
        {{T::PurchaseAutoCollectForBusinesses, 2},
         [](FakeGame& g) {
             g.Business(Perm, "bakery").isBuilt = true;
             g.Business(Perm, "mill");
         },
         [](FakeGame& g) {
             // Bakery counts because it is built, although hasAutoCollect is not set on it here.
             // The same event for mill adds nothing.
             g.businessAutoCollectPurchased.Invoke(Perm, "bakery");
             g.businessAutoCollectPurchased.Invoke(Perm, "mill");  // not built
         },
         1,
         false},
        {{T::HaveCostume, 1, "hat"},
         [](FakeGame& g) {
             // This row and the five after it follow one named item, and each registers that
             // item's type and id before the goal starts.
             g.dataNames[{UpgradeableType::Costume, "hat"}] = "Hat";
         },
         [](FakeGame& g) {
             // No event is fired in this row: the watcher looks again as time passes. The first
             // 1.5 s find nothing and must not end the watch, since the costume arrives
             // afterwards.
             g.driver.Advance(1.5);
             EXPECT_EQ(g.completed, 0) << "not owned yet";
             g.Own(UpgradeableType::Costume, Perm, "hat", 1);
             g.driver.Advance(1.5);
         },
         1,
         true},
        {{T::UpgradeCostumeToLevel, 4, "hat"},
         [](FakeGame& g) {
             g.dataNames[{UpgradeableType::Costume, "hat"}] = "Hat";
             // The 4 is the level to reach, and progress ends at 1 once the costume is there.
             g.Own(UpgradeableType::Costume, Perm, "hat", 4);
         },
         [](FakeGame& g) { g.driver.Advance(1.5); },
         1,
         true},
        {{T::HaveCharacter, 1, "hero"},
         [](FakeGame& g) {
             g.dataNames[{UpgradeableType::Character, "hero"}] = "Hero";
             // Owned before the start, so the goal completes without any event or any time
             // passing.
             g.Own(UpgradeableType::Character, Perm, "hero", 1);
         },
         nothing,
         1,
         true},
        {{T::HaveRepeater, 1, "well"},
         [](FakeGame& g) {
             g.dataNames[{UpgradeableType::Repeater, "well"}] = "Well";
         },
         [](FakeGame& g) {
             // The repeater turns up after the goal has started, and the next timed look finds it
             // without an event.
             g.Own(UpgradeableType::Repeater, Perm, "well", 1);
             g.driver.Advance(1.5);
         },
         1,
         true},
        {{T::UpgradeCharacterToLevel, 4, "hero"},
         [](FakeGame& g) {
             g.dataNames[{UpgradeableType::Character, "hero"}] = "Hero";
             g.Own(UpgradeableType::Character, Perm, "hero", 3);
         },
         [](FakeGame& g) {
             // At level 3 of 4 the elapsed time must not complete the goal.
             g.driver.Advance(1.5);
             EXPECT_EQ(g.completed, 0) << "below the level";
             // The stored level is raised first, then the event is sent. Completion comes from
             // that event, as no more time passes.
             g.Own(UpgradeableType::Character, Perm, "hero", 4);
             g.upgraded.Invoke(UpgradeableType::Character, Perm, "hero", 4);
         },
         1,
         true},
        {{T::UpgradeRepeaterToLevel, 2, "well"},
         [](FakeGame& g) {
             g.dataNames[{UpgradeableType::Repeater, "well"}] = "Well";
         },
         [](FakeGame& g) {
             // The repeater does not exist when the goal starts. It appears at level 1, below the
             // required 2, and gets 1.5 s to be noticed; the upgrade event then finishes the goal.
             g.Own(UpgradeableType::Repeater, Perm, "well", 1);
             g.driver.Advance(1.5);
             g.Own(UpgradeableType::Repeater, Perm, "well", 2);
             g.upgraded.Invoke(UpgradeableType::Repeater, Perm, "well", 2);
         },
         1,
         true},
    };
}

TEST(ChallengeGoalWatchers, EachGoalKindProgressesFromItsGameEvent) {
    const std::vector<Row> rows = Rows();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(ChallengeGoalTargetTypeName(row.goal.type)));
        // A new game for each row keeps balances, owned items and completion counts from carrying
        // over.
        FakeGame game;
        row.arrange(game);
        const ChallengeGoalPtr goal = game.Start(row.goal);
        // Stops the test here, because the steps below would use a null goal.
        ASSERT_TRUE(goal);
        row.act(game);
        EXPECT_DOUBLE_EQ(game.Progress(goal), row.progress);
        EXPECT_EQ(game.State(goal) == ChallengeGoalState::Completed, row.completed);
        EXPECT_EQ(game.completed > 0, row.completed);
        // The record holds what the goal shows.
        EXPECT_DOUBLE_EQ(game.record->GetGoalProgress("goal"), row.progress);
        // Ends the goal's subscriptions before the next row sets up its own game.
        goal->Dispose();
    }
}

TEST(ChallengeGoalWatchers, TheKindsThatMakeNoGoal) {
    FakeGame game;
    // For these values the factory returns null, so a caller has to check the result before using
    // it. Null goal data, tested below, gives the same answer.
    for (const int32_t value : {0, 29, 44, -1}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(
            ChallengeGoalFactory::CreateChallengeGoal(MakeGoalData({ChallengeGoalTargetType(value), 1})));
    }
    EXPECT_FALSE(ChallengeGoalFactory::CreateChallengeGoal(nullptr));
}

TEST(ChallengeGoalWatchers, AGoalWithoutASourceNeverProgressesAndSaysSoOnce) {
    FakeGame game;
    // The source is removed before either goal starts, so there is nothing for their watchers to
    // subscribe to.
    ChallengeGameEvents::Get().adRewarded = nullptr;
    Engine::Testing::LogCapture log;
    const auto first = game.Start({T::WatchRewardAds, 1, "", {}, Perm, "", "ads1"});
    const auto second = game.Start({T::WatchRewardAds, 1, "", {}, Perm, "", "ads2"});
    // With two goals, this restart and ten more frames there are several chances to log, yet one
    // line is expected in total, so the message is limited per watcher kind and not per goal.
    second->SetProgress(0);  // a restart subscribes again
    game.driver.Step(10);
    size_t lines = 0;
    for (const auto& entry : log.entries(Engine::LogType::Error))
        lines += entry.message.find("WatchRewardAdChallengeGoalWatcher") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(game.Progress(first), 0);
}

// The expected results fit the share of entries behind a zero-based index: index 2 of 7 has 4
// behind it, about 57 percent, and index 3 has 3, about 43. One of two is exactly 50 and passes.
// Nine of ten is 90 on paper but fails, as 0.9 has no exact binary value. An empty board or a
// negative index is not ahead.
TEST(ChallengeGoalWatchers, LeaderboardShareIsJudgedInSinglePrecision) {
    using W = GoalWatchers::LeaderboardPercentPositionChallengeGoalWatcher;
    struct Case {
        double target;
        int32_t entries;
        int32_t index;
        bool ahead;
    };
    const std::vector<Case> cases = {
        {50, 7, 2, true},   {50, 7, 3, false},   {50, 2, 0, true},  {90, 10, 0, false},
        {90, 100, 8, true}, {90, 100, 9, false}, {50, 0, 0, false}, {50, 7, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " " << c.entries << " " << c.index);
        EXPECT_EQ(W::IsFarEnoughAhead(c.target, {c.entries, c.index}), c.ahead);
    }
}

TEST(ChallengeGoalWatchers, TheLeaderboardIsAskedAgainEveryFiveMinutesUntilAhead) {
    FakeGame game;
    // Index 3 of 7 is short of 50 percent, so the request made at the start leaves the goal
    // waiting.
    game.standing = ChallengeLeaderboardStanding{7, 3};
    const auto goal = game.Start({T::LeaderboardPercentPosition, 50});
    EXPECT_EQ(game.leaderboardRequests, 1);
    // One second more than the five-minute interval, which allows exactly one further request.
    game.driver.Advance(301);
    EXPECT_EQ(game.leaderboardRequests, 2);
    EXPECT_EQ(game.Progress(goal), 0);
    // A better standing has no effect until the next request reads it.
    game.standing = ChallengeLeaderboardStanding{7, 2};
    game.driver.Advance(301);
    EXPECT_EQ(game.Progress(goal), 1);
    EXPECT_EQ(game.State(goal), ChallengeGoalState::Completed);
    const int asked = game.leaderboardRequests;
    // Long enough for three more requests if the watch were still running.
    game.driver.Advance(900);
    EXPECT_EQ(game.leaderboardRequests, asked) << "the watch ends once ahead";
}

}  // namespace

}  // namespace challenge_goal_watchers_test
