/*
 * Checks how challenge goals count when the player moves between permanent and event content, when
 * the game is relaunched, and when a goal names something specific. A test sets up a FakeGame's
 * state, calls Start with a goal definition, raises the game's events by hand or advances its
 * driver, and then compares progress, description, log or reported actions. Goals started from one
 * FakeGame share its record, which is what lets the restart tests resume saved progress. The order
 * of set-up, Start and SwitchContent is often the very thing under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "tests/seasonpass/ChallengeGoalTesting.h"

namespace challenge_goal_content_test {

namespace {

using namespace Testing::SeasonPassGoals;
using T = ChallengeGoalTargetType;
// These values serve both as the game's active mode and as a goal's content. Definitions below
// that leave the content out are expected to behave as Perm.
constexpr auto Perm = UserDataContent::Permanent;
constexpr auto Event = UserDataContent::TimeLimitedEvent;
constexpr auto Both = UserDataContent::Both;

// --- content switches --------------------------------------------------------

TEST(ChallengeGoalContent, CollectFromBusinessFollowsItsContent) {
    FakeGame game;
    game.Business(Perm, "bakery").isBuilt = true;
    // The same id is built in both contents, so only the content can tell the two collections
    // apart.
    game.Business(Event, "bakery").isBuilt = true;
    const auto goal = game.Start({T::CollectFromBusiness, 10, "bakery"});
    game.businessCollected.Invoke(Perm, "bakery", 1);
    game.SwitchContent(Event);
    game.businessCollected.Invoke(Event, "bakery", 1);
    // A permanent collection raised during the event is ignored too: the active content has to
    // match, not just the event's argument. The total is 1 before the switch plus 1 after the
    // return.
    game.businessCollected.Invoke(Perm, "bakery", 1);
    EXPECT_EQ(game.Progress(goal), 1) << "nothing counts while the event is played";
    game.SwitchContent(Perm);
    game.businessCollected.Invoke(Perm, "bakery", 1);
    EXPECT_EQ(game.Progress(goal), 2);
}

TEST(ChallengeGoalContent, CollectFromBusinessCountsAgainAfterARestart) {
    FakeGame game;
    game.Business(Perm, "bakery").isBuilt = true;
    const auto goal = game.Start({T::CollectFromBusiness, 1, "bakery"});
    game.businessCollected.Invoke(Perm, "bakery", 1);
    game.businessCollected.Invoke(Perm, "bakery", 1);  // past the target: unsubscribed
    // Setting the progress to zero makes the goal listen again. Of the three collections, the
    // first completes at the target of 1, the second completes once more past it, and the third
    // completes after the restart, hence 3 completions but a progress of 1.
    goal->SetProgress(0);
    game.businessCollected.Invoke(Perm, "bakery", 1);
    EXPECT_EQ(game.Progress(goal), 1);
    EXPECT_EQ(game.completed, 3);
}

TEST(ChallengeGoalContent, HaveBusinessAtCustomerLevelWaitsForItsContent) {
    FakeGame game;
    // The mode is set before Start, so the goal begins outside its own content and must neither
    // read the level nor report progress.
    game.mode = Event;
    game.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 6, false};
    const auto goal = game.Start({T::HaveBusinessAtCustomerLevel, 10, "bakery"});
    game.businessCustomersAdded.Invoke(Perm, "bakery", 1);
    EXPECT_EQ(game.Progress(goal), 0);
    EXPECT_EQ(game.ActionCount("seasonTaskProgression"), 0u);
    // No customer event follows this switch; the 6 can only come from reading the bakery's stored
    // level.
    game.SwitchContent(Perm);
    EXPECT_EQ(game.Progress(goal), 6) << "bound on entering, and read at once";
}

TEST(ChallengeGoalContent, HaveBusinessAtCustomerLevelOfBothWatchesTheActiveContentsBusiness) {
    FakeGame game;
    game.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 4, false};
    game.Business(Event, "bakery") = {"bakery", "Event Bakery", true, true, 9, false};
    // With Both, the goal follows one business at a time, the active content's, and {2} in the
    // description resolves to that business's name.
    const auto goal = game.Start({T::HaveBusinessAtCustomerLevel, 20, "bakery", {}, Both, "{2}"});
    EXPECT_EQ(game.Progress(goal), 4);
    EXPECT_EQ(goal->GetDescription(), "Bakery");
    game.SwitchContent(Event);
    EXPECT_EQ(game.Progress(goal), 9);
    EXPECT_EQ(goal->GetDescription(), "Event Bakery");
    game.Business(Event, "bakery").level = 11;
    game.businessCustomersAdded.Invoke(Event, "bakery", 2);
    // Raised for the inactive content. Reading the permanent bakery here would pull the progress
    // down to its level of 4.
    game.businessCustomersAdded.Invoke(Perm, "bakery", 2);
    EXPECT_EQ(game.Progress(goal), 11);
}

TEST(ChallengeGoalContent, PurchaseCustomersHonoursItsBusinessAlsoAcrossSwitches) {
    FakeGame game;
    const auto goal = game.Start({T::PurchaseCustomers, 100, "bakery"});
    game.businessCustomersAdded.Invoke(Perm, "mill", 5);
    game.SwitchContent(Event);
    game.businessCustomersAdded.Invoke(Event, "bakery", 5);
    game.SwitchContent(Perm);
    // The mill is repeated after the round trip because listening anew on return must keep the
    // business filter. Only the final 3 bakery customers count; the event bakery's 5 belong to the
    // wrong content.
    game.businessCustomersAdded.Invoke(Perm, "mill", 5);
    EXPECT_EQ(game.Progress(goal), 0);
    game.businessCustomersAdded.Invoke(Perm, "bakery", 3);
    EXPECT_EQ(game.Progress(goal), 3);
}

TEST(ChallengeGoalContent, HaveCustomersOfBothAddsBothContents) {
    for (const UserDataContent active : {Perm, Event}) {
        SCOPED_TRACE(int(active));
        FakeGame game;
        game.mode = active;
        game.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 30, false};
        game.Business(Event, "stall") = {"stall", "Stall", true, true, 12, false};
        // The tent is not built, so its 50 stay out: 30 + 12 = 42, whichever content is active at
        // the start.
        game.Business(Event, "tent") = {"tent", "Tent", false, false, 50, false};
        const auto goal = game.Start({T::HaveCustomers, 100, "", {}, Both});
        EXPECT_EQ(game.Progress(goal), 42);
    }
}

TEST(ChallengeGoalContent, CollectCardsOfBothCountsEitherContentsCards) {
    FakeGame game;
    const auto goal = game.Start({T::CollectCards, 100, "", {}, Both});
    game.permanentCardsAdded.Invoke(2);
    game.eventCardsAdded.Invoke(3);
    game.SwitchContent(Event);
    // Permanent cards count even while the event is played: 2 + 3 + 4 = 9. The idle currency goal
    // below differs, taking only the active content's collections.
    game.permanentCardsAdded.Invoke(4);
    EXPECT_EQ(game.Progress(goal), 9);
}

TEST(ChallengeGoalContent, CollectDynamicIdleCurrencyMovesWithTheContent) {
    // (goal's content, collected in the permanent game, in the event, in the permanent game while in the
    // event)
    for (const UserDataContent target : {Perm, Both}) {
        SCOPED_TRACE(int(target));
        FakeGame game;
        game.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 1, true};
        game.Business(Event, "stall") = {"stall", "Stall", true, true, 1, true};
        const auto goal = game.Start({T::CollectDynamicIdleCurrency, 1000, "", {}, target});
        game.businessCollected.Invoke(Perm, "bakery", 5);
        game.SwitchContent(Event);
        game.businessCollected.Invoke(Event, "stall", 7);
        game.businessCollected.Invoke(Perm, "bakery", 100);  // not the active content's
        game.SwitchContent(Perm);
        game.businessCollected.Invoke(Perm, "bakery", 5);
        // Both gives 5 + 7 + 5 = 17 and Perm gives 5 + 5 = 10. The 100 would show in either sum if
        // the inactive content were counted.
        EXPECT_EQ(game.Progress(goal), target == Both ? 17 : 10);
    }
}

TEST(ChallengeGoalContent, UpgradeCharactersCountsTheTargetedContentOnly) {
    FakeGame game;
    const auto goal = game.Start({T::UpgradeCharacters, 10});
    game.upgraded.Invoke(UpgradeableType::Character, Perm, "hero", 2);
    game.SwitchContent(Event);
    game.upgraded.Invoke(UpgradeableType::Character, Event, "hero", 2);
    game.SwitchContent(Perm);
    // The last argument is the level reached, not an amount. Two permanent upgrades count as 2,
    // where adding up the levels would give 5.
    game.upgraded.Invoke(UpgradeableType::Character, Perm, "hero", 3);
    EXPECT_EQ(game.Progress(goal), 2);
}

TEST(ChallengeGoalContent, PurchaseAutoCollectForBusinessesStopsOnASwitchAwayUntilRestarted) {
    FakeGame game;
    game.Business(Perm, "bakery").isBuilt = true;
    const auto goal = game.Start({T::PurchaseAutoCollectForBusinesses, 10});
    game.businessAutoCollectPurchased.Invoke(Perm, "bakery");
    game.SwitchContent(Event);
    game.SwitchContent(Perm);
    // Not counted: unlike the collecting goals above, this one does not resume when its content
    // returns.
    game.businessAutoCollectPurchased.Invoke(Perm, "bakery");
    EXPECT_EQ(game.Progress(goal), 1);
    // Restarting through zero brings the watcher back, so the final 1 is a new count and not the
    // old one left over.
    goal->SetProgress(0);
    game.businessAutoCollectPurchased.Invoke(Perm, "bakery");
    EXPECT_EQ(game.Progress(goal), 1);
}

TEST(ChallengeGoalContent, ReachMilestoneWatchesFromSetUpAndAcrossSwitches) {
    FakeGame game;
    game.mode = Event;
    const auto goal = game.Start({T::ReachMilestone, 5, "", {}, Event});
    game.eventMilestoneCompleted.Invoke(2);
    EXPECT_EQ(game.Progress(goal), 2) << "watched from set-up while the event is active";
    game.SwitchContent(Perm);
    // Missed while away, and not caught up on return: progress stays at 2 until milestone 4
    // arrives. Progress is the milestone's number, not a sum, which would be 6.
    game.eventMilestoneCompleted.Invoke(3);
    EXPECT_EQ(game.Progress(goal), 2);
    game.SwitchContent(Event);
    game.eventMilestoneCompleted.Invoke(4);
    EXPECT_EQ(game.Progress(goal), 4);
    // One report each for milestones 2 and 4. A second subscription added on the way back would
    // report milestone 4 twice.
    EXPECT_EQ(game.ActionCount("seasonTaskProgression"), 2u) << "subscribed once";
}

// --- restarts of the game: absolute watchers -----------------------------------

// Starts the goal `restarts` times over the same record, as launches of the game do.
template <class Act>
double ProgressAfterRestarts(FakeGame& game, const GoalDefinition& definition, int restarts,
                             Act&& betweenStarts) {
    // restarts must be at least 1, or there is no goal to read at the end. betweenStarts runs
    // after every start, the last included, so 3 restarts mean 3 calls.
    ChallengeGoalPtr goal;
    for (int i = 0; i < restarts; ++i) {
        // The old goal is disposed before its successor starts, so that only one at a time works
        // on the shared record.
        if (goal)
            goal->Dispose();
        goal = game.Start(definition);
        betweenStarts(goal);
    }
    const double progress = game.Progress(goal);
    goal->Dispose();
    return progress;
}

TEST(ChallengeGoalContent, HaveBusinessesAtCustomerLevelCountsDistinctBusinesses) {
    FakeGame game;
    game.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 12, false};
    game.Business(Perm, "mill") = {"mill", "Mill", true, true, 15, false};
    game.Business(Perm, "shop") = {"shop", "Shop", true, true, 8, false};
    // The level needed is 10: the bakery at 12 and the mill at 15 qualify, the shop at 8 does not.
    // The bakery's event fires after each of the three starts, yet the result stays 2 because
    // businesses are counted, not events.
    const double progress = ProgressAfterRestarts(
        game, {T::HaveBusinessesAtCustomerLevel, 5, "", {10}}, 3,
        [&](const ChallengeGoalPtr&) { game.businessCustomersAdded.Invoke(Perm, "bakery", 1); });
    EXPECT_EQ(progress, 2);
}

TEST(ChallengeGoalContent, OwnershipAndAutomationReportTheirStateOnEveryStart) {
    for (const T type : {T::OwnBusiness, T::PurchaseAutoCollectForBusiness}) {
        SCOPED_TRACE(std::string(ChallengeGoalTargetTypeName(type)));
        FakeGame game;
        game.Business(Perm, "bakery") = {"bakery", "Bakery", true, true, 1, true};
        game.Business(Perm, "mill") = {"mill", "Mill", false, false, 0, false};
        // The target of 3 leaves room for a wrong result: adding 1 per start would show 3 here.
        // The separate names "held" and "not-held" keep the second goal from picking up the first
        // one's saved progress.
        EXPECT_EQ(ProgressAfterRestarts(game, {type, 3, "bakery", {}, Perm, "", "held"}, 3, [](auto&) {}), 1);
        EXPECT_EQ(ProgressAfterRestarts(game, {type, 3, "mill", {}, Perm, "", "not-held"}, 3, [](auto&) {}),
                  0);
    }
}

TEST(ChallengeGoalContent, UpgradeBusinessCountsRealUpgradesOnly) {
    FakeGame game;
    game.Business(Perm, "bakery").isBuilt = true;
    // Starting alone must add nothing, even though the bakery is already built. The next check
    // then adds one upgrade after each of two starts and expects 2, so the count survives a
    // restart and ignores the level passed.
    EXPECT_EQ(ProgressAfterRestarts(game, {T::UpgradeBusiness, 5, "bakery"}, 3, [](auto&) {}), 0);
    EXPECT_EQ(ProgressAfterRestarts(
                  game, {T::UpgradeBusiness, 5, "bakery"}, 2,
                  [&](auto&) { game.upgraded.Invoke(UpgradeableType::Business, Perm, "bakery", 2); }),
              2);
}

TEST(ChallengeGoalContent, UpgradeCharactersToLevelCountsDistinctOwnedCharacters) {
    FakeGame game;
    game.Own(UpgradeableType::Character, Perm, "hero", 6);
    game.Own(UpgradeableType::Character, Perm, "sage", 5);
    game.Own(UpgradeableType::Character, Perm, "rogue", 2);
    // The level needed is 5, and reaching it exactly is enough: the hero at 6 and the sage at 5
    // count, the rogue at 2 does not.
    const GoalDefinition definition{T::UpgradeCharactersToLevel, 5, "", {5}};
    EXPECT_EQ(ProgressAfterRestarts(game, definition, 3, [](auto&) {}), 2);
    const auto goal = game.Start(definition);
    // The sage was already counted at level 5, so going to 6 must leave the total at 2.
    game.Own(UpgradeableType::Character, Perm, "sage", 6);
    game.upgraded.Invoke(UpgradeableType::Character, Perm, "sage", 6);
    EXPECT_EQ(game.Progress(goal), 2);
}

TEST(ChallengeGoalContent, HaveIdleCurrencyCompletesAtSetUpAndFollowsTheBalance) {
    {
        FakeGame game;
        game.cash = 50;
        const auto goal = game.Start({T::HaveIdleCurrency, 100});
        // Progress mirrors the new balance of 30, so it can go down, unlike in the goals that add
        // up events.
        game.cashChanged.Invoke(30, 50);
        EXPECT_EQ(game.Progress(goal), 30) << "a fall lowers the progress";
    }
    FakeGame rich;
    rich.cash = 150;
    // No cash event is raised here: Start alone completes the goal, and the progress is held to
    // the target of 100 instead of showing 150.
    const auto done = rich.Start({T::HaveIdleCurrency, 100});
    EXPECT_EQ(rich.State(done), ChallengeGoalState::Completed);
    EXPECT_EQ(rich.Progress(done), 100);
}

// --- crates and named things --------------------------------------------------

TEST(ChallengeGoalContent, OpenCrateKeys) {
    struct Case {
        std::string key;
        std::vector<CrateType> counted;
        std::string name;
    };
    // The last two keys are near misses that match no crate: such a goal counts nothing, has an
    // empty name and logs an error.
    const std::vector<Case> cases = {
        {"Trunk_Premium", {CrateType::StoreLegendary, CrateType::StoreGold}, "Premium Trunks"},
        {"Trunk_Timer", {CrateType::Timer}, "Free Trunk"},
        {"Trunk_Golden", {}, ""},
        {"Timer", {}, ""},
    };
    // StoreBronze is counted by none of the keys, so it shows that other crates are filtered out.
    const std::vector<CrateType> opened = {CrateType::StoreLegendary, CrateType::StoreGold, CrateType::Timer,
                                           CrateType::StoreBronze};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FakeGame game;
        // "Free Trunk" is the name listed here for the timer crate, whereas "Premium Trunks"
        // stands for two crate types and is not in this list.
        game.storeCrates = {{CrateType::StoreBronze, "Bronze Trunk"}, {CrateType::Timer, "Free Trunk"}};
        // Must exist before Start to catch an error logged during set-up.
        Engine::Testing::LogCapture log;
        const auto goal = game.Start({T::OpenCrate, 10, c.key, {}, Perm, "Open {0} {2}"});
        for (const CrateType type : opened)
            game.crateOpened.Invoke(type);
        EXPECT_EQ(game.Progress(goal), double(c.counted.size()));
        EXPECT_EQ(goal->GetDescription(), "Open 10 " + c.name);
        // One error per unknown key, although four crates are opened.
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.counted.empty() ? 1u : 0u);
    }
}

TEST(ChallengeGoalContent, OwningAThingNoDataNamesLogsAndNeverProgresses) {
    FakeGame game;
    Engine::Testing::LogCapture log;
    // No name is registered for "ghost", so the lookup has nothing to find.
    const auto goal = game.Start({T::HaveCharacter, 1, "ghost"});
    game.driver.Advance(3);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "Could not find progress data for Character with id ghost to use for "
                             "OwnUpgradeableGoalWatcher."));
    EXPECT_EQ(game.Progress(goal), 0);
}

TEST(ChallengeGoalContent, NamedThingsGiveTheirNameToTheDescription) {
    FakeGame game;
    game.dataNames[{UpgradeableType::Costume, "hat"}] = "Top Hat";
    game.dataNames[{UpgradeableType::Repeater, "well"}] = "Wishing Well";
    // The differing last fields, "a" and "b", keep the two goals' saved progress apart within one
    // game.
    EXPECT_EQ(game.Start({T::HaveCostume, 1, "hat", {}, Perm, "Own {2}", "a"})->GetDescription(),
              "Own Top Hat");
    EXPECT_EQ(game.Start({T::CollectFromRepeater, 1, "well", {}, Perm, "Use {2}", "b"})->GetDescription(),
              "Use Wishing Well");
}

TEST(ChallengeGoalContent, PollingStopsWhenTheGoalIsDropped) {
    FakeGame game;
    game.dataNames[{UpgradeableType::Character, "hero"}] = "Hero";
    auto goal = game.Start({T::HaveCharacter, 1, "hero"});
    // Lets time pass while the hero is not yet owned, so the goal is still waiting when it is
    // dropped.
    game.driver.Advance(1.5);
    goal->Dispose();
    goal.reset();
    // Owned only after the goal is gone: a poll that outlived it would now write progress. The
    // check reads the record directly because no goal is left to ask.
    game.Own(UpgradeableType::Character, Perm, "hero", 1);
    game.driver.Advance(3);
    EXPECT_EQ(game.record->GetGoalProgress("goal"), 0);
}

}  // namespace

}  // namespace challenge_goal_content_test
