/*
 * Runs one season pass for the player: starts it, keeps earned rewards up to date, pays out goals
 * and rewards, and plays the introduction. Initialize builds the goals and rewards managers and
 * subscribes to the static SeasonPassEvents, through which changed points or premium status lead
 * back to UpdateEarnedRewardsStatus. Progress lives in the status record, fetched anew by each
 * method that needs it, and the surroundings are reached through _hooks, many of which may be
 * empty. Queries made before Initialize or after Dispose give empty or zero results from the
 * missing managers. Late callbacks test the shared _alive flag before touching the controller.
 */
#include "seasonpass/SeasonPassController.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "seasonpass/SeasonPassEvents.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

using ChallengeGoals::ChallengeGoalState;
using Core::Debug;

// Gives an empty string when the goal, its data or its id is missing, so a failed claim can still
// be logged.
std::string GoalIdForClaim(const ChallengeGoalPtr& goal) {
    return goal && goal->GoalData() && goal->GoalData()->Id() ? *goal->GoalData()->Id() : std::string();
}

}  // namespace

SeasonPassController::SeasonPassController(Hooks hooks) : _hooks(std::move(hooks)) {}

// Clears the flag before anything else; callbacks still queued elsewhere hold their own reference
// to it and can read it after the controller is gone.
SeasonPassController::~SeasonPassController() {
    *_alive = false;
    if (_ftueRoutines)
        _ftueRoutines->Cancel();
    if (_goalsManager)
        _goalsManager->Dispose();
}

void SeasonPassController::Save() const {
    if (_hooks.saveData)
        _hooks.saveData();
}

Engine::Async<> SeasonPassController::Initialize(
    std::shared_ptr<const SeasonPassChallengeSettings> settings) {
    // A second call on a running controller does nothing. The flag is set at the very end, so a
    // start that threw can be made again.
    if (_isInitialized)
        co_return;
    if (!settings)
        throw std::invalid_argument("no season-pass settings to run");
    _settings = settings;
    const std::shared_ptr<bool> alive = _alive;
    if (_hooks.isStoreInitialized)
        co_await Engine::WaitUntil([this] { return _hooks.isStoreInitialized(); });
    // A failure here fails the start (the service starts again after its pause).
    if (_hooks.addPremiumProduct)
        co_await _hooks.addPremiumProduct(settings);
    // The controller may have been destroyed during the waits above. The flag is read through the
    // coroutine's own copy, since a member could no longer be read.
    if (!*alive)
        co_return;
    _goalsManager = std::make_unique<SeasonPassGoalsManager>(
        SeasonPassGoalsManager::Hooks{_hooks.makeGoal, [this] { return IsCurrentSeasonPassEnded(); }});
    _rewardsManager = std::make_unique<SeasonPassRewardManager>();

    const auto record = SeasonPassSources::Get().StatusRepo();
    // Without a record there is nowhere to keep progress, so the start fails; the managers already
    // made stay until Dispose.
    if (!record)
        throw std::runtime_error("the player's season-pass record is not there");
    const Engine::DateTime now = GetTime();
    bool isTimeReset = false;
    // A default DateTime means no reset was ever scheduled. The next one counts from now, not from
    // the missed time: with 1440 minutes, a reset due Tuesday 10:00 and a start on Tuesday 11:00,
    // the next falls on Wednesday 11:00, and several missed days give one reset. A start at 09:00
    // would leave the time alone.
    if (record->resetDailyGoalsTime() == Engine::DateTime() || record->resetDailyGoalsTime() < now) {
        record->SetResetDailyGoalsTime(now.AddMinutes(double(settings->DailyResetTimeInMinutes())));
        isTimeReset = true;
    }
    _ftueStatus =
        record->hasSeenSeasonPassFTUE() ? SeasonPassFtueStatus::SHOWN : SeasonPassFtueStatus::NOT_SHOWN;

    // Drops what an earlier, failed start subscribed, so that no event is handled twice. The new
    // subscriptions come before the managers initialize, so events raised meanwhile are already
    // heard.
    _subscriptions.clear();
    _subscriptions.push_back(
        SeasonPassEvents::OnForceRewardClaimed().Subscribe([this] { MarkForcedRewardsHaveBeenCollected(); }));
    _subscriptions.push_back(
        SeasonPassEvents::OnGoalCompleted().Subscribe([this](const ChallengeGoalPtr& goal) {
            if (_goalsManager)
                _goalsManager->OnCompleteGoal(goal);
        }));
    _subscriptions.push_back(SeasonPassEvents::OnPointsChanged().Subscribe(
        [this](int32_t, int32_t) { UpdateEarnedRewardsStatus(); }));
    _subscriptions.push_back(
        SeasonPassEvents::OnPremiumStatusChange().Subscribe([this](bool) { UpdateEarnedRewardsStatus(); }));

    // The goals manager learns here whether the daily reset time has just passed.
    co_await _goalsManager->Initialize(settings, isTimeReset);
    co_await _rewardsManager->Initialize(settings);
    if (!*alive)
        co_return;
    // Comes before the events, so that their listeners find the earned flags up to date.
    UpdateEarnedRewardsStatus();
    SeasonPassEvents::RaiseSeasonStarted();
    SeasonPassEvents::RaiseSeasonPassControllerInitialized();
    _isInitialized = true;
    PlaySeasonPassFtue();
}

void SeasonPassController::Dispose() {
    // A start that failed leaves its managers: they go too.
    _subscriptions.clear();
    if (_goalsManager)
        _goalsManager->Dispose();
    if (_rewardsManager)
        _rewardsManager->Dispose();
    _goalsManager.reset();
    _rewardsManager.reset();
    _settings.reset();
    _ftueStatus = SeasonPassFtueStatus::NOT_SHOWN;
    _forcedRewardsClaimedFromTheDialog = false;
    // Ends an introduction that is still waiting; one already queued sees the cancelled token and
    // just lets the next sequence run.
    if (_ftueRoutines)
        _ftueRoutines->Cancel();
    _ftueRoutines.reset();
    NeedForceReset = false;
    _isInitialized = false;
}

// Pays a goal's items and marks it claimed. Items are generated before anything is credited, so a
// goal with a missing item pays nothing and stays waiting. Exceptions are logged here and do not
// reach the caller.
void SeasonPassController::ClaimGoal(const ChallengeGoalPtr& goal) {
    const std::string id = GoalIdForClaim(goal);
    try {
        if (!_goalsManager)
            throw std::runtime_error("no season pass runs");
        if (!_goalsManager->CanClaim(goal)) {
            // Logs why; nothing is credited for a goal that is not waiting.
            _goalsManager->ClaimGoal(goal);
        } else if (const auto items = _seasonPassRewarder.GenerateGoalItems(*goal)) {
            // Credit comes before the claim: if crediting throws, the goal is not marked claimed.
            // Saving last stores both together.
            _seasonPassRewarder.CreditPlayerForGoal(id, *items);
            _goalsManager->ClaimGoal(goal);
            Save();
        } else {
            Debug::LogErrorFormat("Goal could not be claimed. {0} \n {1}", id, "a reward has no item");
        }
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Goal could not be claimed. {0} \n {1}", id, e.what());
    }
    // Raised after a refused or failed claim too, so it tells listeners that an attempt ended, not
    // that it paid.
    SeasonPassEvents::RaiseGoalClaimed(goal);
}

void SeasonPassController::ClaimFinishedTasks() {
    if (!_goalsManager)
        return;
    // Works on its own list, because each ClaimGoal changes the manager's goals. With 2 unclaimed
    // tasks and 3 completed default goals, ClaimGoal runs 5 times, and one failed claim does not
    // stop the rest.
    LaneGoals goals = _goalsManager->UnclaimedTasks();
    const LaneGoals defaults = GetAllCompletedDefaultGoals();
    goals.insert(goals.end(), defaults.begin(), defaults.end());
    for (const LaneGoal& pair : goals)
        ClaimGoal(pair.second);
}

void SeasonPassController::ClaimReward(const MilestoneRewardPtr& reward, int32_t tier) {
    const auto record = SeasonPassSources::Get().StatusRepo();
    if (!reward || !record)
        return;
    if (record->HasClaimedReward(reward->Id())) {
        Debug::LogWarning("#SeasonPassController# Reward " + reward->Id() + " has already been claimed!");
        return;
    }
    // Bonus rewards skip this test because UpdateEarnedRewardsStatus works out the free track and
    // its paired paid rewards, not the bonus ones.
    if (reward->RewardSettingType() != RewardSettingType::Bonus) {
        // The earned flags are stored values, so they are worked out afresh before one is relied
        // on.
        UpdateEarnedRewardsStatus();
        if (!record->HasEarnedReward(reward->Id())) {
            Debug::LogWarning("#SeasonPassController# Reward " + reward->Id() + " is not earned yet.");
            return;
        }
    }
    // If nothing could be given, there is no save, no report and no claimed event.
    if (!_seasonPassRewarder.GiveRewardToPlayer(*reward))
        return;
    Save();
    SeasonPassRewarder::SendSeasonMilestoneRewardEvent(*reward, _settings.get(), tier);
    SeasonPassEvents::RaiseRewardClaimed(reward);
}

void SeasonPassController::ClaimPremiumPass() {
    // Set before the event, because this controller's own handler reads hasPremium from the record
    // to unlock the paid rewards.
    if (const auto record = SeasonPassSources::Get().StatusRepo())
        record->SetHasPremium(true);
    SeasonPassEvents::RaisePremiumStatusChange(true);
}

SeasonPassRewarder::Generated SeasonPassController::GetCrateItem(
    const IChallengeProgressBarReward& reward) const {
    return _seasonPassRewarder.GenerateCrateReward(reward);
}

// Walks the free track in order, spending the player's points tier by tier: RequiredPoints is the
// cost of one tier, not a running total. With 300 points and tiers of 100, 150 and 200, the
// remainder goes 300, 200, 50; the first two are earned and the third is not.
void SeasonPassController::UpdateEarnedRewardsStatus() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    if (!_settings || !record)
        return;
    const std::vector<MilestoneRewardPtr>& free = _settings->TrackRewards(RewardSettingType::Free);
    int64_t remaining = GetSeasonPassPoints();
    for (size_t i = 0; i < free.size(); ++i) {
        // A missing entry is skipped together with its paid partner, but the index still advances,
        // so later pairs stay matched.
        if (!free[i])
            continue;
        const MilestoneRewardPtr paid = _settings->PaidRewardPairedWith(i);
        const int64_t required = free[i]->RequiredPoints();
        record->SetRewardEarned(free[i]->Id(), remaining >= required);
        if (remaining < required) {
            if (paid)
                record->SetRewardEarned(paid->Id(), false);
            // Stops a cheaper tier further on from being earned past a missed one: with 50 left
            // after failing a tier of 200, a following tier of 40 would otherwise pass.
            remaining = 0;
        } else {
            // The paid partner needs the same points and premium as well; without premium its flag
            // is set back to false.
            if (paid)
                record->SetRewardEarned(paid->Id(), record->hasPremium());
            remaining -= required;
        }
    }
}

std::optional<std::vector<std::string>> SeasonPassController::GetUpdatedListOfUnclaimedRewards() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    // No value means there is no season or record to ask, while an empty list means nothing is
    // left to claim. A season whose time has run out still has a value, so its rewards are listed.
    if (!_hooks.timeLeftInSeason || !_hooks.timeLeftInSeason() || !record)
        return std::nullopt;
    UpdateEarnedRewardsStatus();
    return record->GetUnclaimedRewardsID();
}

int32_t SeasonPassController::GetTotalUnclaimedTasksNumber() const {
    const auto record = SeasonPassSources::Get().StatusRepo();
    const int32_t waiting = _goalsManager ? int32_t(_goalsManager->UnclaimedTasks().size()) : 0;
    // Default goals are counted from the record, so they show even when no goals manager runs: 2
    // waiting tasks and a counter of 3 give 5.
    return waiting + (record ? record->completedDefaultGoalsCounter() : 0);
}

LaneGoals SeasonPassController::GetAllCompletedDefaultGoals() const {
    return _goalsManager ? _goalsManager->GetAllCompletedDefaultGoals() : LaneGoals();
}

LaneGoals SeasonPassController::GetActiveGoals() const {
    return _goalsManager ? _goalsManager->ActiveGoals() : LaneGoals();
}

LaneGoals SeasonPassController::GetUnclaimedTasks() const {
    return _goalsManager ? _goalsManager->UnclaimedTasks() : LaneGoals();
}

void SeasonPassController::ResetUnclaimedTasks() {
    if (_goalsManager)
        _goalsManager->ResetUnClaimedTasks();
}

int32_t SeasonPassController::GetUnseenGoalsCount() const {
    return _goalsManager ? _goalsManager->GetUnseenGoalsCount() : 0;
}

void SeasonPassController::ResetUnseenGoalsCount() {
    if (_goalsManager)
        _goalsManager->SetUnseenGoalsCount(0);
    // Raised even without a manager, so displays refresh either way.
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

// Gives the goal's zero-based place in its lane and the lane's length: the third of five goals
// gives {2, 5}. An unknown id gives {0, 0}, which the zero length tells apart from a first goal.
std::pair<int32_t, int32_t> SeasonPassController::GetQuestLaneInfo(const std::string& questId) const {
    if (!_goalsManager)
        return {0, 0};
    for (const auto& [quest, lane] : _goalsManager->ActiveQuestLanes()) {
        const std::vector<GoalDataPtr>& goals = lane.second;
        for (size_t i = 0; i < goals.size(); ++i)
            if (goals[i] && goals[i]->Id() && *goals[i]->Id() == questId)
                return {int32_t(i), int32_t(goals.size())};
    }
    return {0, 0};
}

Engine::TimeSpan SeasonPassController::GetTimeLeftInSeason() const {
    const std::optional<Engine::TimeSpan> left =
        _hooks.timeLeftInSeason ? _hooks.timeLeftInSeason() : std::nullopt;
    // An unknown time reads as zero, so callers that test for zero or less treat it as ended.
    return left ? *left : Engine::TimeSpan();
}

bool SeasonPassController::IsCurrentSeasonPassEnded() const {
    const std::optional<Engine::TimeSpan> left =
        _hooks.timeLeftInSeason ? _hooks.timeLeftInSeason() : std::nullopt;
    return !left || left->Ticks() <= 0;
}

void SeasonPassController::SendSeasonPassStartEvent() const {
    if (!_hooks.timeLeftInSeason || !_hooks.timeLeftInSeason()) {
        Debug::LogError("#SeasonPassController# _seasonPassService is null");
        return;
    }
    SeasonPassSources::Get().GameAction("seasonPassStart", _settings ? _settings->ChallengeID() : "", "", "");
}

void SeasonPassController::PlaySeasonPassFtue() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    // An ended pass plays no introduction, but its button must still offer the
    // rewards left unclaimed (the service waits for them before the next pass).
    if (_settings && GetTimeLeftInSeason().Ticks() <= 0 && _ftueStatus == SeasonPassFtueStatus::NOT_SHOWN) {
        // Set without raising the started event, and the record still counts the introduction as
        // unseen.
        _ftueStatus = SeasonPassFtueStatus::SHOWN;
        return;
    }
    // The record tells whether the player has ever seen the introduction; _ftueStatus keeps a
    // second call from starting another while one is being prepared, scheduled or played.
    if (!_settings || !_settings->IsChallengeActive() || GetTimeLeftInSeason().Ticks() <= 0 || !record ||
        record->hasSeenSeasonPassFTUE() || _ftueStatus != SeasonPassFtueStatus::NOT_SHOWN)
        return;
    if (_ftueRoutines)
        _ftueRoutines->Cancel();
    _ftueRoutines = std::make_unique<Engine::CancellationTokenSource>();
    PrepareFtue(_ftueRoutines->Token()).Forget();
}

Engine::Async<> SeasonPassController::PrepareFtue(Engine::CancellationToken token) {
    // Set before the first wait, so a repeated PlaySeasonPassFtue call is turned away at once.
    _ftueStatus = SeasonPassFtueStatus::PREPARING;
    // These five hooks are tested together because the later steps call them unchecked;
    // ftueFinished may be empty and is tested where it is used.
    if (!_hooks.canPrepareFtue || !_hooks.hasPlotPoint || !_hooks.queueSequence || !_hooks.canShowFtue ||
        !_hooks.playPlotPoint) {
        Debug::LogWarning("#Season Pass# This build shows no season-pass introduction.");
        SkipFtue();
        co_return;
    }
    co_await Engine::WaitUntil([this] { return _hooks.canPrepareFtue(); }, token);
    const std::string name = _settings ? _settings->FTUEPlotPoint().value_or("") : std::string();
    if (name.empty()) {
        Debug::LogError("#Season Pass# FTUEPlotPoint name in settings Is Null Or Empty");
        SkipFtue();
        co_return;
    }
    if (!_hooks.hasPlotPoint(name)) {
        Debug::LogError("#Season Pass# plot point with name: " + name + " is not found.");
        SkipFtue();
        co_return;
    }
    const std::shared_ptr<bool> alive = _alive;
    // The queue may run this much later, so the flag and token are captured by value and tested
    // before anything is reached through this.
    _hooks.queueSequence([this, alive, token](std::function<void()> end) {
        // A pass that ended (or a controller that went) meanwhile lets the next sequence run.
        if (!*alive || token.IsCancellationRequested()) {
            if (end)
                end();
            return;
        }
        _ftueStatus = SeasonPassFtueStatus::SCHEDULED_TO_BE_SHOWN;
        ShowFtue(std::move(end), token).Forget();
    });
}

void SeasonPassController::SkipFtue() {
    // An introduction that cannot play must not hide the pass: its button
    // shows as after the introduction (the record keeps it unseen, so a later
    // content that has the sequence plays it).
    _ftueStatus = SeasonPassFtueStatus::SHOWN;
    SeasonPassEvents::RaiseOnFtueStarted();
}

Engine::Async<> SeasonPassController::ShowFtue(std::function<void()> end, Engine::CancellationToken token) {
    // The sequence's end must run whatever happens, or the next sequence never starts.
    struct EndOnce {
        std::function<void()> end;
        void operator()() {
            // The callback is emptied before it is called, so a second call, or the destructor
            // after a normal finish, finds nothing to run.
            if (auto call = std::exchange(end, nullptr))
                call();
        }
        ~EndOnce() { (*this)(); }
    };
    // Shared, because the finish callback must keep it after this coroutine has ended. If the wait
    // below is cancelled, the frame drops the last reference and the destructor runs the end.
    auto ender = std::make_shared<EndOnce>();
    ender->end = std::move(end);
    co_await Engine::WaitUntil([this] { return _hooks.canShowFtue(); }, token);
    const std::string name = _settings ? _settings->FTUEPlotPoint().value_or("") : std::string();
    const std::shared_ptr<bool> alive = _alive;
    _hooks.playPlotPoint(
        name,
        [this, alive] {
            if (!*alive)
                return;
            _ftueStatus = SeasonPassFtueStatus::PLAYING;
            SeasonPassEvents::RaiseOnFtueStarted();
        },
        [this, alive, ender] {
            // The introduction is recorded as seen and saved before the end lets the next sequence
            // start. If the controller is gone, the end alone still runs.
            if (*alive) {
                if (_hooks.ftueFinished)
                    _hooks.ftueFinished();
                if (const auto record = SeasonPassSources::Get().StatusRepo())
                    record->SetHasSeenSeasonPassFTUE(true);
                Save();
                _ftueStatus = SeasonPassFtueStatus::SHOWN;
            }
            (*ender)();
        });
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
