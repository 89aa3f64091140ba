/*
 * Follows the goal value of the event's milestone list and turns its changes into
 * onThresholdPassed notifications. Setup takes a starting value and subscribes; a change then runs
 * HandleGoalVariableChanged, which compares the new value with _lastGoalValue and stores it for
 * the next comparison. Teardown drops the subscription. The rewards reached so far are worked out
 * from the list on request and do not depend on that stored value.
 */
#include "events/records/EventMilestoneSettings.h"

#include "core/tasks/TaskManager.h"
#include "engine/Fields.h"
#include "events/records/EventMilestoneLists.h"
#include "events/records/EventRewardChoice.h"

EventMilestoneSettings::EventMilestoneSettings() = default;
EventMilestoneSettings::~EventMilestoneSettings() = default;

std::shared_ptr<EventMilestoneList> EventMilestoneSettings::milestones() {
    return _milestones.IsAssetPathAssigned() ? _milestones.asset() : nullptr;
}

bool EventMilestoneSettings::HasLeaderboardRewards(const std::function<bool(RewardsTiersData&)>& hasRewards) {
    // Calling an empty std::function throws, so a missing callback answers false before the tiers
    // are read.
    if (!_leaderboardRewards.IsAssetPathAssigned() || !hasRewards)
        return false;
    const std::shared_ptr<RewardsTiersData> tiers = leaderboardRewards();
    return tiers != nullptr && hasRewards(*tiers);
}

void EventMilestoneSettings::Setup() {
    const std::shared_ptr<EventMilestoneList> list = milestones();
    if (list == nullptr)
        return;
    _lastGoalValue = list->goalVariable();
    _goalSubscription = list->SubscribeToGoalVariable([this] { HandleGoalVariableChanged(); });
}

void EventMilestoneSettings::Teardown() {
    _goalSubscription.Reset();
}

Engine::RoutineHandle EventMilestoneSettings::Preload() {
    if (!_milestones.IsAssetPathAssigned())
        return {};
    auto task = Moorfield::Core::TaskManager::CreateTask(_milestones.LoadAsyncRoutine(nullptr));
    return task->Start();
}

std::vector<std::shared_ptr<CrateItemDataBase>> EventMilestoneSettings::GetCollectedRewards() {
    if (const auto& refresh = EventMilestoneSources::Installed().refreshMilestoneProgress)
        refresh();
    const std::shared_ptr<EventMilestoneList> list = milestones();
    if (list == nullptr)
        return {};
    // The index doubles as a count of reached thresholds: with amounts 100, 200 and 300 and a goal
    // value of 200, the first amount above it is at position 2, so the first two rewards are
    // collected.
    return list->GetCollectedRewardsAtIndex(list->GetIndexOfThresholdAtValue(list->goalVariable()));
}

void EventMilestoneSettings::HandleGoalVariableChanged() {
    const std::shared_ptr<EventMilestoneList> list = milestones();
    if (list == nullptr)
        return;
    const double previous = _lastGoalValue;
    const double current = list->goalVariable();
    // The list is held across the calls: a handler may drop the settings' hold on it.
    for (EventMilestoneThreshold* threshold : list->thresholds()) {
        if (onThresholdPassed.empty())
            break;
        // A rise from 100 to 250 reports amounts 100 and 200 but not 300. A falling value matches
        // nothing, since no amount is both at least the old value and at most a smaller new one.
        if (threshold->requiredAmount() >= previous && threshold->requiredAmount() <= current)
            onThresholdPassed.Invoke(*threshold);
    }
    // Stored even when nobody listens, so a later subscriber is not told of thresholds passed
    // before.
    _lastGoalValue = current;
}

void RegisterEventMilestoneTypes() {
    static const bool once = [] {
        RegisterEventMilestoneListTypes();
        using S = EventMilestoneSettings;
        Engine::Fields::Register<EventMilestoneSettings, Engine::Asset>(
            "EventMilestoneSettings",
            {Engine::Fields::Field("_goalIcon", &S::_goalIcon),
             Engine::Fields::Field("_finalRewardPanel", &S::_finalRewardPanel),
             Engine::Fields::Field("_milestones", &S::_milestones),
             Engine::Fields::Field("_leaderboardRewards", &S::_leaderboardRewards)});
        return true;
    }();
    (void)once;
}
