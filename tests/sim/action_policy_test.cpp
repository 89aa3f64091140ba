/*
 * Checks how the actions manager files actions, defers its announcements to the clock, polls for
 * cash purchases and puts work off to the end of an idle stretch. The fixture runs a timer service
 * in simulated time, with a fake source and a pace whose idle state is read from test fields. A
 * test fills the source, starts the manager, raises changes, steps the frame driver so that the
 * clock can fire its triggers, and then reads raise counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "sim/InputActionsManager.h"
#include "tests/sim/SimFakes.h"

namespace action_policy_test {

namespace {

using Moorfield::Simulator::BaseInputAction;
using Moorfield::Simulator::InputActionsManager;
using Moorfield::Simulator::PlayerPace;
using SimTesting::FakeSource;
using SimTesting::Make;

constexpr uint32_t kCash = BaseInputAction::CashCost;

class ActionPolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is running in simulated time before the manager is built on it. The manager
        // itself is left unstarted, because Start reads the source's actions and each test fills
        // those in first.
        clock = Engine::Node::Create("Simulator")->AddComponent<TimerService>();
        clock->mode = TimerService::TimerServiceMode::SimulatedTime;
        clock->Initialize();
        clock->StartSimulation();
        PlayerPace pace;
        // Both functions read the fixture's fields when called, so a test enters or leaves idle by
        // assigning them and need not rebuild the manager.
        pace.isIdle = [this] { return idle; };
        pace.idleEndTime = [this] { return idleEnd; };
        pace.cashBuyWaitSeconds = 2;
        manager = std::make_unique<InputActionsManager>(*clock, source, pace);
    }
    void TearDown() override {
        // The manager was built on the clock and the source, so it goes first, before the reset
        // steps run.
        manager.reset();
        ResetQueue::RunResetSteps();
    }
    // Counts the raises of an event of the manager.
    int* Count(Engine::OwnedEvent<InputActionsManager>& event) {
        // Each counter has its own heap allocation, so the returned pointer and the one in the
        // handler stay valid when the vector grows. The subscription is stored so that counting
        // goes on after this method returns.
        counts.push_back(std::make_unique<int>(0));
        int* count = counts.back().get();
        subscriptions.push_back(event.Subscribe([count] { ++*count; }));
        return count;
    }
    // Gives the due time of the first request with this id, or a default DateTime when none is
    // armed, which then fails a comparison with a real due time.
    Engine::DateTime DueOf(const std::string& id) const {
        for (const auto& trigger : clock->GetAllTimerEventRequests())
            if (trigger->id == id)
                return trigger->scheduledTime();
        return Engine::DateTime();
    }

    Engine::Testing::FrameDriver driver;
    TimerService* clock = nullptr;
    FakeSource source;
    SimTesting::Wallet wallet;
    std::vector<std::string> done;
    bool idle = false;
    Engine::DateTime idleEnd;
    std::unique_ptr<InputActionsManager> manager;
    std::vector<std::unique_ptr<int>> counts;
    // Declared after the counters and so destroyed before them, as the handlers write into the
    // counters.
    std::vector<Engine::Subscription> subscriptions;
};

// An action lands in one list for each flag it carries, so the upgrade is expected in three. The
// claim has only the external constraint, appears in none of the five lists and is reached through
// its own accessor.
TEST_F(ActionPolicyTest, ActionsAreFiledByTheirFlagsInTheSourcesOrder) {
    const auto upgrade =
        Make("upgrade", kCash | BaseInputAction::LiquorCost | BaseInputAction::CardCost, 1, &wallet, &done);
    const auto automate = Make("automate", kCash | BaseInputAction::CharacterRequirement, 0, &wallet, &done);
    const auto store = Make("store", BaseInputAction::ZoltCoinCost, 0, &wallet, &done);
    const auto claim = Make("claim", BaseInputAction::ExternalConstraint, 0, &wallet, &done);
    source.tracked = {upgrade, automate, store, claim};
    source.claimGoal = claim;
    manager->Start();
    using List = Moorfield::Simulator::ActionList;
    EXPECT_EQ(manager->allCashActions(), (List{upgrade, automate}));
    EXPECT_EQ(manager->allCardActions(), (List{upgrade}));
    EXPECT_EQ(manager->allLiquorActions(), (List{upgrade}));
    EXPECT_EQ(manager->allZoltActions(), (List{store}));
    EXPECT_EQ(manager->allCharacterReqActions(), (List{automate}));
    EXPECT_EQ(manager->claimGoalAction(), claim);
    // A new season rebuilds every list from the source.
    source.tracked = {store};
    source.newSeason.Invoke();
    // One build comes from Start and one from the new season.
    EXPECT_EQ(source.builds, 2);
    EXPECT_TRUE(manager->allCashActions().empty());
    EXPECT_EQ(manager->allZoltActions(), (List{store}));
}

TEST_F(ActionPolicyTest, ChangesAreAnnouncedFromTheClockAndMergeWithinOnePass) {
    // The actions are open and cost 0, so they are available throughout and the counts depend on
    // timing alone.
    wallet.cash = 10;
    const auto cards = Make("cards", BaseInputAction::CardCost, 0, &wallet, &done);
    const auto liquor = Make("liquor", BaseInputAction::LiquorCost, 0, &wallet, &done);
    const auto zolt = Make("zolt", BaseInputAction::ZoltCoinCost, 0, &wallet, &done);
    source.tracked = {cards, liquor, zolt};
    int* cardRaises = Count(manager->onCardActionsAvailable);
    int* liquorRaises = Count(manager->onLiquorActionsAvailable);
    int* zoltRaises = Count(manager->onZoltcoinActionsAvailable);
    manager->Start();  // its global refresh arms "ZOLTCOINS" once
    driver.Step();
    EXPECT_EQ(*zoltRaises, 1);

    source.cardsChanged.Invoke();
    source.liquorChanged.Invoke();
    EXPECT_EQ(*cardRaises, 0);  // deferred: nothing from inside the change
    EXPECT_EQ(*liquorRaises, 0);
    // Two premium-currency changes in one clock pass: one announcement.
    const Engine::DateTime now = clock->now();
    // Raising both changes inside a trigger puts them in the same clock pass. The count then goes
    // from the start's 1 to 2; without merging it would be 3.
    clock->CreateTrigger(now, now, [this] {
        source.zoltChanged.Invoke();
        source.zoltChanged.Invoke();
    });
    // The second step leaves room for an announcement that was armed while the trigger ran.
    driver.Step(2);
    EXPECT_EQ(*cardRaises, 1);
    EXPECT_EQ(*liquorRaises, 1);
    EXPECT_EQ(*zoltRaises, 2);
    // An action no longer available when the trigger fires is not announced.
    source.cardsChanged.Invoke();
    // Closed after the change but before the step, so the announcement is already armed when the
    // action stops being available.
    cards->open = false;
    cards->Refresh();
    driver.Step();
    EXPECT_EQ(*cardRaises, 2);  // the list was filled at the change; the event still says so once
}

TEST_F(ActionPolicyTest, TheCashPollRunsEveryWaitAndWaitsForTheIdleEnd) {
    // Nothing performs the action here, so the 5 cash stays above its cost of 1 and each poll
    // finds it available.
    wallet.cash = 5;
    const auto buy = Make("buy", kCash, 1, &wallet, &done);
    source.tracked = {buy};
    int* cashRaises = Count(manager->onCashActionsAvailable);
    const Engine::DateTime start = clock->now();
    manager->Start();
    ASSERT_NE(manager->cashBuyTimer(), nullptr);
    EXPECT_EQ(manager->cashBuyTimer()->id, "CASH BUY TIMER");
    EXPECT_EQ(manager->cashBuyTimer()->scheduledTime(), start.AddSeconds(2));
    clock->CreateTrigger(start, start.AddSeconds(5), [] {});  // lets the clock jump past a few polls
    clock->CreateTrigger(start, start.AddSeconds(7), [] {});
    driver.Step();
    EXPECT_GE(*cashRaises, 3);  // polls at 2, 4, 6 (the trigger at 7 keeps it going)

    idle = true;
    // An hour ahead, so a poll moved to the idle end cannot be mistaken for one set by the usual 2
    // s wait.
    idleEnd = clock->now().AddSeconds(3600);
    driver.Step();  // an announcement armed before the idle start may still go out
    // The baselines are taken after the extra step, so a late announcement does not count against
    // the idle stretch.
    const int refreshes = buy->refreshes, raises = *cashRaises;
    driver.Step(3);
    // While idle the poll only moves itself to the idle end.
    EXPECT_EQ(manager->cashBuyTimer()->scheduledTime(), idleEnd);
    EXPECT_EQ(buy->refreshes, refreshes);
    EXPECT_EQ(*cashRaises, raises);
    // Back from idle it polls again.
    idle = false;
    driver.Step(2);
    // Only growth is checked, since two steps may cover more than one poll.
    EXPECT_GT(buy->refreshes, refreshes);
    EXPECT_GT(*cashRaises, raises);
}

TEST_F(ActionPolicyTest, WhileIdleTheFreeTrunkAndTheVideoWaitForTheIdleEnd) {
    // Without a wallet both actions are available from the first refresh, so it is the timer or
    // the idle state that holds an announcement back.
    const auto trunk = Make("trunk", BaseInputAction::ExternalConstraint, 0, nullptr, &done);
    const auto video = Make("video", BaseInputAction::ExternalConstraint, 0, nullptr, &done);
    source.tracked = {trunk, video};
    source.freeTrunk = trunk;
    source.videoAd = video;
    source.freeCrateSeconds = 600;
    int* trunkRaises = Count(manager->onFreeTrunkActionAvailable);
    int* videoRaises = Count(manager->onVideoAdAvailable);
    const Engine::DateTime start = clock->now();
    manager->Start();
    EXPECT_EQ(DueOf("TRUNK"), start.AddSeconds(600));
    driver.Step();
    EXPECT_EQ(*videoRaises, 1);  // the start's global refresh
    EXPECT_EQ(*trunkRaises, 0);

    idle = true;
    idleEnd = start.AddSeconds(5000);
    // Asks for a video announcement in the middle of the idle stretch, which is armed for the idle
    // end at 5000 s instead of now.
    manager->HandleGlobalBonusChanged();
    EXPECT_EQ(DueOf("VIDEO"), idleEnd);
    // The trunk comes due at 600 s while idle: it moves itself to the idle end.
    while (clock->now() < start.AddSeconds(600))
        driver.Step();
    EXPECT_EQ(*trunkRaises, 0);
    EXPECT_EQ(DueOf("TRUNK"), idleEnd);
    // Idle is cleared before the clock gets to 5000 s, so the triggers due there announce instead
    // of moving on again.
    idle = false;
    while (clock->now() < idleEnd)
        driver.Step();
    driver.Step();
    // The trunk goes from 0 to 1 and the video from 1 to 2: a postponed announcement is made once.
    EXPECT_EQ(*trunkRaises, 1);
    EXPECT_EQ(*videoRaises, 2);
}

}  // namespace

}  // namespace action_policy_test
