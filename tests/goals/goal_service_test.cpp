/*
 * Drives a GoalService through a fixture whose collaborators are fakes, and checks which goal each
 * track holds, what a claim pays, in which order its steps run and what is reported outward. The
 * fixture fills a season's three goal chains, a test moves the track counters and claims, and the
 * callbacks record what the service asked for as strings and counts. Crate, reveal and scene
 * callbacks are kept instead of run, so a test decides when such a step ends and can look at the
 * service while a claim is waiting. Time is a plain number that tests advance by hand. UpdateGoals
 * or a read of a track fills the tracks, and a goal's counters have to reach its target before an
 * ordinary claim.
 */
#include "goals/GoalService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemKinds.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EconomyEquation.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"

namespace goal_service_test {

namespace {

using Testing::LoadedReference;
using GoalRef = Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData;

class OneSeason final : public SeasonService {
public:
    std::shared_ptr<SeasonData> currentSeasonData() override { return season; }
    // Tests replace the contents of this season or set the pointer to null; null stands for having
    // no current season. The service asks through currentSeasonData, so the swap needs no further
    // call on the fake.
    std::shared_ptr<SeasonData> season = std::make_shared<SeasonData>();
};

// A player without businesses or characters: the goals here read the track
// counters and the balances.
class NoPlayer final : public GoalPlayerView {
public:
    double CashBalance() const override { return cash; }
    std::vector<BusinessState> Businesses() const override { return {}; }
    int32_t CharacterLevel(const AbstractCharacterData&) const override { return 0; }
    std::vector<int32_t> OwnedLevels(bool) const override { return {}; }
    double TotalCustomers() const override { return 0; }
    std::string Text(const std::string& key) const override { return key; }
    std::string BusinessName(const AbstractBusinessData&) const override { return {}; }
    std::string CharacterName(const AbstractCharacterData&) const override { return {}; }
    std::string CurrencyName(UserDataCurrency) const override { return {}; }
    double cash = 0;
};

// With the default of one trade, ReachAll(1) makes the goal claimable. Tests pass 5 for a goal
// that has to stay short after the same call, so that a track taking it up rests there.
std::shared_ptr<GoalTargetData> TradeGoal(const std::string& name, int32_t trades = 1) {
    auto goal = std::make_shared<GoalTargetData>();
    goal->name = name;
    goal->_numberOfTradesRequired = trades;
    return goal;
}

// The callbacks capture this and the collaborators hold addresses of members, so a Fixture must
// stay where it was built. The service is declared last and is therefore destroyed first, while
// the season, wallet and recorders it points to still exist.
struct Fixture {
    OneSeason seasons;
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<NoPlayer> player = std::make_shared<NoPlayer>();
    Testing::FakeUserDataService wallet;
    // Seconds, as the service's real clock reads them. It moves only when a test assigns it, so
    // throttles and intervals are exact and no test sleeps.
    double now = 0;
    int saves = 0;
    std::vector<std::string> cratesOpened;
    // Holds the close callback of the crate opened last. Until a test calls it the claim stays
    // open, which is how the waiting state is observed.
    std::function<void()> closeCrate;
    std::vector<std::string> events;
    std::vector<std::string> given;
    std::function<void()> endReveal;
    // The goal scenes asked for, by goal count; the last one's end.
    std::vector<int32_t> scenesAsked;
    std::function<void()> endScene;
    // The local notifications asked for, and what the estimate reads.
    std::vector<std::string> notifications;
    std::vector<double> automatedCashPerSecond;
    // Selects permanent or event content, which changes the name under which the cash goal
    // notification is filed. It is read through a callback, so a test may set it after the service
    // exists.
    UserDataContent content = UserDataContent::Permanent;
    std::unique_ptr<GoalService> service;

    Fixture() {
        // Reward amounts here are formulas held as text, such as "25", so the compiler is
        // installed before the service and before a test builds its goals.
        InstallEconomyEquationCompiler();
        GoalService::Collaborators c;
        c.seasons = &seasons;
        // Returns the member at the time of the call, not the record that existed at construction,
        // so a test can replace progress and the service meets the new record on its next read.
        c.progress = [this] { return progress; };
        c.player = player;
        c.wallet = &wallet;
        c.realTime = [this] { return now; };
        c.save = [this] { ++saves; };
        c.openCrate = [this](const std::shared_ptr<CrateData>& crate, const std::string& goal,
                             std::function<void()> closed) {
            // Records the crate with the goal that paid it, for example "GoalCostume for e0", so
            // one comparison checks both the reward and its origin.
            cratesOpened.push_back(crate->name + " for " + goal);
            closeCrate = std::move(closed);
        };
        // The number of saves so far is written into the entry, which makes the order of giving
        // and saving visible: "after 0 saves" proves the cards came before the first save. The
        // amount is cut to a whole number for the text.
        c.giveCards = [this](const GoalTargetData& goal, double amount) {
            given.push_back(std::to_string(int(amount)) + " cards for " + goal.name + " after " +
                            std::to_string(saves) + " saves");
        };
        c.giveCharacter = [this](const std::shared_ptr<AbstractCharacterData>& character, bool asCards,
                                 const std::string& goal) {
            given.push_back((asCards ? "cards of " : "") + character->name + " for " + goal);
        };
        c.revealCharacter = [this](const std::shared_ptr<AbstractCharacterData>& character,
                                   std::function<void()> done) {
            given.push_back("reveal " + character->name);
            // The claim behind a reveal goes on only when the test calls this, so saves and tracks
            // can be checked in between.
            endReveal = std::move(done);
        };
        // A scene plays for every goal count the season names one for.
        c.playGoalScene = [this](const SeasonData& season, int32_t goals, std::function<void()> done) {
            // Recorded before the season is asked, so the list also shows counts for which no
            // scene exists. After two claims with a scene for count 1 only, it holds 1 and 2.
            scenesAsked.push_back(goals);
            if (!season.HasGoalPlotPoint(goals))
                return false;
            // The end callback is kept only when a scene plays. In the other case the function has
            // returned false and done is dropped uncalled, so the service must go on by itself and
            // not wait for an end.
            endScene = std::move(done);
            return true;
        };
        c.goalEvent = [this](const GoalEvent& event) {
            // Gives entries like "begin m1 | Track 1 - Medium | 1/2": goal, then track and chain,
            // then position and length of the chain. The position counts from zero, so the second
            // of two goals reads 1/2.
            events.push_back(std::string(event.begin ? "begin " : "end ") + event.goalName + " | " +
                             event.chainName + " | " + std::to_string(event.chainNumber) + "/" +
                             std::to_string(event.chainTotal));
        };
        c.contentMode = [this] { return content; };
        c.cancelNotification = [this](const std::string& name) { notifications.push_back("cancel " + name); };
        c.scheduleNotification = [this](const std::string& name, int64_t seconds) {
            notifications.push_back("schedule " + name + " in " + std::to_string(seconds));
        };
        c.autoCollectCashPerSecond = [this] { return automatedCashPerSecond; };
        service = std::make_unique<GoalService>(std::move(c));
    }
    // Replaces the season's three chains and its number of tracks but does not touch the service.
    // Tests call UpdateGoals afterwards, or leave it out on purpose to show that a read is enough.
    void Chains(std::vector<std::shared_ptr<GoalTargetData>> easy,
                std::vector<std::shared_ptr<GoalTargetData>> medium,
                std::vector<std::shared_ptr<GoalTargetData>> hard, int32_t tracks = 3) {
        auto refs = [](const std::vector<std::shared_ptr<GoalTargetData>>& goals) {
            std::vector<GoalRef> made;
            for (const auto& goal : goals)
                made.push_back(LoadedReference<GoalRef>(goal, "Goals/" + goal->name));
            return made;
        };
        seasons.season->_easyGoalsAssetReference = refs(easy);
        seasons.season->_mediumGoalsAssetReference = refs(medium);
        seasons.season->_hardGoalsAssetReference = refs(hard);
        seasons.season->_maxSimultaneousGoals = tracks;
    }
    // The tracks' states are read through the service; this helper reaches
    // every track's trades instead.
    void ReachAll(int32_t trades) {
        // Sets the count rather than adding to it, on the three track records whether or not a
        // track holds a goal. A test that claims a later goal with a real claim calls this again
        // once the track has taken it up.
        for (auto state : {progress->easyGoalState(), progress->mediumGoalState(), progress->hardGoalState()})
            state->SetTradesCompleted(trades);
    }
};

// The claim of e0 leaves the easy chain with nothing open. m0 is still held by the medium track,
// so the easy track skips it and takes m1 instead of doubling it.
TEST(GoalService, TracksTakeTheFirstOpenGoalOfTheirChainAndFallBackToOthers) {
    Fixture f;
    auto e0 = TradeGoal("e0"), m0 = TradeGoal("m0"), m1 = TradeGoal("m1"), h0 = TradeGoal("h0");
    f.Chains({e0}, {m0, m1}, {h0});
    f.service->UpdateGoals(true);
    EXPECT_EQ(f.service->easyGoal(), e0);
    EXPECT_EQ(f.service->mediumGoal(), m0);
    EXPECT_EQ(f.service->hardGoal(), h0);

    // The easy chain is exhausted: the easy track takes the next open medium goal.
    f.ReachAll(1);
    f.service->CompleteGoal(e0);
    EXPECT_EQ(f.service->easyGoal(), m1);
    EXPECT_EQ(f.service->mediumGoal(), m0);
    // The track's record stores the chain the goal came from, not the track's own difficulty. Type
    // Medium with index 1 leads back to m1; type Easy with index 1 would point past a chain of one
    // goal.
    EXPECT_EQ(f.progress->easyGoalState()->currentGoalType(), GoalType::Medium);
    EXPECT_EQ(f.progress->easyGoalState()->currentGoalIndex(), 1);
}

// The tracks are filled in the order easy, medium, hard, and each skips what an earlier one took:
// e0, then e1, then e2. The hard track therefore stores type Easy and index 2.
TEST(GoalService, ATrackWithAnEmptyChainTakesAGoalNoOtherTrackHolds) {
    Fixture f;
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1"), e2 = TradeGoal("e2");
    f.Chains({e0, e1, e2}, {}, {});
    f.service->UpdateGoals(true);
    EXPECT_EQ(f.service->easyGoal(), e0);
    EXPECT_EQ(f.service->mediumGoal(), e1);
    EXPECT_EQ(f.service->hardGoal(), e2);
    EXPECT_EQ(f.progress->hardGoalState()->currentGoalType(), GoalType::Easy);
    EXPECT_EQ(f.progress->hardGoalState()->currentGoalIndex(), 2);
}

// The season's limit decides which tracks run, so the medium track stays empty although its chain
// has an open goal. The season total still counts both chains, 1 + 1 = 2.
TEST(GoalService, OneTrackRunsOnlyTheEasyTrack) {
    Fixture f;
    auto e0 = TradeGoal("e0"), m0 = TradeGoal("m0");
    f.Chains({e0}, {m0}, {}, 1);
    f.service->UpdateGoals(true);
    EXPECT_EQ(f.service->easyGoal(), e0);
    EXPECT_EQ(f.service->mediumGoal(), nullptr);
    EXPECT_EQ(f.service->totalGoalsInSeason(), 2);
}

// The second claim finds e0 already completed and must change nothing: 25 is paid once, index 0 is
// listed once and one save is made. e1 needs 5 trades, so the track stays on it.
TEST(GoalService, AGoalClaimedTwicePaysOnceAndCountsOnce) {
    Fixture f;
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1", 5);
    e0->_rewardCurrency = UserDataCurrency::Liquor;
    e0->_rewardAmount = EconomyEquationField("rewardAmount", "25");
    f.Chains({e0, e1}, {}, {}, 1);
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    ASSERT_TRUE(f.service->easyGoalTargetData()->CanClaimGoal());
    f.service->CompleteGoal(e0);
    f.service->CompleteGoal(e0);
    EXPECT_EQ(f.wallet.GetCurrencyQuantity(UserDataCurrency::Liquor), 25);
    EXPECT_EQ(f.service->completedGoals(), 1);
    EXPECT_EQ(f.progress->easyGoalState()->completedGoalIndexes(), std::vector<int32_t>{0});
    EXPECT_EQ(f.service->easyGoal(), e1);
    EXPECT_EQ(f.saves, 1);
}

// The claim dialog showed an amount; that amount is granted, not the design
// data's value read again at the close (an equation that moved meanwhile).
TEST(GoalService, ACurrencyRewardGrantsTheAmountTheClaimShowedOnce) {
    Fixture f;
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1", 5);
    e0->_rewardCurrency = UserDataCurrency::ZoltCoins;
    e0->_rewardAmount = EconomyEquationField("rewardAmount", "25");
    f.Chains({e0, e1}, {}, {}, 1);
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    // Drops the calls recorded so far, so the size check below counts the claim's grant alone.
    f.wallet.currencyCalls.clear();
    // The last argument is the amount that was shown. It wins over the formula's 25, so the wallet
    // receives 30 in a single call.
    f.service->CompleteGoal(e0, false, 30);
    ASSERT_EQ(f.wallet.currencyCalls.size(), 1u);
    EXPECT_EQ(f.wallet.currencyCalls[0].amount, 30);
    EXPECT_EQ(f.wallet.currencyCalls[0].source, "Goal Reward");
    EXPECT_EQ(f.wallet.currencyCalls[0].subSource, "e0");
    EXPECT_EQ(f.wallet.currencyCalls[0].itemType, "goal");
    EXPECT_EQ(f.wallet.GetCurrencyQuantity(UserDataCurrency::ZoltCoins), 30);
    EXPECT_EQ(f.saves, 1);
}

// While the crate is open the claim is unfinished: its track is empty, no completion is announced
// and a second claim is queued. Closing finishes e0 and then runs the queued claim of the medium
// goal, which has no crate, so both completions arrive and only one crate was opened.
TEST(GoalService, ACrateRewardOpensTheCrateAndTheTracksAdvanceWhenItCloses) {
    Fixture f;
    auto crate = std::make_shared<CrateData>();
    crate->name = "GoalCostume";
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1"), m0 = TradeGoal("m0");
    e0->_rewardCrateAssetReference =
        LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceCrateData>(crate,
                                                                                       "Crates/GoalCostume");
    f.Chains({e0, e1}, {m0}, {}, 2);
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    int completed = 0;
    auto sub = f.service->onGoalCompleted().Subscribe([&] { ++completed; });
    f.service->CompleteGoal(e0);
    // A second claim, of another goal, waits for the crate's dialog.
    f.service->CompleteGoal(f.service->mediumGoal());
    ASSERT_EQ(f.cratesOpened, std::vector<std::string>{"GoalCostume for e0"});
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(f.service->completionRunning());
    EXPECT_EQ(f.service->easyGoal(), nullptr);

    // Copied so that both calls below run the same callback, whatever the fixture's slot holds by
    // then.
    auto close = f.closeCrate;
    close();
    close();  // a dialog that reports its close twice advances once
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(f.service->completedGoals(), 2);
    EXPECT_EQ(f.service->easyGoal(), e1);
    EXPECT_EQ(f.cratesOpened.size(), 1u);
    EXPECT_FALSE(f.service->completionRunning());
}

// The season's scene for the new goal count plays once the claim's reward is
// given and the tracks have moved on, and the next claim waits for its end;
// the map's buttons hold back while such a claim runs.
TEST(GoalService, AGoalScenePlaysAfterTheClaimAndTheNextClaimWaitsForIt) {
    Fixture f;
    auto crate = std::make_shared<CrateData>();
    crate->name = "GoalCrate";
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1"), m0 = TradeGoal("m0");
    e0->_rewardCrateAssetReference =
        LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceCrateData>(crate,
                                                                                       "Crates/GoalCrate");
    f.Chains({e0, e1}, {m0}, {}, 2);
    SeasonData::GoalPlotPointData scene;
    // Counts completed goals after the claim, so it belongs to the first claim of the season and
    // not to a goal index.
    scene._goalsCompleted = 1;
    scene._plotPointSequenceDataAssetReference =
        Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData("Story/FirstGoal.asset");
    f.seasons.season->_goalPlotPoints = {scene};
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    int completed = 0;
    auto sub = f.service->onGoalCompleted().Subscribe([&] { ++completed; });

    f.service->CompleteGoal(e0);
    f.service->CompleteGoal(m0);
    // Pending is already true while the crate is open, since completing e0 will bring the count to
    // 1. It turns false as soon as the scene has been asked for, even though the scene itself
    // still runs; completionRunning covers that stretch.
    EXPECT_TRUE(f.service->goalPlotPointPending()) << "a scene will follow this claim";
    f.closeCrate();
    EXPECT_FALSE(f.service->goalPlotPointPending());
    EXPECT_EQ(f.scenesAsked, std::vector<int32_t>{1});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(f.service->easyGoal(), e1) << "the tracks moved on before the scene";
    EXPECT_TRUE(f.service->completionRunning()) << "the second claim waits for the scene";
    EXPECT_EQ(f.service->completedGoals(), 1);

    // Ends the scene, which releases the queued claim of m0. It completes inside this call, so the
    // count is 2 on the next line.
    f.endScene();
    EXPECT_EQ(f.service->completedGoals(), 2);
    EXPECT_EQ(f.scenesAsked, (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(f.service->completionRunning()) << "no scene for two goals: nothing waits";
    EXPECT_FALSE(f.service->goalPlotPointPending());
}

// The track holds e0 before the season goes away, so this covers losing a season and not just
// starting without one. The old goal must not survive in a track, and a claim made with a pointer
// kept from before counts nothing.
TEST(GoalService, WithoutACurrentSeasonTheTracksStayEmptyAndNothingCompletes) {
    Fixture f;
    auto e0 = TradeGoal("e0");
    f.Chains({e0}, {}, {});
    f.service->UpdateGoals(true);
    ASSERT_EQ(f.service->easyGoal(), e0);
    f.seasons.season = nullptr;
    f.service->UpdateGoals(true);
    int ready = 0;
    auto sub = f.service->onGoalReady().Subscribe([&] { ++ready; });
    f.service->CheckGoalRequirements();
    f.service->CompleteGoal(e0);
    EXPECT_FALSE(f.service->hasCurrentGoals());
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(f.service->completedGoals(), 0);
    EXPECT_EQ(f.service->totalGoalsInSeason(), 0);
}

TEST(GoalService, ChecksAreThrottledAndAHeldBackCheckRunsOnceLater) {
    Fixture f;
    auto e0 = TradeGoal("e0");
    f.Chains({e0}, {}, {});
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    int ready = 0;
    auto sub = f.service->onGoalReady().Subscribe([&] { ++ready; });
    f.service->CheckGoalRequirements();
    f.now = 0.1;
    f.service->CheckGoalRequirements();
    f.service->CheckGoalRequirements();
    f.service->Tick();
    EXPECT_EQ(ready, 1);
    f.now = 0.25;
    f.service->Tick();
    f.service->Tick();
    EXPECT_EQ(ready, 2);
}

// A check clock that is set (the simulator's game clock) is what the throttle
// counts: real time standing still holds nothing back once game time has
// moved on, and real time moving on alone releases nothing.
TEST(GoalService, TheThrottleCountsTheCheckClockOnceOneIsSet) {
    Fixture f;
    auto e0 = TradeGoal("e0");
    f.Chains({e0}, {}, {});
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    // Starts far from the real clock's 0, so a service that mixed the two clocks would compare
    // 1000 with 0 and give other counts.
    double game = 1000;
    f.service->SetRequirementsCheckClock([&game] { return game; });
    int ready = 0;
    auto sub = f.service->onGoalReady().Subscribe([&] { ++ready; });
    f.service->CheckGoalRequirements();
    EXPECT_EQ(ready, 1);
    // By real time this would be long past the throttle. The check asked for here is held back,
    // and the Tick after it must not release it either.
    f.now = 50;  // real time alone
    f.service->CheckGoalRequirements();
    f.service->Tick();
    EXPECT_EQ(ready, 1);
    game += 0.25;  // real time stands still
    f.service->Tick();
    EXPECT_EQ(ready, 2) << "the held-back check runs once the game clock has moved on";
    game += 1;
    f.service->CheckGoalRequirements();
    EXPECT_EQ(ready, 3);
    // Without a check clock the real time counts again.
    f.service->SetRequirementsCheckClock(nullptr);
    // Runs at once although the last check was made when the game clock read 1001.25 and real time
    // reads 50. A time taken from one clock must not hold back a check under the other.
    f.service->CheckGoalRequirements();
    EXPECT_EQ(ready, 4);
    // Real time still reads 50, the moment of the last check, so moving the game clock no longer
    // has an effect.
    game += 5;
    f.service->CheckGoalRequirements();
    EXPECT_EQ(ready, 4);
}

// Asks for cash collected while the goal is held, which the track record counts, and not for a
// balance. NoPlayer's cash therefore plays no part in these goals.
std::shared_ptr<GoalTargetData> CashGoal(const std::string& name, double cash) {
    auto goal = std::make_shared<GoalTargetData>();
    goal->name = name;
    goal->_cashCollectRequired = cash;
    return goal;
}

// Every few seconds the cash-goal notification is cancelled and scheduled
// again for the soonest cash goal of the tracks, at the automated businesses'
// rate, in whole seconds; not for a goal a few seconds away or never reached.
TEST(GoalService, TheCashGoalNotificationIsPlannedForTheSoonestCashGoal) {
    struct Case {
        const char* what;
        double easyCash, mediumCash;
        std::vector<double> rates;
        UserDataContent content;
        std::vector<std::string> expected;
    };
    // In the third case 12.5 / 2.5 is exactly 5 seconds, which still counts as too near. The
    // farther goal is not scheduled in its place: the soonest goal alone decides. No rates or a
    // NaN rate give no usable time, so only the cancel remains.
    const std::vector<Case> cases = {
        {"the sooner of two, fraction dropped",
         1000,
         101,
         {2.0, 0.5},
         UserDataContent::Permanent,
         {"cancel CashGoalReady", "schedule CashGoalReady in 40"}},
        {"in an event",
         1000,
         101,
         {2.5},
         UserDataContent::TimeLimitedEvent,
         {"cancel EventCashGoalReady", "schedule EventCashGoalReady in 40"}},
        {"five seconds or less away",
         12.5,
         1000,
         {2.5},
         UserDataContent::Permanent,
         {"cancel CashGoalReady"}},
        {"no automated business", 1000, 101, {}, UserDataContent::Permanent, {"cancel CashGoalReady"}},
        {"a rate that is not a number",
         1000,
         101,
         {std::nan("")},
         UserDataContent::Permanent,
         {"cancel CashGoalReady"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // The hard track holds a trade goal, which has no cash to wait for and must not disturb
        // the choice between the other two.
        f.Chains({CashGoal("e0", c.easyCash)}, {CashGoal("m0", c.mediumCash)}, {TradeGoal("h0")});
        f.service->UpdateGoals(false);
        // One of the 101 is already collected, so the estimate has to work with the remaining 100.
        f.progress->mediumGoalState()->SetCashCollected(1);
        f.automatedCashPerSecond = c.rates;
        f.content = c.content;
        // The first Tick plans at once at time 0; the interval only separates later plans.
        f.service->Tick();
        EXPECT_EQ(f.notifications, c.expected);
    }
    // Planned again only once the interval has passed.
    Fixture f;
    f.Chains({CashGoal("e0", 1000)}, {}, {});
    f.service->UpdateGoals(false);
    f.automatedCashPerSecond = {10};
    f.service->Tick();
    // Just short of the interval, so this Tick must add no entry.
    f.now = GoalService::kNotificationInterval - 0.1;
    f.service->Tick();
    f.automatedCashPerSecond = {20};
    // Exactly at the interval planning is due again. The rate is read afresh, so 1000 / 20 gives
    // 50 seconds where the first plan had 1000 / 10 = 100.
    f.now = GoalService::kNotificationInterval;
    f.service->Tick();
    EXPECT_EQ(f.notifications,
              (std::vector<std::string>{"cancel CashGoalReady", "schedule CashGoalReady in 100",
                                        "cancel CashGoalReady", "schedule CashGoalReady in 50"}));
}

// A claimed cash goal cancels the notification of its content; a goal that
// asks for no cash leaves it.
TEST(GoalService, AClaimedCashGoalCancelsItsNotification) {
    for (const UserDataContent content : {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent}) {
        Fixture f;
        f.content = content;
        f.Chains({CashGoal("e0", 10)}, {TradeGoal("m0")}, {});
        f.service->UpdateGoals(false);
        // Reaches the trade goal only. The cash goal still has 0 of its 10, and with true as the
        // second argument its claim cancels the notification all the same.
        f.ReachAll(1);
        f.service->CompleteGoal(f.service->mediumGoal(), true);
        // No Tick runs in this test, so entries in the list could come only from the claims.
        EXPECT_TRUE(f.notifications.empty());
        f.service->CompleteGoal(f.service->easyGoal(), true);
        EXPECT_EQ(f.notifications, std::vector<std::string>{content == UserDataContent::Permanent
                                                                ? "cancel CashGoalReady"
                                                                : "cancel EventCashGoalReady"});
    }
}

TEST(GoalService, AMissingOrBrokenRewardAmountGivesNothing) {
    Fixture f;
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1");
    e0->_rewardCurrency = UserDataCurrency::Cash;
    // A formula below zero must not take money away: the Cash balance stays at 0 while the claim
    // itself still counts, which leads to the total of two.
    e0->_rewardAmount = EconomyEquationField("rewardAmount", "-50");
    e1->_rewardCurrency = UserDataCurrency::USD;
    e1->_rewardAmount = EconomyEquationField("rewardAmount", "50");
    f.Chains({e0, e1}, {}, {}, 1);
    f.service->UpdateGoals(true);
    f.ReachAll(1);
    f.service->CompleteGoal(e0);
    // The track has moved on to e1, so its counter is set again before the next claim.
    f.ReachAll(1);
    f.service->CompleteGoal(e1);
    EXPECT_EQ(f.wallet.GetCurrencyQuantity(UserDataCurrency::Cash), 0);
    EXPECT_EQ(f.service->completedGoals(), 2);
}

}  // namespace

namespace {

// Tracks are brought up to date on reading. The first read finds a season without goals, the next
// one finds e0, and neither needs an UpdateGoals in between.
TEST(GoalService, TheTracksFollowGoalsThatArriveLaterAndANewProgressRecord) {
    Fixture f;
    EXPECT_EQ(f.service->easyGoal(), nullptr);
    auto e0 = TradeGoal("e0"), e1 = TradeGoal("e1");
    f.Chains({e0, e1}, {}, {}, 1);
    // No UpdateGoals: the read sees the season's goals.
    EXPECT_EQ(f.service->easyGoal(), e0);
    f.ReachAll(1);
    f.service->CompleteGoal(e0);
    ASSERT_EQ(f.service->easyGoal(), e1);

    // A reset (a fresh record) starts again from the first goal; the old
    // record's completion does not leak into it.
    f.progress = std::make_shared<UserProgressData>();
    EXPECT_EQ(f.service->easyGoal(), e0);
    EXPECT_EQ(f.service->completedGoals(), 0);
}

// The analytics: a goal taken up by a track begins, a claimed goal ends
// after its reward, each named by the track that holds it and its own chain.
TEST(GoalService, TracksTellWhenTheyTakeUpAGoalAndAClaimTellsItsEndWithTheTrackThatHeldIt) {
    Fixture f;
    auto e0 = TradeGoal("e0"), m0 = TradeGoal("m0"), m1 = TradeGoal("m1");
    f.Chains({e0}, {m0, m1}, {}, 2);
    f.service->UpdateGoals(true);
    EXPECT_EQ(f.events, (std::vector<std::string>{"begin e0 | Track 1 - Easy | 0/1",
                                                  "begin m0 | Track 2 - Medium | 0/2"}));

    // Filling again with the same goals tells nothing.
    f.events.clear();
    f.service->UpdateGoals(true);
    EXPECT_TRUE(f.events.empty());

    // The easy chain is done: the easy track takes the medium chain's next goal.
    f.ReachAll(1);
    f.service->CompleteGoal(e0);
    EXPECT_EQ(f.events, (std::vector<std::string>{"end e0 | Track 1 - Easy | 0/1",
                                                  "begin m1 | Track 1 - Medium | 1/2"}));

    // A simulated completion tells nothing.
    f.events.clear();
    // The second argument marks the claim as simulated. The medium track has no open goal left to
    // take, as m1 is held by the easy track, so a begin is not expected either.
    f.service->CompleteGoal(m0, true);
    EXPECT_TRUE(f.events.empty());
}

// A character reward: a new character is revealed before the claim goes
// on (the save, the next goal); its cards, for an owned one, are not.
TEST(GoalService, ANewCharacterRewardIsRevealedBeforeTheClaimGoesOnAndItsCardsAreNot) {
    Fixture f;
    auto miller = std::make_shared<CharacterData>();
    miller->name = "Miller";
    auto first = TradeGoal("first"), second = TradeGoal("second"), third = TradeGoal("third");
    first->_rewardCharacterAssetReference =
        LoadedReference<GoalTargetData::CharacterRef, AbstractCharacterData>(miller);
    second->_rewardCharacterAssetReference =
        LoadedReference<GoalTargetData::CharacterRef, AbstractCharacterData>(miller);
    second->characterRewardIsCards = true;
    f.Chains({first, second, third}, {}, {}, 1);
    f.service->UpdateGoals(false);
    f.ReachAll(1);

    f.service->CompleteGoal(first);
    EXPECT_EQ(f.given, (std::vector<std::string>{"Miller for first", "reveal Miller"}));
    EXPECT_EQ(f.saves, 0) << "the claim waits for the reveal";
    EXPECT_TRUE(f.service->completionRunning());
    // Checked before the call, since invoking an empty std::function throws.
    ASSERT_TRUE(f.endReveal);
    f.endReveal();
    f.endReveal();  // a second end does nothing
    EXPECT_EQ(f.saves, 1);
    EXPECT_EQ(f.service->easyGoal(), second);

    f.given.clear();
    f.ReachAll(1);
    f.service->CompleteGoal(second);
    EXPECT_EQ(f.given, (std::vector<std::string>{"cards of Miller for second"}));
    EXPECT_EQ(f.saves, 2);
    EXPECT_EQ(f.service->easyGoal(), third);
}

// A cards reward is given at once, before the completion is saved, so the
// save holds both the completion and the cards.
TEST(GoalService, ACardsRewardIsGivenAtOnceBeforeTheCompletionIsSaved) {
    Fixture f;
    auto cards = TradeGoal("cards");
    cards->_rewardAssetReference =
        LoadedReference<GoalTargetData::CardsRef, CardCrateItemData>(nullptr, "Crates/BakerCards");
    cards->_rewardAmount = EconomyEquationField("amount", "3");
    f.Chains({cards}, {}, {}, 1);
    f.service->UpdateGoals(false);
    f.ReachAll(1);
    f.service->CompleteGoal(cards);
    // The second "cards" is the goal's name, and "after 0 saves" shows that the giving came first.
    EXPECT_EQ(f.given, (std::vector<std::string>{"3 cards for cards after 0 saves"}));
    EXPECT_EQ(f.saves, 1);
    EXPECT_TRUE(f.service->IsGoalCompleted(GoalType::Easy, 0));
}

}  // namespace

}  // namespace goal_service_test
