#pragma once
// The goal watchers that count one kind of game event: cards added, repeater
// collections, trades, crates opened, goals claimed, event rewards claimed,
// event milestones passed, liquor bought, time skips, store cards bought and
// rewarded videos. Each counts only while its goal's content is active,
// unless its comment says otherwise; their sources are ChallengeGameEvents.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "data/records/CrateType.h"
#include "seasonpass/goals/ChallengeGoalWatcher.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

// The base of the counters: one subscription list that unsubscribing empties.
class EventCountingGoalWatcher : public ChallengeGoalWatcher {
public:
    void UnsubscribeFromUserDataUpdate() override { _subscriptions.clear(); }

protected:
    std::vector<Engine::Subscription> _subscriptions;
};

// Cards added to the card records of the contents the goal targets (both for
// Both); the record chooses the content, so no content test.
class CollectAnyCardsGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectAnyCardsGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// The quantity collected from the repeater named by the goal's data id.
class CollectFromRepeaterChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectFromRepeaterChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;

protected:
    std::string GetDataIDNameForDescription() override;

private:
    std::string _repeaterDataNameId;
};

// One per collection of any repeater that collected something.
class CollectFromAnyRepeaterChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectFromAnyRepeaterChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

class DoAnyTradesChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "DoAnyTradesChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// One per crate opened, of any type.
class OpenCratesChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "OpenCratesChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// One per crate opened whose type the goal's crate key names: "Trunk_Premium"
// the legendary and gold store crates, "Trunk_<CrateType>" that type. A key
// that names none leaves the goal at 0, subscribed to nothing.
class OpenCrateChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    static constexpr const char* TRUNK_PREFIX = "Trunk_";
    static constexpr const char* PREMIUM_KEY = "Premium";
    static constexpr const char* PREMIUM_NAME = "Premium Trunks";

    const char* WatcherName() const override { return "OpenCrateChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;

    // The crate types of a key ([None] when it names none).
    static std::vector<CrateType> CrateTypesFromKey(const std::string& key);

protected:
    std::string GetDataIDNameForDescription() override;

private:
    std::vector<CrateType> _crateTypes;
};

// Goals of the goal chains claimed.
class CompleteGoalsChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "CompleteGoalsChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// Progress 1 at a claim of event rewards; counts in either content.
class ClaimEventRewardsChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "ClaimEventRewardsChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;

protected:
    UserDataContent targetContent() const override { return UserDataContent::Both; }
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }
};

// Event milestones passed.
class CompleteMilestonesChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "CompleteMilestonesChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// Liquor bought in the store: the pack's reward quantity.
class PurchaseSoftCurrencyChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "PurchaseSoftCurrencyChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

class UseTimeSkipChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "UseTimeSkipChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// Cards bought in the store: the amount bought.
class PurchaseCardsFromStoreChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "PurchaseCardsFromStoreChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

// Rewarded videos that granted their reward.
class WatchRewardAdChallengeGoalWatcher final : public EventCountingGoalWatcher {
public:
    const char* WatcherName() const override { return "WatchRewardAdChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
