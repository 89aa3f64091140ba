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

namespace season_pass_goals_manager_test {

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features;
using ChallengeGoals::ChallengeGoalState;
using ChallengeGoals::IChallengeGoal;
using ChallengeGoals::IChallengeGoalProgress;
using ChallengeGoals::IChallengeGoalWatcher;
using Repo = Data::Persistence::SeasonPassStatusRepo;

// The mirror of a goal's saved progress and state.
class FakeProgress final : public IChallengeGoalProgress {
public:
    FakeProgress(std::string id, std::shared_ptr<Repo> repo)
        : _id(std::move(id)),
          _repo(std::move(repo)),
          _progress(_repo->GetGoalProgress(_id)),
          _state(_repo->GetGoalState(_id)) {}
    const std::string& Id() const override { return _id; }
    void SetId(std::string id) override { _id = std::move(id); }
    double Progress() const override { return _progress; }
    void SetProgress(double progress) override { _progress = progress; }
    ChallengeGoalState State() const override { return _state; }
    void SetState(ChallengeGoalState state) override { _state = state; }
    void Save() override {
        _repo->SetGoalProgress(_id, _progress);
        _repo->SetGoalState(_id, _state);
    }

private:
    std::string _id;
    std::shared_ptr<Repo> _repo;
    double _progress;
    ChallengeGoalState _state;
};

// A goal without a watcher: the test completes it. Its progress and state
// live in the status record, as a real goal's do.
class FakeGoal final : public IChallengeGoal, public std::enable_shared_from_this<FakeGoal> {
public:
    FakeGoal(GoalDataPtr data, std::shared_ptr<Repo> repo) : _data(std::move(data)), _repo(std::move(repo)) {}

    const GoalDataPtr& GoalData() const override { return _data; }
    IChallengeGoalWatcher* GoalWatcher() const override { return nullptr; }
    IChallengeGoalProgress* GoalProgress() const override { return _mirror.get(); }
    void InitializeGoal() override {
        if (_initialized)
            return;
        FetchGoalProgress();
        _initialized = true;
        initializations++;
    }
    void OnGoalComplete() override {
        _mirror->SetState(ChallengeGoalState::Completed);
        _mirror->Save();
        SeasonPassEvents::RaiseGoalCompleted(shared_from_this());
    }
    void OnGoalClaimed() override {
        _mirror->SetState(ChallengeGoalState::Claimed);
        _mirror->Save();
    }
    void SaveGoalProgress() override {
        if (_mirror)
            _mirror->Save();
    }
    void FetchGoalProgress() override { _mirror = std::make_unique<FakeProgress>(*_data->Id(), _repo); }
    IChallengeGoalProgress* GetGoalProgress() override { return _mirror.get(); }
    Engine::Subscription SubscribeToGoalProgressUpdated(
        std::function<void(IChallengeGoal&)> listener) override {
        return _listeners.Subscribe(std::move(listener));
    }
    void UnsubscribeFromGoalProgressUpdated(Engine::EventHandle listener) override {
        _listeners.Unsubscribe(listener);
    }
    void Reset(Engine::EventHandle listener) override { _listeners.Unsubscribe(listener); }
    void SetProgress(double progress) override {
        if (progress == 0)
            _mirror->SetState(ChallengeGoalState::InProgress);
        _mirror->SetProgress(progress);
        _mirror->Save();
    }
    double GetTargetQuantity() override { return _data->TargetQuantity(); }
    std::string GetDescription() override { return _data->Description().value_or(""); }
    void Dispose() override {
        SaveGoalProgress();
        disposals++;
    }

    double Progress() const { return _mirror->Progress(); }
    ChallengeGoalState State() const { return _mirror->State(); }
    // What a watcher does on reaching the target.
    void Complete() {
        _mirror->SetProgress(_data->TargetQuantity());
        OnGoalComplete();
    }

    int initializations = 0;
    int disposals = 0;

private:
    GoalDataPtr _data;
    std::shared_ptr<Repo> _repo;
    std::unique_ptr<FakeProgress> _mirror;
    bool _initialized = false;
    Engine::Event<IChallengeGoal&> _listeners;
};

std::string Goal(const std::string& id) {
    return R"({"goalTargetType": "OpenCrates", "contentMode": "Permanent", "id": ")" + id +
           R"(", "dataId": "", "description": "Open", "targetQuantity": 3, "rewards": []})";
}

// One default goal, three daily lanes of two goals, one quest chain of three.
std::string Document(const std::string& extra = "") {
    return R"({"challengeId": "sp", "isChallengeActive": true, "startDate": 0, "endDate": 4102444800000,
      "dailyResetTimeInMinutes": 1440, "challengeProgressBarRewards": {"Free": [], "Paid": []},
      "goalSettings": {
        "Default": {"type": "Default", "goalsLane": {"Default": [)" +
           Goal("def") + R"(]}},
        "Daily": {"type": "Daily", "goalsLane": {"1": [)" +
           Goal("d1a") + "," + Goal("d1b") + R"(], "2": [)" + Goal("d2a") + "," + Goal("d2b") +
           R"(], "3": [)" + Goal("d3a") + "," + Goal("d3b") + R"(]}},
        "Quest": {"type": "Quest", "goalsLane": {"q": [)" +
           Goal("q1") + "," + Goal("q2") + "," + Goal("q3") + R"(]}}},
      "startingQuestIds": ["q"], "purchaseScreenData": {"productId": "pass", "backgroundImageUrl": "",
      "exclusiveRewardImageUrl": "", "description": "", "purchaseReminderDescription": ""},
      "ftuePlotpoint": "intro", "gradientColor1": "", "gradientColor2": "", "gradientOverlayAlpha": "1",
      "gradientOverlayColor": "", "backgroundImagePatternScale": "1", "backgroundImagePatternUrl": "",
      "dailyColor": "", "defaultColor": "", "questColor": "", "featuredReward": "", "longName": "",
      "shortName": "", "mainBGImage": "", "featuredRewardTier": 1, "assetBundleVersion": "",
      "ftueDialogDescriptionText": "", "purchaseReminderPlotpoint": "")" +
           extra + "}";
}

std::shared_ptr<const SeasonPassChallengeSettings> Settings(const std::string& text = Document()) {
    SeasonPassParser parser;
    auto settings = parser.Parse(Engine::ParseJson(text));
    EXPECT_NE(settings, nullptr);
    return settings;
}

std::vector<std::string> Ids(const LaneGoals& goals) {
    std::vector<std::string> ids;
    for (const LaneGoal& pair : goals)
        ids.push_back(*pair.second->GoalData()->Id());
    return ids;
}

// The manager over one status record, as the controller runs it: completions
// come back through the event hub.
struct Game {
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
    ~Game() {
        if (manager)
            manager->Dispose();
        SeasonPassSources::Get() = SeasonPassSources();
    }

    // A new manager over the record (a start of the game).
    void Start(bool isTimeReset = false, const std::string& document = Document()) {
        if (manager)
            manager->Dispose();
        made.clear();
        // The controller sets the first reset time before the manager starts.
        if (repo->resetDailyGoalsTime() <= now)
            repo->SetResetDailyGoalsTime(now.AddMinutes(1440));
        manager = std::make_unique<SeasonPassGoalsManager>(
            SeasonPassGoalsManager::Hooks{[this](const GoalDataPtr& data) {
                                              auto goal = std::make_shared<FakeGoal>(data, repo);
                                              made.push_back(goal);
                                              return goal;
                                          },
                                          {}});
        completed = SeasonPassEvents::OnGoalCompleted().Subscribe(
            [this](const ChallengeGoalPtr& goal) { manager->OnCompleteGoal(goal); });
        auto task = manager->Initialize(Settings(document), isTimeReset);
        driver.Step(1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    std::shared_ptr<FakeGoal> Active(const std::string& id) const {
        for (const LaneGoal& pair : manager->ActiveGoals())
            if (*pair.second->GoalData()->Id() == id)
                return std::static_pointer_cast<FakeGoal>(pair.second);
        return nullptr;
    }
    std::shared_ptr<FakeGoal> Waiting(const std::string& id) const {
        for (const LaneGoal& pair : manager->UnclaimedTasks())
            if (*pair.second->GoalData()->Id() == id)
                return std::static_pointer_cast<FakeGoal>(pair.second);
        return nullptr;
    }

    Engine::Testing::FrameDriver driver;
    std::shared_ptr<Repo> repo = std::make_shared<Repo>();
    Engine::DateTime now = Engine::DateTime(2027, 1, 3, 12, 0, 0, Engine::DateTimeKind::Utc);
    std::vector<std::string> views;
    std::vector<std::shared_ptr<FakeGoal>> made;
    std::unique_ptr<SeasonPassGoalsManager> manager;
    Engine::Subscription completed;
};

TEST(SeasonPassGoalsManager, AFirstStartShowsLaneOneTheDefaultGoalAndTheQuestsEachViewedOnce) {
    Game game;
    game.Start();
    EXPECT_EQ(Ids(game.manager->ActiveGoals()), (std::vector<std::string>{"d1a", "d1b", "def", "q1"}));
    EXPECT_EQ(game.views, (std::vector<std::string>{"d1a", "d1b", "def", "q1"}));
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 0);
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
        game.repo->SetGoalProgress(shown, 2);
        game.Start(reset);
        EXPECT_EQ(Ids(game.manager->ActiveGoals()).front(), shown);
        EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), after);
        EXPECT_EQ(game.Active(shown)->Progress(), viewed ? 0.0 : 2.0);
        EXPECT_EQ(!game.views.empty(), viewed);
    }
}

TEST(SeasonPassGoalsManager, TheDefaultGoalCountsEachCompletionAndOneClaimTakesThemAll) {
    Game game;
    game.Start();
    const auto goal = game.Active("def");
    for (int i = 0; i < 3; ++i)
        goal->Complete();
    EXPECT_EQ(game.repo->completedDefaultGoalsCounter(), 3);
    EXPECT_EQ(goal->State(), ChallengeGoalState::InProgress);
    EXPECT_EQ(goal->Progress(), 0);
    EXPECT_EQ(game.manager->GetAllCompletedDefaultGoals().size(), 3u);
    game.manager->ClaimGoal(goal);
    EXPECT_EQ(game.repo->completedDefaultGoalsCounter(), 0);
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
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"d1a", "q2"}));
    EXPECT_EQ(Ids(game.manager->ActiveGoals()).back(), "q3");
}

TEST(SeasonPassGoalsManager, AChainMovesOverANextGoalCompletedBeforeInTheSameCall) {
    Game game;
    game.repo->SetGoalState("q2", ChallengeGoalState::Completed);
    game.Start();
    game.Active("q1")->Complete();
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(Ids(game.manager->ActiveGoals()).back(), "q3");
}

TEST(SeasonPassGoalsManager, TheDailyResetRunsOnTheGameClockOncePerMissedIntervalAndKeepsWaitingGoals) {
    Game game;
    game.repo->SetResetDailyGoalsTime(game.now.AddMinutes(1440));
    game.Start();
    game.Active("d1b")->Complete();
    game.driver.Advance(3);
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 0);

    // The clock moves on two days and a bit (a suspended phone): two resets, one lane each.
    game.now = game.now.AddMinutes(2 * 1440 + 5);
    game.driver.Advance(3);
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 2);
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
    EXPECT_EQ(Ids(game.manager->UnclaimedTasks()), (std::vector<std::string>{"d3a", "d2a"}));
}

TEST(SeasonPassGoalsManager, SortingPutsDailyGoalsFirstThenTheDefaultThenQuestsInChainOrder) {
    Game game;
    game.Start();
    // The quest's next goal takes its place; a daily completion then sorts the list.
    game.Active("q1")->Complete();
    game.Active("d1b")->Complete();
    EXPECT_EQ(Ids(game.manager->ActiveGoals()), (std::vector<std::string>{"d1a", "d1b", "def", "q2"}));
}

TEST(SeasonPassGoalsManager, SettingsWithoutALaneThePassNeedsFailTheStart) {
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"no daily lanes", R"("Daily": {"type": "Daily", "goalsLane": {}},)"},
        {"no default lane",
         R"("Default": {"type": "Default", "goalsLane": {"Other": [)" + Goal("x") + "]}},"},
    };
    for (const auto& [name, replacement] : broken) {
        SCOPED_TRACE(name);
        std::string document = Document();
        const std::string key = name == "no daily lanes" ? "\"Daily\"" : "\"Default\"";
        const size_t from = document.find(key + ": {\"type\"");
        const size_t to = document.find("]}},", from) + 4;
        document.replace(from, to - from, replacement);
        Game game;
        game.manager = std::make_unique<SeasonPassGoalsManager>(SeasonPassGoalsManager::Hooks{
            [&](const GoalDataPtr& data) { return std::make_shared<FakeGoal>(data, game.repo); }, {}});
        auto task = game.manager->Initialize(Settings(document), false);
        EXPECT_TRUE(task.IsFaulted());
    }
}

}  // namespace

}  // namespace season_pass_goals_manager_test
