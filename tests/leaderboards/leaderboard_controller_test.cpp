// The end of an event's leaderboard: the final results shown, the tier the
// player reached shown and paid once when its dialog closes, the event summary
// marked in the same step; a results dialog closed without collecting comes
// back; and the leaderboard button that waits for a fresh reward reply opens
// the board when that reply (or its failure) arrives.

#include "leaderboards/LeaderboardController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/testing/ManualClock.h"
#include "leaderboards/LTERResponseDataCacheManager.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/LeaderboardTesting.h"
#include "support/FakeBugSnag.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeEconomyEquation.h"
#include "support/FakeLTERewardsBackend.h"

namespace leaderboard_controller_test {

namespace {

using namespace Features::Events::Leaderboard;
using namespace LeaderboardTesting;

// Builds one reward entry. The type is fixed to soft currency and the id doubles as the display
// name, so the items of a tier differ just by id and count.
Json Item(const std::string& id, double count) {
    return Json{{"rewardType", "softCurrency"},
                {"cardType", ""},
                {"gameType", "main"},
                {"dataId", id},
                {"displayName", id},
                {"count", count}};
}

// Gives the same three tiers whatever event is asked for, since the id goes unused. The thresholds
// are percentages of the bucket: among 50 players, 10 reaches down to rank 5 and 50 down to rank
// 25, so rank 2 lands in the second tier and rank 40 in none.
Json RewardsReply(const std::string& eventId) {
    (void)eventId;
    // The tiers hold one, five and one items. Five identifies the middle tier when the grants are
    // counted, and it exceeds the three anchors used in the first test, which makes the effect
    // points repeat.
    const Json tiers = Json::array({Json{{"threshold", 0}, {"rewards", Json::array({Item("gold", 50)})}},
                                    Json{{"threshold", 10},
                                         {"rewards", Json::array({Item("a", 1), Item("b", 2), Item("c", 3),
                                                                  Item("d", 4), Item("e", 5)})}},
                                    Json{{"threshold", 50}, {"rewards", Json::array({Item("tin", 1)})}}});
    return Json{{"eventMilestones", Json::array({Json{{"threshold", "100"}}})},
                {"leaderboardRewards",
                 {{"tiersAndRewards", tiers},
                  {"fallbackRewards", Json::array()},
                  {"featuredRewards", Json::array()}}}};
}

// A player with fixed, empty figures, needed because a LeaderboardEntry is built around one. The
// standing under test comes from the rank set on the entry, not from the cash values here.
class Ranked : public Leaderboards::AbstractPlayer {
public:
    std::optional<std::string> name() const override { return "Player7"; }
    std::string displayName() const override { return "Me"; }
    double lifeTimeCashEarned() const override { return 0; }
    double cashPerSecond() const override { return 0; }
    Engine::DateTime updated() const override { return {}; }
    Engine::DateTime adBonusEndTime() const override { return {}; }
    double adBonusValue() const override { return 0; }
    Engine::DateTime eventEndDate() const override { return {}; }
};

// Replaces the controller's global hooks with recorders and leaves the player's part to the test.
// The dialog hooks store their callbacks without calling them, so a test decides when the player
// collects or closes by calling onCollect, onResultsClosed or onTierClosed itself.
class CollectorTest : public ::testing::Test, public World {
protected:
    CollectorTest() : cache(Location(), GameRewardCrateParser()) {
        // This takes a copy, while the next line binds a reference. The order matters: clearing
        // through the reference first would leave nothing to put back in the destructor.
        savedHooks = LeaderboardControllerHooks::Get();
        auto& hooks = LeaderboardControllerHooks::Get();
        hooks = {};
        hooks.rewards.backend = &rewardsBackend;
        hooks.rewards.cache = &cache;
        // Both connection hooks read the same flag when they are called, so a test can go offline
        // or online between two collections without setting the hooks again.
        hooks.rewards.isConnected = [this] { return online; };
        hooks.isConnected = [this] { return online; };
        hooks.userData = [this] { return user; };
        hooks.evaluateEventState = [this] { ++evaluations; };
        hooks.save = [this] { ++saves; };
        // Runs the sequence at once instead of queuing it and ignores the delay and the last
        // callback. The function handed to start counts how often the controller reports its
        // sequence as ended.
        hooks.queueSequence = [this](std::function<void(std::function<void()>)> start, float,
                                     std::function<void()>) {
            ++sequences;
            start([this] { ++sequencesEnded; });
        };
        // Stands in for a results dialog that stays open until the test acts. A second dialog
        // overwrites the stored callbacks, so they belong to the latest one opened.
        hooks.openResultsDialog = [this](const LeaderboardRewardResponseData&,
                                         std::function<void(const WorldPoints&)> collect,
                                         std::function<void()> closed) {
            ++resultsDialogs;
            onCollect = std::move(collect);
            onResultsClosed = std::move(closed);
        };
        // Records the tier index first and the rank second: the pair {1, 2} means the second tier,
        // reached at rank 2.
        hooks.openServerTierDialog = [this](int32_t placement, const LeaderboardRewardResponseData&,
                                            int32_t rank, std::function<void()> closed) {
            tierDialogs.push_back({placement, rank});
            onTierClosed = std::move(closed);
        };
        // Pays the quantity the item itself carries, which keeps the granted amounts free of any
        // draw.
        hooks.drawQuantity = [](CrateItemDataBase& item) { return item.GetRewardItemQuantity(); };
        // Besides recording the payment, this checks the order of steps from inside the grant. A
        // mark made only after the grant returned would look correct at the end of the test, but
        // fails here.
        hooks.grant = [this](CrateItemDataBase& item, double quantity, const std::string& source,
                             const std::string&) {
            granted.push_back({item.GetRewardName(), quantity});
            EXPECT_EQ(source, "Event Reward");
            EXPECT_TRUE(user->eventSummaryState()->hasCollectedLeaderboardRewards())
                << "the mark is made with the grant, before anything is saved";
        };
        hooks.showRewardEffect = [this](CrateItemDataBase&, double, Engine::Vector2 point) {
            effects.push_back(point);
        };
        Engine::Clock::Set(clock);
        Rank(2);
    }
    // The hooks hold pointers to members of this fixture and lambdas that capture it. They are
    // replaced in the destructor's body, which runs before the members are destroyed, so the
    // global hooks never keep pointers to a dead fixture.
    ~CollectorTest() override {
        LeaderboardControllerHooks::Get() = savedHooks;
        Leaderboards::LeaderboardServices::Get().latestResults = {};
        Engine::Clock::Set(nullptr);
    }

    // The constructor calls this while the members are still being initialised. That works because
    // the lambdas merely capture this, and the driver is looked up later, when the cache asks for
    // its folder.
    LTERResponseDataCacheManager::Location Location() {
        LTERResponseDataCacheManager::Location location;
        location.dataFolder = [this] { return driver.dataFolder(); };
        location.playerId = [] { return std::string("player-1"); };
        location.fileSecret = [] { return std::string("file-secret"); };
        return location;
    }
    // The final results, with the player at that rank of a bucket of 50.
    void Rank(int32_t rank) {
        // The list holds a single entry while the results state a bucket of 50. Tier limits
        // therefore have to come from the stated size; worked out from the list's length, they
        // would be wrong.
        auto entries = std::make_shared<Leaderboards::EntryList>();
        auto me = std::make_shared<Leaderboards::LeaderboardEntry>(std::make_shared<Ranked>());
        me->rank = rank;
        entries->push_back(me);
        Leaderboards::LeaderboardServices::Get().latestResults =
            Leaderboards::LeaderboardResults(entries, 1, 50, me);
    }

    LeaderboardControllerHooks savedHooks;
    std::shared_ptr<Engine::Testing::ManualClock> clock =
        std::make_shared<Engine::Testing::ManualClock>(Engine::Testing::DefaultTestTime());
    Testing::FakeCrateItemGenerator crates;
    Testing::FakeEconomyEquations equations;
    Testing::FakeBugSnag bugsnag;
    Testing::FakeLTERewardsBackend rewardsBackend;
    LTERResponseDataCacheManager cache;
    bool online = true;
    int evaluations = 0, saves = 0, sequences = 0, sequencesEnded = 0, resultsDialogs = 0;
    // These are empty until the matching dialog has opened, and calling an empty std::function
    // throws. A test must first know that the dialog was opened, or check the callback before
    // using it.
    std::function<void(const WorldPoints&)> onCollect;
    std::function<void()> onResultsClosed, onTierClosed;
    std::vector<std::pair<int32_t, int32_t>> tierDialogs;
    std::vector<std::pair<std::string, double>> granted;
    std::vector<Engine::Vector2> effects;
};

TEST_F(CollectorTest, TheReachedTierIsShownThenPaidOnceWithTheSummaryMarked) {
    LeaderboardController controller;
    controller.collector().CollectLeaderBoardRewards();
    // Stops the test if no request was made, as the next line indexes the first one.
    ASSERT_EQ(rewardsBackend.requests.size(), 1u);
    EXPECT_EQ(rewardsBackend.requests[0].eventId, "fair");
    ASSERT_TRUE(rewardsBackend.Reply(RewardsReply("fair")));
    ASSERT_EQ(resultsDialogs, 1);
    EXPECT_TRUE(controller.collector().isDisplayingResult());

    // Rank 2 of 50: the 10 % tier (index 1), five items; three anchors.
    const WorldPoints points = {{10, 10}, {20, 20}, {30, 30}};
    onCollect(points);
    ASSERT_EQ(tierDialogs.size(), 1u);
    EXPECT_EQ(tierDialogs[0], std::make_pair(1, 2));
    EXPECT_TRUE(granted.empty()) << "nothing is paid before the tier dialog closes";
    // A copy is kept because the test closes the same dialog twice, and the member could by then
    // hold another dialog's callback.
    const auto closeTier = onTierClosed;
    closeTier();
    ASSERT_EQ(granted.size(), 5u);

    // The effects start at anchors 1, 2, then the origin, then 1, 2 again.
    const std::vector<std::pair<float, float>> expected = {{20, 20}, {30, 30}, {0, 0}, {20, 20}, {30, 30}};
    ASSERT_EQ(effects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(std::make_pair(effects[i].x, effects[i].y), expected[i]) << i;
    EXPECT_TRUE(user->eventSummaryState()->hasCollectedLeaderboardRewards());
    // The number of saves is left open, but the event state must be evaluated exactly once for the
    // collection.
    EXPECT_GE(saves, 1);
    EXPECT_EQ(evaluations, 1);

    // The dialog's close heard twice (or a second collection) pays nothing more.
    closeTier();
    // The second round may or may not produce a request or a dialog, so neither is asserted. If no
    // dialog opens, the members still hold the first dialog's callbacks, and calling them replays
    // the old collect and close. Either way the total has to stay at five.
    controller.collector().CollectLeaderBoardRewards();
    rewardsBackend.Reply(RewardsReply("fair"));
    if (onCollect)
        onCollect(points);
    if (onTierClosed)
        onTierClosed();
    EXPECT_EQ(granted.size(), 5u);
}

TEST_F(CollectorTest, AResultsDialogClosedWithoutCollectingIsShownAgainOnTheNextRequest) {
    LeaderboardController controller;
    controller.collector().CollectLeaderBoardRewards();
    rewardsBackend.Reply(RewardsReply("fair"));
    ASSERT_EQ(resultsDialogs, 1);
    // Closes without calling onCollect. The sequence must still end, or whatever is queued behind
    // it would keep waiting, and the display flag must drop so that the next request can open a
    // dialog.
    onResultsClosed();
    EXPECT_FALSE(controller.collector().isDisplayingResult());
    EXPECT_EQ(sequencesEnded, 1);
    controller.collector().CollectLeaderBoardRewards();
    rewardsBackend.Reply(RewardsReply("fair"));
    EXPECT_EQ(resultsDialogs, 2);
    EXPECT_TRUE(granted.empty());
}

TEST_F(CollectorTest, ARankInNoTierOrAnOfflineAnswerPaysNothing) {
    // Offline: nothing shown, nothing marked; the collection runs again later.
    online = false;
    LeaderboardController controller;
    controller.collector().CollectLeaderBoardRewards();
    rewardsBackend.Reply(RewardsReply("fair"));
    EXPECT_EQ(resultsDialogs, 0);
    EXPECT_FALSE(user->eventSummaryState()->hasCollectedLeaderboardRewards());

    // Rank 40 of 50 falls past the last tier (50 % of 50 is rank 25): marked done, no tier dialog.
    online = true;
    // The same controller is used again after the offline attempt, which shows that the attempt
    // left nothing behind to block a later collection.
    Rank(40);
    controller.collector().CollectLeaderBoardRewards();
    rewardsBackend.Reply(RewardsReply("fair"));
    onCollect({{1, 1}});
    EXPECT_TRUE(tierDialogs.empty());
    EXPECT_TRUE(granted.empty());
    // The summary is marked even though nothing was granted, so an unpaid rank also completes the
    // collection. The single evaluation below belongs to this round; the offline one added none.
    EXPECT_TRUE(user->eventSummaryState()->hasCollectedLeaderboardRewards());
    EXPECT_EQ(evaluations, 1);
}

TEST_F(CollectorTest, APressThatWaitsForAFreshReplyOpensTheBoardWhenItArrivesEvenFailed) {
    user->SetHasSeenRewardedLeaderboardFTUE(false);
    int opened = 0;
    LeaderboardControllerHooks::Get().openEventLeaderboardDialog =
        [&opened](const LeaderboardRewardResponseData&, std::function<void()>) { ++opened; };
    LeaderboardController controller;
    // Puts a request in flight before the button is pressed. The presses reach the controller
    // through LTE_Events, so it has to be alive by then although the test never calls it for them.
    controller.LoadCurrentEventRewards("fair");
    ASSERT_EQ(rewardsBackend.requests.size(), 1u);
    // The first press waits for the reply in flight; a second press starts no second fetch.
    Features::Events::LTE_Events::HudButtonClicked();
    Features::Events::LTE_Events::HudButtonClicked();
    EXPECT_EQ(rewardsBackend.requests.size(), 1u);
    EXPECT_EQ(opened, 0);
    BackendError error;
    error.errorType = BackendError::BackendErrorTypeKey::WWW;
    rewardsBackend.Fail(error);
    // Two presses waited, yet the board opens once: they share a single pending opening.
    EXPECT_EQ(opened, 1) << "a failed reply opens the board as it stands";
    EXPECT_TRUE(user->eventSummaryState()->hasViewedLeaderboard());
    // No leaderboard rewards to introduce: the board waits for no introduction.
    EXPECT_TRUE(user->hasSeenRewardedLeaderboardFTUE());
}

}  // namespace

}  // namespace leaderboard_controller_test
