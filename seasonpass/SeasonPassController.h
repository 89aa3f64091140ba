#pragma once
// The running season pass: the season-pass service starts it with the pass's
// settings and closes it at the season's end. While it runs it owns the goals
// manager, the reward manager and the rewarder; it claims goals and milestone
// rewards, keeps the earned flags of the Free and Paid rewards in step with
// the points and the premium flag, grants the premium track, plays the
// one-time introduction, and answers the screens' questions.
//
// One object serves the program: Dispose returns it to the state of a new,
// uninitialised controller, ready for the next pass.
//
// Claims grant exactly once: a goal's or reward's items are made first, and
// only when all exist are they given, the claim marked and the game saved (in
// that order, so a kill before the save loses the claim and its grant
// together). A goal that is not waiting to be claimed gives nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/TimeSpan.h"
#include "seasonpass/SeasonPassGoalsManager.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassRun.h"
#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

class SeasonPassController final : public SeasonPassRun {
public:
    struct Hooks {
        // ChallengeGoalFactory::CreateChallengeGoal; empty: no goal is made.
        SeasonPassGoalsManager::GoalMaker makeGoal;
        // The store service is initialised; empty: true.
        std::function<bool()> isStoreInitialized;
        // Registers the premium product of the settings with the store (the
        // premium A/B product) and completes when done; empty: nothing to add.
        std::function<Engine::Async<>(std::shared_ptr<const SeasonPassChallengeSettings>)> addPremiumProduct;
        // The season-pass service's time left in the season; none while no service runs.
        std::function<std::optional<Engine::TimeSpan>()> timeLeftInSeason;
        // UserService::SaveData (local and remote); empty: nothing is saved.
        std::function<void()> saveData;

        // The introduction: whether the game may queue it now (no preloader,
        // the game and the season service initialised, the permanent content,
        // no tutorial about to show, safe for interruption, the season UI
        // ready); whether a story sequence of that name exists; queue a UI
        // sequence that calls `start` with its end callback when it starts;
        // whether the map can show it now (map screen, season UI ready, safe,
        // the map's season-pass button there); play the story sequence. Empty:
        // the introduction never plays.
        std::function<bool()> canPrepareFtue;
        std::function<bool(const std::string& name)> hasPlotPoint;
        std::function<void(std::function<void(std::function<void()> end)> start)> queueSequence;
        std::function<bool()> canShowFtue;
        std::function<void(const std::string& name, std::function<void()> onLoaded,
                           std::function<void()> onComplete)>
            playPlotPoint;
        // Clears the map button's introduction flag.
        std::function<void()> ftueFinished;
    };

    explicit SeasonPassController(Hooks hooks = {});
    ~SeasonPassController() override;
    SeasonPassController(const SeasonPassController&) = delete;
    SeasonPassController& operator=(const SeasonPassController&) = delete;

    // --- SeasonPassRun ---
    Engine::Async<> Initialize(std::shared_ptr<const SeasonPassChallengeSettings> settings) override;
    bool IsInitialized() const override { return _isInitialized; }
    void Dispose() override;
    void ClaimFinishedTasks() override;
    SeasonPassFtueStatus FtueStatus() const override { return _ftueStatus; }
    bool ForcedRewardsClaimedFromTheDialog() const override { return _forcedRewardsClaimedFromTheDialog; }

    void ClaimGoal(const ChallengeGoalPtr& goal);
    void ClaimReward(const MilestoneRewardPtr& reward, int32_t tier);
    void ClaimPremiumPass();
    SeasonPassRewarder::Generated GetCrateItem(const IChallengeProgressBarReward& reward) const;
    void UpdateEarnedRewardsStatus();
    // Earned, unclaimed milestone rewards after the flags are brought up to date; none without a running
    // pass.
    std::optional<std::vector<std::string>> GetUpdatedListOfUnclaimedRewards();
    int32_t GetTotalUnclaimedTasksNumber() const;
    bool AreThereAnyUnclaimedFinishedTasks() const { return GetTotalUnclaimedTasksNumber() > 0; }
    LaneGoals GetAllCompletedDefaultGoals() const;
    LaneGoals GetActiveGoals() const;
    LaneGoals GetUnclaimedTasks() const;
    void ResetUnclaimedTasks();
    int32_t GetUnseenGoalsCount() const;
    void ResetUnseenGoalsCount();
    // The 0-based position of the quest goal in its chain and the chain's length; (0, 0) when none holds it.
    std::pair<int32_t, int32_t> GetQuestLaneInfo(const std::string& questId) const;
    Engine::TimeSpan GetTimeLeftInSeason() const;
    bool IsCurrentSeasonPassEnded() const;
    Engine::DateTime GetTime() const { return SeasonPassSources::Get().Now(); }
    void SendSeasonPassStartEvent() const;
    void PlaySeasonPassFtue();
    void MarkForcedRewardsHaveBeenCollected() { _forcedRewardsClaimedFromTheDialog = true; }

    // While set, the season-pass screen rebuilds itself at its next set-up (which clears it).
    bool NeedForceReset = false;

    SeasonPassGoalsManager* GoalsManager() const { return _goalsManager.get(); }
    const std::shared_ptr<const SeasonPassChallengeSettings>& Settings() const { return _settings; }
    const SeasonPassRewarder& Rewarder() const { return _seasonPassRewarder; }
    Engine::Subscribable<const LaneGoals&>* ActiveGoalsChanged() const {
        return _goalsManager ? &_goalsManager->ActiveGoalsChanged() : nullptr;
    }

private:
    Engine::Async<> PrepareFtue(Engine::CancellationToken token);
    Engine::Async<> ShowFtue(std::function<void()> end, Engine::CancellationToken token);
    void SkipFtue();
    void Save() const;

    Hooks _hooks;
    std::shared_ptr<const SeasonPassChallengeSettings> _settings;
    std::unique_ptr<SeasonPassGoalsManager> _goalsManager;
    std::unique_ptr<SeasonPassRewardManager> _rewardsManager;
    SeasonPassRewarder _seasonPassRewarder;
    std::unique_ptr<Engine::CancellationTokenSource> _ftueRoutines;
    SeasonPassFtueStatus _ftueStatus = SeasonPassFtueStatus::NOT_SHOWN;
    bool _forcedRewardsClaimedFromTheDialog = false;
    bool _isInitialized = false;
    std::vector<Engine::Subscription> _subscriptions;
    // Set while this object lives: a queued introduction that starts later does nothing without it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
