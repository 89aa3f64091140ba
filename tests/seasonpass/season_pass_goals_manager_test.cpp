/*
 * Runs a SeasonPassGoalsManager over a saved status record, with fake goals and a clock that the
 * tests move by hand. Game installs the process-wide sources, builds the manager and sends
 * completed goals back to it, while the tests read the active goals, the goals waiting to be
 * claimed and the record. The record belongs to Game and not to the manager, so a second Start on
 * the same Game acts as a restart with the saved state. Start has to come before goals are looked
 * up, and frames have to be driven before the manager notices that time has passed.
 */
#include "seasonpass/SeasonPassGoalsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/records/SeasonPassParser.h"
#include "tests/seasonpass/SeasonPassTesting.h"

namespace season_pass_goals_manager_test {

namespace {

using namespace SeasonPassTesting;

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
// Every goal must have data with an id, since both are dereferenced unchecked.
std::vector<std::string> Ids(const LaneGoals& goals) {
    std::vector<std::string> ids;
    for (const LaneGoal& pair : goals)
        ids.push_back(*pair.second->GoalData()->Id());
    return ids;
}

// The manager over one status record, as the controller runs it: completions
// come back through the event hub.
struct Game {
    // The lambdas read repo and now when they are called, so a test that changes now moves the
    // manager's clock at once. Of the reported actions only "seasonTaskView" is kept, by the goal
    // id it carries.
    Game() {
        SeasonPassSources& sources = SeasonPassSources::Get();
        sources = SeasonPassSources();
        sources.seasonPassStatus = [this] { return repo; };
        sources.safeNow = [this] { return now; };
        sources.gameAction = [this](const std::string& action, const std::string&, const std::string& sub,
                                    const std::string&) {
            if (action == "seasonTaskView")
                views.push_back(sub);
        };
    }
    // The manager is disposed while the sources still lead to this object. They are cleared next,
    // before the members they refer to are destroyed.
    ~Game() {
        if (manager)
            manager->Dispose();
        SeasonPassSources::Get() = SeasonPassSources();
    }

    // A new manager over the record (a start of the game).
    void Start(bool isTimeReset = false, const std::string& document = Document()) {
        // The previous manager is shut down first, so two managers do not work on the same record.
        if (manager)
            manager->Dispose();
        made.clear();
        // The controller sets the first reset time before the manager starts.
        if (repo->resetDailyGoalsTime() <= now)
            repo->SetResetDailyGoalsTime(now.AddMinutes(1440));
        // The goals are built over the same record as the manager, so their state and progress can
        // be found again after a restart.
        manager = std::make_unique<SeasonPassGoalsManager>(
            SeasonPassGoalsManager::Hooks{[this](const GoalDataPtr& data) {
                                              auto goal = std::make_shared<FakeGoal>(data, repo);
                                              made.push_back(goal);
                                              return goal;
                                          },
                                          {}});
        // The handler looks up manager when a goal completes, so it reaches the current one and
        // not the one that was present at subscription.
        completed = SeasonPassEvents::OnGoalCompleted().Subscribe(
            [this](const ChallengeGoalPtr& goal) { manager->OnCompleteGoal(goal); });
        auto task = manager->Initialize(Settings(document), isTimeReset);
        // Initialize is asynchronous and one frame must be enough to finish it. The assertion
        // below leaves only Start when it fails; the calling test goes on.
        driver.Step(1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    // Returns the first active goal with this id, or null. The unchecked cast holds because the
    // factory in Start makes nothing but FakeGoal.
    std::shared_ptr<FakeGoal> Active(const std::string& id) const {
        for (const LaneGoal& pair : manager->ActiveGoals())
            if (*pair.second->GoalData()->Id() == id)
                return std::static_pointer_cast<FakeGoal>(pair.second);
        return nullptr;
    }
    // The same lookup among goals that are completed but not claimed; a goal can be in both lists.
    std::shared_ptr<FakeGoal> Waiting(const std::string& id) const {
        for (const LaneGoal& pair : manager->UnclaimedTasks())
            if (*pair.second->GoalData()->Id() == id)
                return std::static_pointer_cast<FakeGoal>(pair.second);
        return nullptr;
    }

    Engine::Testing::FrameDriver driver;
    std::shared_ptr<Repo> repo = std::make_shared<Repo>();
    // A fixed starting time keeps the results independent of the machine's clock.
    Engine::DateTime now = Engine::DateTime(2027, 1, 3, 12, 0, 0, Engine::DateTimeKind::Utc);
    std::vector<std::string> views;
    std::vector<std::shared_ptr<FakeGoal>> made;
    std::unique_ptr<SeasonPassGoalsManager> manager;
    // Declared last and so destroyed first: the subscription goes before the manager its handler
    // uses.
    Engine::Subscription completed;
};

TEST(SeasonPassGoalsManager, AFirstStartShowsLaneOneTheDefaultGoalAndTheQuestsEachViewedOnce) {
    Game game;
    game.Start();
    EXPECT_EQ(Ids(game.manager->ActiveGoals()), (std::vector<std::string>{"d1a", "d1b", "def", "q1"}));
    EXPECT_EQ(game.views, (std::vector<std::string>{"d1a", "d1b", "def", "q1"}));
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 0);
    // The record holds the id of the chain, "q", and not that of its current goal, "q1".
    EXPECT_EQ(game.repo->activeQuests(), std::vector<std::string>{"q"});
    EXPECT_EQ(game.repo->GetGoalState("d1a"), ChallengeGoalState::InProgress);
    for (const LaneGoal& pair : game.manager->ActiveGoals())
        EXPECT_EQ(std::static_pointer_cast<FakeGoal>(pair.second)->initializations, 1);
}

TEST(SeasonPassGoalsManager, DailyLanesTurnByOneAtEachResetAndStartFromZero) {
    // (saved lane index, reset due, the lane shown, index afterwards, views sent)
    const std::vector<std::tuple<int32_t, bool, std::string, int32_t, bool>> cases = {
        {2, false, "d3a", 2, false},  // the same day: lane "3" again, with its saved progress
        {2, true, "d1a", 0, true},    // after the reset time with three lanes: back to lane "1"
        {0, true, "d2a", 1, true},
        {7, false, "d1a", 0, true},  // a saved lane the settings no longer have starts over
    };
    for (const auto& [saved, reset, shown, after, viewed] : cases) {
        SCOPED_TRACE(shown + " from " + std::to_string(saved));
        Game game;
        game.repo->SetProperty(std::string("q"), "active_quests");
        game.repo->SetProperty(true, "hasSeenSeasonPassFTUE");
        game.repo->SetCurrentDailyGoalLaneIndex(saved);
        // Progress is saved for the very goal expected to be shown. Whether 2 is still there after
        // the start tells a resumed lane from one that began again.
        game.repo->SetGoalProgress(shown, 2);
        game.Start(reset);
        EXPECT_EQ(Ids(game.manager->ActiveGoals()).front(), shown);
        // A reset moves on by one and wraps: from 2 with three lanes it goes to 0, from 0 to 1.
        // The saved 7 lies outside the lanes and becomes 0 even without a reset.
        EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), after);
        EXPECT_EQ(game.Active(shown)->Progress(), viewed ? 0.0 : 2.0);
        EXPECT_EQ(!game.views.empty(), viewed);
    }
}

TEST(SeasonPassGoalsManager, TheDefaultGoalCountsEachCompletionAndIsClaimedOncePerCompletion) {
    Game game;
    game.Start();
    const auto goal = game.Active("def");
    // One goal object is completed three times. Each completion raises the counter and puts the
    // goal back in progress at zero, so the counter is what remembers the claims still owed.
    for (int i = 0; i < 3; ++i)
        goal->Complete();
    EXPECT_EQ(game.repo->completedDefaultGoalsCounter(), 3);
    EXPECT_EQ(goal->State(), ChallengeGoalState::InProgress);
    EXPECT_EQ(goal->Progress(), 0);
    EXPECT_EQ(game.manager->GetAllCompletedDefaultGoals().size(), 3u);
    // Each claim takes one off the counter, 3 to 2 to 1 to 0; after that the goal cannot be
    // claimed and a further attempt logs an error.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(game.manager->CanClaim(goal));
        game.manager->ClaimGoal(goal);
    }
    EXPECT_EQ(game.repo->completedDefaultGoalsCounter(), 0);
    EXPECT_FALSE(game.manager->CanClaim(goal));
    Engine::Testing::LogCapture log;
    game.manager->ClaimGoal(goal);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Goal with id def not found"));
}

TEST(SeasonPassGoalsManager, AQuestChainMovesOnAtCompletionAndLeavesTheSavedQuestsWhenItsLastGoalIsClaimed) {
    Game game;
    game.Start();
    const auto first = game.Active("q1");
    first->Complete();
    EXPECT_NE(game.Waiting("q1"), nullptr);
    EXPECT_EQ(Ids(game.manager->ActiveGoals()), (std::vector<std::string>{"d1a", "d1b", "def", "q2"}));
    // The number is the position in the chain, counted from zero: 1 stands for q2.
    EXPECT_EQ(game.manager->ActiveQuestLanes().front().second.first, 1);
    game.manager->ClaimGoal(first);
    EXPECT_EQ(game.repo->GetGoalState("q1"), ChallengeGoalState::Claimed);
    EXPECT_EQ(game.repo->activeQuests(), std::vector<std::string>{"q"});

    game.Active("q2")->Complete();
    const auto last = game.Active("q3");
    last->Complete();
    // The chain's end: its last goal stays shown.
    EXPECT_EQ(Ids(game.manager->ActiveGoals()).back(), "q3");
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"q2", "q3"}));
    // Claiming the last goal removes the chain from the saved quests although q2 is still waiting.
    // The next claim shows that q2 is not lost by that.
    game.manager->ClaimGoal(last);
    EXPECT_TRUE(game.repo->activeQuests().empty());
    game.manager->ClaimGoal(game.Waiting("q2"));
    EXPECT_TRUE(game.manager->UnclaimedTasks().empty());
}

TEST(SeasonPassGoalsManager, ARestartBringsBackWaitingGoalsOnceAndMovesChainsPastCompletedGoals) {
    Game game;
    game.Start();
    game.Active("d1a")->Complete();
    const auto first = game.Active("q1");
    first->Complete();
    game.manager->ClaimGoal(first);
    game.Active("q2")->Complete();
    // The game stops with d1a and q2 completed, not claimed.
    game.Start();
    // The claimed q1 does not return. The chain passes q1 and the completed q2, so q3 is the goal
    // on show.
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"d1a", "q2"}));
    EXPECT_EQ(Ids(game.manager->ActiveGoals()).back(), "q3");
}

TEST(SeasonPassGoalsManager, AChainMovesOverANextGoalCompletedBeforeInTheSameCall) {
    Game game;
    game.repo->SetGoalState("q2", ChallengeGoalState::Completed);
    game.Start();
    // One completion moves the chain two places: q2 is already completed in the record, so it
    // joins the waiting goals and q3 becomes active.
    game.Active("q1")->Complete();
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(Ids(game.manager->ActiveGoals()).back(), "q3");
}

TEST(SeasonPassGoalsManager, TheDailyResetRunsOnTheGameClockOncePerMissedIntervalAndKeepsWaitingGoals) {
    Game game;
    game.repo->SetResetDailyGoalsTime(game.now.AddMinutes(1440));
    game.Start();
    game.Active("d1b")->Complete();
    // Frames pass while now stands still, and no reset follows: the due time is compared with the
    // game clock, not with frame time.
    game.driver.Advance(3);
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 0);

    // The clock moves on two days and a bit (a suspended phone): two resets, one lane each.
    game.now = game.now.AddMinutes(2 * 1440 + 5);
    game.driver.Advance(3);
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 2);
    // The next reset is counted from the last due time and not from now: 2880 + 1440 = 4320. The
    // five minutes of delay do not shift the daily rhythm.
    EXPECT_EQ(game.repo->resetDailyGoalsTime(), game.now.AddMinutes(-5 + 1440));
    EXPECT_EQ(Ids(game.manager->ActiveGoals()), (std::vector<std::string>{"d3a", "d3b", "def", "q1"}));
    // The earlier lane's completed goal is still there to claim.
    const auto waiting = game.Waiting("d1b");
    ASSERT_NE(waiting, nullptr);
    game.manager->ClaimGoal(waiting);
    EXPECT_EQ(game.repo->GetGoalState("d1b"), ChallengeGoalState::Claimed);

    // A completed daily goal of an earlier lane comes back after a restart, once.
    game.repo->SetGoalState("d2a", ChallengeGoalState::Completed);
    game.Active("d3a")->Complete();
    game.Start();
    // The current lane's goal comes before the one from an earlier lane.
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"d3a", "d2a"}));
}

TEST(SeasonPassGoalsManager, SortingPutsDailyGoalsFirstThenTheDefaultThenQuestsInChainOrder) {
    Game game;
    game.Start();
    // The quest's next goal takes its place; a daily completion then sorts the list.
    game.Active("q1")->Complete();
    game.Active("d1b")->Complete();
    // The completed d1b keeps its place among the active goals while it waits to be claimed,
    // whereas q1 has given its place to q2.
    EXPECT_EQ(Ids(game.manager->ActiveGoals()), (std::vector<std::string>{"d1a", "d1b", "def", "q2"}));
}

TEST(SeasonPassGoalsManager, SettingsWithoutALaneThePassNeedsFailTheStart) {
    // Each entry replaces a whole lane group of the document. The first leaves the daily group
    // without lanes; the second has a default group whose lane stands under another key.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"no daily lanes", R"("Daily": {"type": "Daily", "goalsLane": {}},)"},
        {"no default lane",
         R"("Default": {"type": "Default", "goalsLane": {"Other": [)" + Goal("x") + "]}},"},
    };
    for (const auto& [name, replacement] : broken) {
        SCOPED_TRACE(name);
        std::string document = Document();
        const std::string key = name == "no daily lanes" ? "\"Daily\"" : "\"Default\"";
        // Cuts from the key up to and including the first "]}}," after it, which is four
        // characters long. The replacements end in a comma too, so the document stays valid JSON
        // and the failure comes from the lanes.
        const size_t from = document.find(key + ": {\"type\"");
        const size_t to = document.find("]}},", from) + 4;
        document.replace(from, to - from, replacement);
        Game game;
        // Built by hand because Start asserts that initialization succeeds.
        game.manager = std::make_unique<SeasonPassGoalsManager>(SeasonPassGoalsManager::Hooks{
            [&](const GoalDataPtr& data) { return std::make_shared<FakeGoal>(data, game.repo); }, {}});
        auto task = game.manager->Initialize(Settings(document), false);
        // The failure has to arrive in the returned task, without a frame being stepped, and not
        // as an exception thrown from the call.
        EXPECT_TRUE(task.IsFaulted());
    }
}

}  // namespace

}  // namespace season_pass_goals_manager_test
