// The season pass's UI controller: the screen's opening, and the purchase
// reminders: which story sequence a reached milestone plays, the window that
// later milestones widen while one waits, the month's sequences without a
// configured list, and a purchase made while the reminder waited in the queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "seasonpass/ui/SeasonPassUIController.h"
#include "tests/seasonpass/SeasonPassHudTesting.h"

namespace season_pass_ui_controller_test {

namespace {

using namespace SeasonPassHudTesting;

// Ten milestones on each track; the reminders configured as (name, tier) pairs, -1 for the last.
std::string ReminderDocument(const std::vector<std::pair<std::string, int>>& reminders,
                             const std::string& fallback = "") {
    std::vector<std::vector<std::string>> ten(10, std::vector<std::string>{"x"});
    std::string document = Document("", Tracks(ten, ten));
    std::string list;
    // Joins the entries with commas, none before the first: {"three", 3} becomes {"plotpointName":
    // "three", "tier": 3}. No reminders at all give an empty array.
    for (size_t i = 0; i < reminders.size(); ++i)
        list += (i ? "," : "") + std::string(R"({"plotpointName": ")") + reminders[i].first +
                R"(", "tier": )" + std::to_string(reminders[i].second) + "}";
    // These texts must match what Document writes, character for character. If one were missing,
    // find would return npos and replace would throw std::out_of_range. The closing brace is part
    // of the search and is put back after the list.
    const std::string screenEnd = R"("purchaseReminderDescription": ""})";
    document.replace(document.find(screenEnd), screenEnd.size(),
                     R"("purchaseReminderDescription": "", "purchaseReminders": [)" + list + "]}");
    const std::string plotpoint = R"("purchaseReminderPlotpoint": "")";
    document.replace(document.find(plotpoint), plotpoint.size(),
                     R"("purchaseReminderPlotpoint": ")" + fallback + R"(")");
    return document;
}

// Records what the controller asks of the story system. Queueing a sequence does not start it: the
// start is kept in starts until a test calls it, which leaves room for something to change in
// between.
struct Reminders : World {
    std::vector<std::string> queued, played;
    std::vector<std::function<void()>> starts;
    std::vector<std::string> known;
    int ended = 0;
    bool sequenceActive = false;

    Reminders() {
        SeasonPassUiHooks& hooks = SeasonPassUiHooks::Get();
        hooks.isSequenceActive = [this] { return sequenceActive; };
        hooks.hasPlotPoint = [this](const std::string& name) {
            return std::find(known.begin(), known.end(), name) != known.end();
        };
        hooks.queueSequence = [this](const std::string& name, double timeout,
                                     std::function<void(std::function<void()>)> start) {
            EXPECT_EQ(timeout, 240);
            queued.push_back(name);
            // Wraps the start together with its end callback, so calling the entry plays the
            // sequence and ended counts that the queue was released.
            starts.push_back([this, start] { start([this] { ++ended; }); });
            return true;
        };
        hooks.playPlotPoint = [this](const std::string& name, std::function<void()> done) {
            played.push_back(name);
            done();
        };
    }
    // Takes the milestone's index from 0, while the configured tiers count from 1: Reach(4) is
    // what the tier 5 reminder answers to. The frames let the waiting reminder check its
    // conditions.
    void Reach(int32_t tier) {
        SeasonPassUIController::Get().ShowPassPurchaseReminder(tier);
        scene.driver.Step(3);
    }
};

// Index 4 is tier 5 and index 2 is tier 3, while index 9 is the last of ten and so matches -1.
// Indexes 0 and 3 are tiers 1 and 4, which have no reminder. That index 3 does not fall back to
// "three" shows that the window of a single milestone holds just itself.
TEST(SeasonPassUIController, TheReminderOfTheHighestConfiguredMilestoneInTheWindowPlays) {
    // (milestone index reached, the reminder queued; "" none)
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {4, "five"}, {2, "three"}, {9, "last"}, {0, ""}, {3, ""}};
    for (const auto& [reached, expected] : cases) {
        SCOPED_TRACE(reached);
        Reminders world;
        world.Start(ReminderDocument({{"three", 3}, {"five", 5}, {"last", -1}}));
        world.Reach(reached);
        EXPECT_FALSE(SeasonPassUIController::Get().reminderPending());
        EXPECT_EQ(world.queued,
                  expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    }
}

TEST(SeasonPassUIController, MilestonesReachedWhileAReminderWaitsWidenItsWindow) {
    Reminders world;
    world.Start(ReminderDocument({{"three", 3}, {"five", 5}}));
    world.safe = false;
    world.Reach(1);
    world.Reach(2);
    // The first call opens the window at index 1 and the two later calls add one each, so the
    // counter is 2 and the window ends at 1 + 2 = 3. Index 2 is tier 3 and lies inside; index 4,
    // tier 5, lies outside although it was reached.
    world.Reach(4);
    EXPECT_TRUE(SeasonPassUIController::Get().reminderPending());
    EXPECT_EQ(SeasonPassUIController::Get().tierCounter(), 2);
    world.safe = true;
    world.scene.driver.Step(2);
    EXPECT_EQ(world.queued, std::vector<std::string>{"three"}) << "window [1, 3]";
    EXPECT_EQ(SeasonPassUIController::Get().tierCounter(), 0);
}

TEST(SeasonPassUIController, ItWaitsForTheGoalsToBeClaimedAndTheSequencesToEnd) {
    Reminders world;
    world.Start(ReminderDocument({{"three", 3}}));
    // Sets up two obstacles, a completed goal not yet claimed and a running sequence. They are
    // lifted one at a time, so that each is seen to hold the reminder back.
    world.Active("q1")->Complete();
    world.sequenceActive = true;
    world.Reach(2);
    EXPECT_TRUE(world.queued.empty());
    world.controller->ResetUnclaimedTasks();
    world.scene.driver.Step(2);
    EXPECT_TRUE(world.queued.empty());
    world.sequenceActive = false;
    world.scene.driver.Step(2);
    EXPECT_EQ(world.queued, std::vector<std::string>{"three"});
}

TEST(SeasonPassUIController, WithoutAListTheMonthsSequenceOfTheMilestoneIsLookedForWalkingDown) {
    Reminders world;
    world.Start(ReminderDocument({}, "the-last-one"));
    // Month 1 and milestone 4, counted from 1, give the January name expected below.
    world.known = {SeasonPassUIController::ReminderName(1, 4)};
    // Milestones 4 and 5 reached (indexes 3 and 4) while the first waited: 5 has no sequence, 4 has.
    world.safe = false;
    world.Reach(3);
    world.Reach(4);
    world.safe = true;
    world.scene.driver.Step(2);
    EXPECT_EQ(world.queued, std::vector<std::string>{"SeasonPass January - Purchase Reminder (Milestone 4)"});
    world.queued.clear();
    world.Reach(9);
    // Index 9 is the last milestone and its month has no sequence for it, so the configured
    // fallback is queued. It is taken without being among the known names.
    EXPECT_EQ(world.queued, std::vector<std::string>{"the-last-one"});
}

TEST(SeasonPassUIController, PremiumBoughtWhileTheReminderWaitedShowsNothing) {
    Reminders world;
    world.Start(ReminderDocument({{"three", 3}}));
    world.Reach(2);
    ASSERT_EQ(world.starts.size(), 1u);
    world.repo->SetHasPremium(true);
    // Premium is checked again when the queue gets to the reminder. Nothing plays, yet the end
    // callback must still run, or the queue would go on waiting for it.
    world.starts[0]();
    EXPECT_TRUE(world.played.empty());
    EXPECT_EQ(world.ended, 1);
    // And with premium no reminder is even queued.
    world.Reach(2);
    EXPECT_EQ(world.queued.size(), 1u);
}

TEST(SeasonPassUIController, TheScreenOpensWithItsEventAndSound) {
    Reminders world;
    world.Start();
    // Drops what starting the world may have recorded, so that the exact comparison below sees the
    // opening alone.
    world.actions.clear();
    int called = 0;
    SeasonPassUIController::Get().OpenSeasonScreen([&] { ++called; });
    EXPECT_EQ(world.shownScreens, std::vector<ScreenID>{ScreenID::SeasonPass});
    EXPECT_EQ(world.openMenus, 1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(world.actions, std::vector<std::string>{"seasonPassOpen|sp||"});
}

}  // namespace

}  // namespace season_pass_ui_controller_test
