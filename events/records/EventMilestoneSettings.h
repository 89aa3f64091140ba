#pragma once
// The scheduled event's milestone settings: the design-data milestone list,
// the goal icon and final reward art, the leaderboard reward tiers, and the
// notification of each threshold the goal value passes.
//
// Setup (the game data, once the event economy is loaded) records the goal
// value and follows its changes; on each change every threshold whose
// required amount lies between the previous value and the new one (both
// included) is reported in ascending order, while onThresholdPassed has
// subscribers.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/DataReferences.h"
#include "engine/Bundles.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class CrateItemDataBase;
class EventMilestoneList;
class EventMilestoneThreshold;

class EventMilestoneSettings : public Engine::Asset {
public:
    using SpriteRef = Moorfield::Services::AssetManagement::AssetReferenceSprite;

    EventMilestoneSettings();
    ~EventMilestoneSettings() override;

    SpriteRef& goalIconReference() { return _goalIcon; }
    std::shared_ptr<Engine::Sprite> goalIcon() { return _goalIcon.asset(); }
    std::shared_ptr<Engine::Sprite> finalRewardPanel() { return _finalRewardPanel.asset(); }
    // The design-data list, loaded on first read; null without one.
    std::shared_ptr<EventMilestoneList> milestones();
    const std::string& milestonesPath() const { return _milestones.path(); }
    // The leaderboard reward tiers (the leaderboards read them); null while none load.
    std::shared_ptr<RewardsTiersData> leaderboardRewards() { return _leaderboardRewards.asset(); }
    const std::string& leaderboardRewardsPath() const { return _leaderboardRewards.path(); }
    // Whether the tiers asset exists and has rewards (the leaderboards answer
    // through `hasRewards`; without them, none).
    bool HasLeaderboardRewards(const std::function<bool(RewardsTiersData&)>& hasRewards = {});

    // Records the milestone list's goal value and follows its changes.
    virtual void Setup();
    // Stops following the goal value.
    void Teardown();
    // Starts, as a task, the load of the milestone list and returns its handle.
    virtual Engine::RoutineHandle Preload();
    // Walks the player's milestone progress, then the rewards reached at the current goal value.
    std::vector<std::shared_ptr<CrateItemDataBase>> GetCollectedRewards();

    Engine::Event<EventMilestoneThreshold&> onThresholdPassed;

    // Reacts to a change of the goal value (public for the goal's subscription).
    void HandleGoalVariableChanged();

    SpriteRef _goalIcon;
    SpriteRef _finalRewardPanel;
    AssetReferenceEventMilestoneList _milestones;
    AssetReferenceRewardsTiersData _leaderboardRewards;

private:
    double _lastGoalValue = 0;
    Engine::Subscription _goalSubscription;
};

// Registers the milestone records with the field registry. Idempotent.
void RegisterEventMilestoneTypes();
