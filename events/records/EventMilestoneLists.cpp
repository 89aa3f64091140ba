/*
 * Reads an event's milestone thresholds from two kinds of list, one kept as design data and one
 * delivered by the backend, and follows the variable that measures progress towards them. The
 * design-data list sorts its thresholds by required amount on demand and keeps the result, while
 * the backend list is handed out in the order it holds. Threshold lists are raw pointers to
 * entries the lists own, so they last only as long as those entries stay in place.
 */
#include "events/records/EventMilestoneLists.h"

#include <algorithm>

#include "economy/records/EconomyVariable.h"
#include "events/records/EventRewardChoice.h"

namespace EventMilestoneDetail {

// The lookup goes through the installed source and its result is kept. A missing source or a null
// result is not kept, so the next call looks again.
std::shared_ptr<EconomyVariable> GoalFollower::Variable() const {
    if (_variable == nullptr)
        if (const auto& find = EventMilestoneSources::Installed().goalVariable)
            _variable = find();
    return _variable;
}

// Gives 0 while there is no variable, which a caller can't tell from a variable whose value is 0.
double GoalFollower::Value() const {
    const std::shared_ptr<EconomyVariable> variable = Variable();
    return variable ? variable->Evaluate() : 0.0;
}

std::string GoalFollower::Name() const {
    const std::shared_ptr<EconomyVariable> variable = Variable();
    return variable ? variable->name : std::string();
}

Engine::Subscription GoalFollower::Subscribe(std::function<void()> handler) {
    // The variable is subscribed to once and its changes are passed on through _changed to all
    // handlers. The callback captures this, so the follower must keep its address while that
    // subscription lives.
    if (!_variableSubscription)
        if (const std::shared_ptr<EconomyVariable> variable = Variable())
            _variableSubscription = variable->onDependencyValueChanged.Subscribe(
                [this](IEconomyDependency&) { _changed.Invoke(); });
    return _changed.Subscribe(std::move(handler));
}

}  // namespace EventMilestoneDetail

// --- the design-data list ---

IEventMilestoneList::ThresholdList EventMilestoneList::milestoneThresholds() {
    ThresholdList list;
    for (EventMilestoneThreshold& threshold : _milestoneThresholds)
        list.push_back(&threshold);
    return list;
}

void EventMilestoneList::Sort() {
    // Only a change in the number of thresholds is noticed here. Code that changes amounts or
    // replaces entries at the same count must clear _isSorted itself.
    if (_isSorted && _sorted.size() == _milestoneThresholds.size())
        return;
    _sorted = milestoneThresholds();
    // The stable sort leaves thresholds of equal amount in their asset order.
    std::stable_sort(_sorted.begin(), _sorted.end(),
                     [](const EventMilestoneThreshold* a, const EventMilestoneThreshold* b) {
                         return a->requiredAmount() < b->requiredAmount();
                     });
    _isSorted = true;
}

IEventMilestoneList::ThresholdList EventMilestoneList::thresholds() {
    Sort();
    return _sorted;
}

// Sorts a fresh copy of the amounts, so it can stay const and leaves the kept order alone.
std::vector<double> EventMilestoneList::GetThresholds() const {
    std::vector<double> amounts;
    for (const EventMilestoneThreshold& threshold : _milestoneThresholds)
        amounts.push_back(threshold.requiredAmount());
    std::stable_sort(amounts.begin(), amounts.end());
    return amounts;
}

// The index of the first threshold still above the value; a threshold met exactly counts as
// passed. With amounts 10, 20, 20, 50, a value of 5 gives 0, 20 gives 3, and 50 gives 4, the
// list's size. An empty list gives 0.
int32_t EventMilestoneList::GetIndexOfThresholdAtValue(double value) {
    const ThresholdList sorted = thresholds();
    if (sorted.empty() || sorted.back()->requiredAmount() <= value)
        return int32_t(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i]->requiredAmount() > value)
            return int32_t(i);
    // Reached only when no comparison holds, as with a NaN value.
    return int32_t(sorted.size());
}

std::vector<std::shared_ptr<FeaturedRewards>> EventMilestoneList::featuredRewards() {
    std::vector<std::shared_ptr<FeaturedRewards>> featured;
    for (EventMilestoneThreshold& threshold : _milestoneThresholds)
        if (threshold.isFeatured())
            featured.push_back(std::make_shared<FeaturedRewards>(threshold));
    return featured;
}

// Uses the same filter and asset order as featuredRewards, so equal indexes in both results mean
// the same threshold.
IEventMilestoneList::RewardList EventMilestoneList::GetFeaturedRewards() {
    RewardList rewards;
    for (EventMilestoneThreshold& threshold : _milestoneThresholds)
        if (threshold.isFeatured())
            rewards.push_back(threshold.reward());
    return rewards;
}

// Draws anew on each call, one result per featured reward in the same order.
DrawnCrateItems EventMilestoneList::GenerateFeaturedRewardQuantities() {
    DrawnCrateItems drawn;
    for (std::shared_ptr<CrateItemDataBase>& reward : GetFeaturedRewards())
        drawn.push_back(DrawCrateItem(std::move(reward)));
    return drawn;
}

// --- the backend's list ---

IEventMilestoneList::ThresholdList EventMilestoneListResponseData::milestoneThresholds() {
    ThresholdList list;
    for (const std::shared_ptr<EventMilestoneThreshold>& threshold : _milestoneThresholds)
        if (threshold != nullptr)
            list.push_back(threshold.get());
    return list;
}

// Skips null entries just as milestoneThresholds does and does not sort, so indexes agree between
// the two.
std::vector<double> EventMilestoneListResponseData::GetThresholds() const {
    std::vector<double> amounts;
    for (const std::shared_ptr<EventMilestoneThreshold>& threshold : _milestoneThresholds)
        if (threshold != nullptr)
            amounts.push_back(threshold->requiredAmount());
    return amounts;
}

void RegisterEventMilestoneListTypes() {
    // The static's initializer runs on the first call only, which makes later calls harmless.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        using T = EventMilestoneThreshold;
        Engine::Fields::Register<EventMilestoneThreshold>(
            "EventMilestoneThreshold", {Engine::Fields::Field("_requiredAmount", &T::_requiredAmount),
                                        Engine::Fields::Field("_isFeatured", &T::_isFeatured),
                                        Engine::Fields::Field("_reward", &T::_reward),
                                        Engine::Fields::Field("_altReward", &T::_altReward),
                                        Engine::Fields::Field("_plotPointSequenceAssetReference",
                                                              &T::_plotPointSequenceAssetReference)});
        Engine::Fields::Register<EventMilestoneList, Engine::Asset>(
            "EventMilestoneList",
            {Engine::Fields::Field("_milestoneThresholds", &EventMilestoneList::_milestoneThresholds)});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceEventMilestoneList>(
            "AssetReferenceEventMilestoneList");
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceCrateItemDataBase>(
            "AssetReferenceCrateItemDataBase");
        return true;
    }();
    (void)once;
}
