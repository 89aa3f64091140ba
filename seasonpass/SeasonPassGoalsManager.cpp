/*
 * Builds the daily, default and quest goals of a running pass from its settings and the player's
 * record, and moves them from active to completed to claimed. Set-up fills the active list; a
 * completion puts a daily or quest goal among the unclaimed tasks, while the default goal raises a
 * counter in the record and starts again. A claim takes one entry from either place. A background
 * watch replaces the daily lane whenever the recorded reset time has passed. Initialize must run
 * before the rest, and Dispose stops the watch before it lets the goals go.
 */
#include "seasonpass/SeasonPassGoalsManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

using ChallengeGoals::ChallengeGoalState;
using Core::Debug;
using StatusRepoPtr = SeasonPassSources::StatusRepoPtr;

// May be null. Callers that can go on without a record test it; the set-up steps use NeededRecord,
// which throws instead.
StatusRepoPtr Record() {
    return SeasonPassSources::Get().StatusRepo();
}

StatusRepoPtr NeededRecord() {
    StatusRepoPtr record = Record();
    if (!record)
        throw std::runtime_error("the player's season-pass record is not there");
    return record;
}

// A null goal, missing data and a missing id all give the empty string, which ClaimGoal and
// CanClaim refuse.
std::string GoalId(const ChallengeGoalPtr& goal) {
    if (!goal || !goal->GoalData() || !goal->GoalData()->Id())
        return std::string();
    return *goal->GoalData()->Id();
}

std::string GoalIdOf(const GoalDataPtr& data) {
    return data && data->Id() ? *data->Id() : std::string();
}

// A goal without progress counts as in progress, so it is not taken for completed.
ChallengeGoalState StateOf(const ChallengeGoalPtr& goal) {
    const auto* progress = goal ? goal->GoalProgress() : nullptr;
    return progress ? progress->State() : ChallengeGoalState::InProgress;
}

// The rank that Sort gives each lane type: daily first, then default, then quest.
int32_t LaneOrder(ChallengeGoalType lane) {
    switch (lane) {
        case ChallengeGoalType::Daily:
            return 0;
        case ChallengeGoalType::Default:
            return 1;
        case ChallengeGoalType::Quest:
            return 2;
    }
    return 3;
}

// These names are the keys LanesOf looks up in the settings, so they must match the keys there
// exactly.
const char* LaneTypeName(ChallengeGoalType type) {
    switch (type) {
        case ChallengeGoalType::Default:
            return "Default";
        case ChallengeGoalType::Daily:
            return "Daily";
        case ChallengeGoalType::Quest:
            return "Quest";
    }
    return "?";
}

}  // namespace

SeasonPassGoalsManager::SeasonPassGoalsManager(Hooks hooks) : _hooks(std::move(hooks)) {}

// The daily watch works on this object's members, so it is cancelled before they are destroyed.
SeasonPassGoalsManager::~SeasonPassGoalsManager() {
    if (_cts)
        _cts->Cancel();
}

// Null when there is no maker or the maker makes nothing for this data; each caller has to test
// the result.
ChallengeGoalPtr SeasonPassGoalsManager::MakeGoal(const GoalDataPtr& data) const {
    return _hooks.makeGoal ? _hooks.makeGoal(data) : nullptr;
}

// The returned reference points into the settings, so it must not be used after _settings is
// replaced or reset.
const GoalLanes& SeasonPassGoalsManager::LanesOf(ChallengeGoalType type) const {
    const GoalSettingsPtr* settings =
        _settings ? _settings->GoalsSettings().Find(LaneTypeName(type)) : nullptr;
    if (!settings || !*settings)
        throw std::out_of_range(std::string("the settings have no goal lane type \"") + LaneTypeName(type) +
                                "\"");
    return (*settings)->GoalsLane();
}

// An empty lane throws just like a missing one. Callers rely on this when they take the first goal
// or compute the last index as size minus one.
const std::vector<GoalDataPtr>& SeasonPassGoalsManager::Lane(ChallengeGoalType type,
                                                             const std::string& laneId) const {
    const std::vector<GoalDataPtr>* lane = LanesOf(type).Find(laneId);
    if (!lane || lane->empty())
        throw std::out_of_range(std::string("the settings have no goals in the ") + LaneTypeName(type) +
                                " lane \"" + laneId + "\"");
    return *lane;
}

Engine::Async<> SeasonPassGoalsManager::Initialize(
    std::shared_ptr<const SeasonPassChallengeSettings> settings, bool isTimeReset) {
    _settings = std::move(settings);
    if (_cts)
        _cts->Cancel();
    _cts = std::make_unique<Engine::CancellationTokenSource>();
    if (!_settings)
        throw std::invalid_argument("no season-pass settings");
    SetUpGoals(isTimeReset);
    RaiseActiveGoalsChanged();
    // Goals completed but not claimed before the game stopped wait again.
    const LaneGoals active = _activeGoals;
    // Walks a copy because a completion that reaches OnCompleteGoal sorts the active list or
    // replaces an entry in it.
    for (const LaneGoal& pair : active)
        if (StateOf(pair.second) == ChallengeGoalState::Completed)
            pair.second->OnGoalComplete();
    // Must follow SetUpGoals, which may move the current lane index on; the restore skips whatever
    // lane that index names.
    RestoreEarlierDailyGoals();
    WatchDailyReset(_cts->Token()).Forget();
    // Announce counted each goal added during set-up as unseen, so the count goes back to zero
    // here.
    _unseenGoalsCount = 0;
    co_return;
}

// The record is fetched before the list is cleared, so a missing record throws with the old list
// intact. Goals are added in the order Sort keeps: daily, default, quest.
void SeasonPassGoalsManager::SetUpGoals(bool isTimeReset) {
    StatusRepoPtr record = NeededRecord();
    _activeGoals.clear();
    SetUpDailyGoals(isTimeReset);
    const std::vector<GoalDataPtr>& defaults = Lane(ChallengeGoalType::Default, "Default");
    _defaultGoal = MakeGoal(defaults.front());
    if (!_defaultGoal)
        throw std::invalid_argument("the default goal \"" + GoalIdOf(defaults.front()) +
                                    "\" is of a kind that makes no goal");
    AddActiveGoal(ChallengeGoalType::Default, _defaultGoal, record->IsFirstInitialization());
    SetUpQuestGoals();
}

// The saved index counts from 0 while the lane ids in the settings count from "1", and -1 means no
// lane has been chosen yet. With three lanes and a saved index of 1, a plain start reopens lane
// "2" with its progress; a time reset moves to index 2 and lane "3", and the next one wraps to
// index 0 and lane "1".
void SeasonPassGoalsManager::SetUpDailyGoals(bool isTimeReset) {
    StatusRepoPtr record = NeededRecord();
    const int32_t lanes = int32_t(LanesOf(ChallengeGoalType::Daily).size());
    if (lanes < 1)
        throw std::out_of_range("the settings have no daily goal lanes");
    int32_t index = record->currentDailyGoalLaneIndex();
    // A saved lane past the settings' lanes (the pass's lanes changed) starts over with the first.
    if (index >= lanes)
        index = -1;
    const bool isNew = index == -1 || isTimeReset;
    if (isNew) {
        index = index + 1 < lanes ? index + 1 : 0;
        record->SetCurrentDailyGoalLaneIndex(index);
        // Lanes come round again, so their ids can still hold progress from the last turn. It is
        // wiped before the goals are made and initialized below.
        for (const GoalDataPtr& data : Lane(ChallengeGoalType::Daily, std::to_string(index + 1))) {
            record->SetGoalProgress(GoalIdOf(data), 0);
            record->SetGoalState(GoalIdOf(data), ChallengeGoalState::InProgress);
        }
    }
    std::vector<ChallengeGoalPtr> lane;
    for (const GoalDataPtr& data : Lane(ChallengeGoalType::Daily, std::to_string(index + 1))) {
        ChallengeGoalPtr goal = MakeGoal(data);
        if (!goal)
            throw std::invalid_argument("the daily goal \"" + GoalIdOf(data) +
                                        "\" is of a kind that makes no goal");
        lane.push_back(goal);
        AddActiveGoal(ChallengeGoalType::Daily, goal, isNew);
    }
    // Stored once every goal of the lane has been made; an exception in the loop leaves the member
    // as it was.
    _activeDailyLane = std::move(lane);
}

// When the record names no active quests, the starting quests of the settings are written to it
// and their goals count as new.
void SeasonPassGoalsManager::SetUpQuestGoals() {
    StatusRepoPtr record = NeededRecord();
    std::vector<std::string> quests = record->activeQuests();
    bool isNew = false;
    if (quests.empty()) {
        isNew = true;
        quests = _settings->StartingQuestIds();
        record->SetActiveQuests(quests);
    }
    _activeQuestLanes.clear();
    for (const std::string& quest : quests) {
        const std::vector<GoalDataPtr>& lane = Lane(ChallengeGoalType::Quest, quest);
        // Picks the first goal not yet claimed, or the last one if all are claimed. States
        // Claimed, Completed, InProgress give index 1: the completed goal is current again, so
        // Initialize can complete it anew and put it back up for claiming.
        int32_t index = int32_t(lane.size()) - 1;
        for (size_t i = 0; i < lane.size(); ++i)
            if (record->GetGoalState(GoalIdOf(lane[i])) != ChallengeGoalState::Claimed) {
                index = int32_t(i);
                break;
            }
        ChallengeGoalPtr goal = MakeGoal(lane[size_t(index)]);
        if (!goal)
            throw std::invalid_argument("the quest goal \"" + GoalIdOf(lane[size_t(index)]) +
                                        "\" is of a kind that makes no goal");
        // The chain is stored before its goal is announced, because OnCompleteGoal recognises a
        // quest goal by finding its data in these lanes.
        _activeQuestLanes.emplace_back(quest, QuestLane(index, lane));
        AddActiveGoal(ChallengeGoalType::Quest, goal, isNew);
    }
}

// Brings back daily goals that were completed in other lanes but not claimed. They join the
// unclaimed tasks and not the active list, so they can be claimed without being shown as current.
void SeasonPassGoalsManager::RestoreEarlierDailyGoals() {
    StatusRepoPtr record = Record();
    if (!record)
        return;
    const int32_t current = record->currentDailyGoalLaneIndex();
    for (const auto& [laneId, lane] : LanesOf(ChallengeGoalType::Daily)) {
        // The current lane's goals are already active, and Initialize handles their completions;
        // restoring them here would make second objects for the same ids.
        if (laneId == std::to_string(current + 1))
            continue;
        for (const GoalDataPtr& data : lane) {
            if (record->GetGoalState(GoalIdOf(data)) != ChallengeGoalState::Completed)
                continue;
            ChallengeGoalPtr goal = MakeGoal(data);
            if (!goal)
                continue;
            // A goal that fails to initialize is logged and left out, and the rest of the lane is
            // still restored.
            try {
                goal->InitializeGoal();
            } catch (const std::exception& e) {
                Debug::LogError("Couldn't initialize goal " + GoalIdOf(data) + ": " + e.what());
                continue;
            }
            _unclaimedTasks.emplace_back(ChallengeGoalType::Daily, goal);
            SeasonPassEvents::RaiseOnAnyGoalsChanged();
        }
    }
}

// If initialization throws, the goal stays in the active list but is neither counted as unseen nor
// reported as viewed. The count goes up before the general event, so its subscribers read the new
// number.
void SeasonPassGoalsManager::Announce(const LaneGoal& pair, bool isNew) {
    try {
        pair.second->InitializeGoal();
        RaiseActiveGoalsChanged();
        _unseenGoalsCount++;
        SeasonPassEvents::RaiseOnAnyGoalsChanged();
        if (isNew)
            SendGoalViewEvent(pair.second);
    } catch (const std::exception& e) {
        Debug::LogError("Couldn't initialize goal " + GoalId(pair.second) + ": " + e.what());
    }
}

// The same goal object in the same lane is added once; a repeat is ignored without being announced
// or counted again.
void SeasonPassGoalsManager::AddActiveGoal(ChallengeGoalType lane, const ChallengeGoalPtr& goal, bool isNew) {
    const LaneGoal pair(lane, goal);
    if (std::find(_activeGoals.begin(), _activeGoals.end(), pair) != _activeGoals.end())
        return;
    _activeGoals.push_back(pair);
    Announce(pair, isNew);
}

void SeasonPassGoalsManager::ReplaceActiveGoal(size_t position, ChallengeGoalType lane,
                                               const ChallengeGoalPtr& goal, bool isNew) {
    // MoveChainOn passes the list's size when it can't find the completed goal, and that case ends
    // here with the list unchanged.
    if (position >= _activeGoals.size()) {
        Debug::LogErrorFormat("The element of desire index [{0}] is not exist in the ActiveGoals list",
                              position);
        return;
    }
    _activeGoals[position] = LaneGoal(lane, goal);
    Announce(_activeGoals[position], isNew);
}

void SeasonPassGoalsManager::RaiseActiveGoalsChanged() {
    // A handler may change the list: it gets the list as it was raised.
    const LaneGoals goals = _activeGoals;
    _activeGoalsChanged(goals);
}

void SeasonPassGoalsManager::SendGoalViewEvent(const ChallengeGoalPtr& goal) const {
    const std::string id = GoalId(goal);
    SeasonPassSources::Get().GameAction("seasonTaskView", SeasonPassUtility::GetSeasonPassId(),
                                        id.empty() ? "N/A" : id, "");
}

// Finds the active goal by id, then acts by lane. A quest goal waits for its claim and the chain
// moves on; a daily goal waits but stays active until the reset; the default goal is counted and
// restarted.
void SeasonPassGoalsManager::OnCompleteGoal(const ChallengeGoalPtr& goal) {
    const std::string id = GoalId(goal);
    const auto found = std::find_if(_activeGoals.begin(), _activeGoals.end(),
                                    [&](const LaneGoal& pair) { return GoalId(pair.second) == id; });
    if (found == _activeGoals.end()) {
        // A restored goal of an earlier daily lane waits in the unclaimed tasks only.
        const bool waiting = std::any_of(_unclaimedTasks.begin(), _unclaimedTasks.end(),
                                         [&](const LaneGoal& pair) { return pair.second == goal; });
        if (!waiting)
            Debug::LogError("Goal with id " + id + " not found");
        return;
    }
    // Copied because the sorting and replacing below move list entries, after which the iterator
    // would point at another goal.
    const LaneGoal pair = *found;
    switch (pair.first) {
        case ChallengeGoalType::Quest:
            for (size_t chain = 0; chain < _activeQuestLanes.size(); ++chain) {
                const QuestLane& lane = _activeQuestLanes[chain].second;
                const bool current = lane.second[size_t(lane.first)] == pair.second->GoalData();
                if (current && StateOf(pair.second) == ChallengeGoalState::Completed) {
                    // Must come before the chain moves on: PutIntoUnclaimed looks the goal up in
                    // the active list, and MoveChainOn replaces it there. In the other order the
                    // goal could not be claimed.
                    PutIntoUnclaimed(pair.second);
                    MoveChainOn(chain, pair);
                    return;
                }
            }
            return;
        case ChallengeGoalType::Daily:
            Sort();
            PutIntoUnclaimed(pair.second);
            return;
        case ChallengeGoalType::Default: {
            // The default goal can be completed again before it is claimed, so completions are
            // counted in the record: a counter of 2 becomes 3, and three claims are then open.
            if (StatusRepoPtr record = Record())
                record->SetCompletedDefaultGoalsCounter(record->completedDefaultGoalsCounter() + 1);
            pair.second->SetProgress(0);
            SendGoalViewEvent(pair.second);
            Sort();
            // Passes false because the view event was already sent above; true would send it
            // twice.
            Announce(pair, false);
            return;
        }
    }
}

void SeasonPassGoalsManager::PutIntoUnclaimed(const ChallengeGoalPtr& goal) {
    const auto found = std::find_if(_activeGoals.begin(), _activeGoals.end(),
                                    [&](const LaneGoal& pair) { return pair.second == goal; });
    if (found == _activeGoals.end())
        return;
    // A goal completed twice before its claim still waits once, so it can be claimed once.
    if (std::find(_unclaimedTasks.begin(), _unclaimedTasks.end(), *found) != _unclaimedTasks.end())
        return;
    _unclaimedTasks.push_back(*found);
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

void SeasonPassGoalsManager::MoveChainOn(size_t chain, const LaneGoal& completed) {
    QuestLane& lane = _activeQuestLanes[chain].second;
    // The last goal of a chain stays current after completion, which lets ClaimGoal see that the
    // chain is finished. In a chain of three, index 2 stops here, while index 0 goes on to 1.
    if (size_t(lane.first) + 1 >= lane.second.size())
        return;
    lane.first++;
    const GoalDataPtr nextData = lane.second[size_t(lane.first)];
    ChallengeGoalPtr next = MakeGoal(nextData);
    if (!next) {
        Debug::LogError("Couldn't initialize goal " + GoalIdOf(nextData) +
                        ": it is of a kind that makes no goal");
        return;
    }
    Sort();
    // Searched after Sort, since sorting may have moved the completed goal to another position.
    const auto at = std::find(_activeGoals.begin(), _activeGoals.end(), completed);
    ReplaceActiveGoal(size_t(at - _activeGoals.begin()), ChallengeGoalType::Quest, next, true);
    // A next goal completed before (restored progress) moves the chain on at once.
    if (StateOf(next) == ChallengeGoalState::Completed)
        OnCompleteGoal(next);
}

// Looks first among the unclaimed tasks, then among the counted default completions. It settles
// the goal's own state; it grants no items.
void SeasonPassGoalsManager::ClaimGoal(const ChallengeGoalPtr& goal) {
    const std::string id = GoalId(goal);
    if (id.empty()) {
        Debug::LogError("Invalid goal or goal ID.");
        return;
    }
    LaneGoal found;
    const auto waiting = std::find_if(_unclaimedTasks.begin(), _unclaimedTasks.end(),
                                      [&](const LaneGoal& pair) { return GoalId(pair.second) == id; });
    if (waiting != _unclaimedTasks.end()) {
        found = *waiting;
        // Taken out before OnGoalClaimed runs, so a second claim of this entry no longer finds it.
        _unclaimedTasks.erase(waiting);
    } else {
        const LaneGoals defaults = GetAllCompletedDefaultGoals();
        const auto counted = std::find_if(defaults.begin(), defaults.end(),
                                          [&](const LaneGoal& pair) { return GoalId(pair.second) == id; });
        if (counted == defaults.end()) {
            Debug::LogError("Goal with id " + id + " not found");
            return;
        }
        found = *counted;
    }
    switch (found.first) {
        case ChallengeGoalType::Default:
            // One claim per counted completion: each is credited once.
            if (StatusRepoPtr record = Record())
                record->SetCompletedDefaultGoalsCounter(record->completedDefaultGoalsCounter() - 1);
            break;
        case ChallengeGoalType::Daily:
            found.second->OnGoalClaimed();
            break;
        case ChallengeGoalType::Quest:
            found.second->OnGoalClaimed();
            for (const auto& [quest, lane] : _activeQuestLanes) {
                // A goal the chain has already moved past matches no lane here, so claiming it
                // leaves the active quests alone. Only claiming the final goal removes the quest
                // from the record.
                if (lane.second[size_t(lane.first)] != found.second->GoalData())
                    continue;
                if (size_t(lane.first) + 1 >= lane.second.size())
                    if (StatusRepoPtr record = Record()) {
                        std::vector<std::string> quests = record->activeQuests();
                        std::erase(quests, quest);
                        record->SetActiveQuests(quests);
                    }
                break;
            }
            break;
    }
    // A claimed goal that no longer shows (a daily goal of an earlier lane, a
    // quest goal whose chain moved on) has nothing left to watch.
    if (found.first != ChallengeGoalType::Default &&
        std::none_of(_activeGoals.begin(), _activeGoals.end(),
                     [&](const LaneGoal& pair) { return pair.second == found.second; }))
        found.second->Dispose();
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

// Searches the same two places as ClaimGoal, so true means that a ClaimGoal call made now would
// find the goal.
bool SeasonPassGoalsManager::CanClaim(const ChallengeGoalPtr& goal) const {
    const std::string id = GoalId(goal);
    if (id.empty())
        return false;
    const auto same = [&](const LaneGoal& pair) { return GoalId(pair.second) == id; };
    if (std::any_of(_unclaimedTasks.begin(), _unclaimedTasks.end(), same))
        return true;
    const LaneGoals defaults = GetAllCompletedDefaultGoals();
    return std::any_of(defaults.begin(), defaults.end(), same);
}

// Returns the same goal object once per counted completion; a counter of zero gives an empty list.
LaneGoals SeasonPassGoalsManager::GetAllCompletedDefaultGoals() const {
    LaneGoals goals;
    const StatusRepoPtr record = Record();
    if (!record || !_defaultGoal)
        return goals;
    const int32_t count = record->completedDefaultGoalsCounter();
    for (int32_t i = 0; i < count; ++i)
        goals.emplace_back(ChallengeGoalType::Default, _defaultGoal);
    return goals;
}

// Drops the waiting entries without touching the record. Counted default completions can still be
// claimed, and an earlier daily goal still recorded as completed returns at the next Initialize.
void SeasonPassGoalsManager::ResetUnClaimedTasks() {
    _unclaimedTasks = LaneGoals();
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

// Takes the goal off the list without disposing it; if it isn't there, no event is raised.
void SeasonPassGoalsManager::RemoveActiveGoal(const LaneGoal& pair) {
    const auto found = std::find(_activeGoals.begin(), _activeGoals.end(), pair);
    if (found == _activeGoals.end())
        return;
    _activeGoals.erase(found);
    RaiseActiveGoalsChanged();
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

void SeasonPassGoalsManager::AddToUnseenGoals() {
    _unseenGoalsCount++;
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

void SeasonPassGoalsManager::ResetUnseenGoals() {
    _unseenGoalsCount = 0;
    SeasonPassEvents::RaiseOnAnyGoalsChanged();
}

void SeasonPassGoalsManager::OnSimulatedTime() {
    if (_cts)
        WatchDailyReset(_cts->Token()).Forget();
}

// Orders by lane type, then daily goals by their place in the lane and quest goals by their chain.
// A goal that is no longer current gets the position past the end, 2 with two chains, and so comes
// last within its type. The sort is stable, so ties keep their order.
void SeasonPassGoalsManager::Sort() {
    const auto dailyPosition = [&](const ChallengeGoalPtr& goal) {
        return std::find(_activeDailyLane.begin(), _activeDailyLane.end(), goal) - _activeDailyLane.begin();
    };
    const auto chainPosition = [&](const ChallengeGoalPtr& goal) {
        for (size_t i = 0; i < _activeQuestLanes.size(); ++i) {
            const QuestLane& lane = _activeQuestLanes[i].second;
            if (goal && lane.second[size_t(lane.first)] == goal->GoalData())
                return ptrdiff_t(i);
        }
        return ptrdiff_t(_activeQuestLanes.size());
    };
    std::stable_sort(_activeGoals.begin(), _activeGoals.end(), [&](const LaneGoal& a, const LaneGoal& b) {
        if (a.first != b.first)
            return LaneOrder(a.first) < LaneOrder(b.first);
        if (a.first == ChallengeGoalType::Daily)
            return dailyPosition(a.second) < dailyPosition(b.second);
        if (a.first == ChallengeGoalType::Quest)
            return chainPosition(a.second) < chainPosition(b.second);
        return false;
    });
}

Engine::Async<> SeasonPassGoalsManager::WatchDailyReset(Engine::CancellationToken token) {
    for (;;) {
        if (_hooks.isSeasonEnded && _hooks.isSeasonEnded())
            co_return;
        // The game clock decides, checked about once a second: a reset that fell
        // due while the game was away runs on the next frame.
        for (;;) {
            // Read afresh on each pass, so a changed reset time takes effect within about a
            // second, and a vanished record ends the watch.
            const StatusRepoPtr record = Record();
            if (!record)
                co_return;
            const double remaining =
                (record->resetDailyGoalsTime() - SeasonPassSources::Get().Now()).TotalSeconds();
            if (remaining <= 0) {
                co_await Engine::NextFrame(token);
                break;
            }
            // With an hour left this waits one second; with 0.4 seconds left it waits just that
            // long.
            co_await Engine::Delay(std::min(remaining, 1.0), token);
        }
        // Keeps a watch cancelled during the wait from renewing goals that Dispose has let go.
        if (token.IsCancellationRequested())
            co_return;
        RunDailyReset();
    }
}

void SeasonPassGoalsManager::RunDailyReset() {
    StatusRepoPtr record = Record();
    if (!record || !_settings)
        return;
    // The old lane leaves the active list; its goals waiting to be claimed stay
    // claimable, the others stop watching (before the new lane resets its ids).
    const std::vector<ChallengeGoalPtr> oldLane = std::move(_activeDailyLane);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly before the new
    // lane is set up.
    _activeDailyLane.clear();
    for (const ChallengeGoalPtr& goal : oldLane) {
        std::erase(_activeGoals, LaneGoal(ChallengeGoalType::Daily, goal));
        const bool waiting = std::any_of(_unclaimedTasks.begin(), _unclaimedTasks.end(),
                                         [&](const LaneGoal& pair) { return pair.second == goal; });
        if (!waiting)
            goal->Dispose();
    }
    const Engine::DateTime previous = record->resetDailyGoalsTime();
    try {
        // A failure is logged and the reset time still moves on below; otherwise the watch would
        // try again on every frame.
        SetUpDailyGoals(true);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("#SeasonPass# The daily goals could not be renewed: ") + e.what());
    }
    // The new daily goals were appended behind the others, so they are sorted to the front before
    // the final list is announced.
    Sort();
    // Counts from the previous due time, not from now, so resets keep their time of day. With 1440
    // minutes, a reset due Monday 06:00 and a return on Wednesday 07:00, three resets run and the
    // next is due Thursday 06:00.
    record->SetResetDailyGoalsTime(previous.AddMinutes(double(_settings->DailyResetTimeInMinutes())));
    RaiseActiveGoalsChanged();
}

// The lists overlap: a completed daily goal can be in three of them, so a goal's Dispose must bear
// repeated calls. All are needed, because a restored goal is found among the unclaimed tasks
// alone.
void SeasonPassGoalsManager::Dispose() {
    if (_cts)
        _cts->Cancel();
    for (const ChallengeGoalPtr& goal : _activeDailyLane)
        goal->Dispose();
    for (const LaneGoal& pair : _activeGoals)
        pair.second->Dispose();
    for (const LaneGoal& pair : _unclaimedTasks)
        pair.second->Dispose();
    if (_defaultGoal)
        _defaultGoal->Dispose();
    _activeQuestLanes.clear();
    _activeDailyLane.clear();
    _unclaimedTasks.clear();
    _activeGoals.clear();
    _settings.reset();
    _cts.reset();
    _unseenGoalsCount = 0;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
