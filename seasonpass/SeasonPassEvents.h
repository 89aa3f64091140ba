/*
 * Pairs a subscribing side with a raising side over one private table of events: the accessors
 * hand out a view to subscribe to, and the raising functions call the matching event with its
 * arguments. Both sides reach the table through the same wired lookup, so parts that share no
 * other object still meet on the same event. Because the calls are synchronous, a raising function
 * returns after its subscribers have run, so the raiser should finish its own state change before
 * it calls.
 */
#pragma once
// The season pass's event hub: how its parts tell each other about goals,
// points, premium, the season's start and end and the introduction. Each event
// calls its subscribers in subscription order, synchronously; a subscriber may
// unsubscribe (or subscribe) while it runs. The events live in the program's
// wiring, so they outlive every running pass.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Wiring.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using ChallengeGoals::ChallengeGoalPtr;
using SettingsPtr = std::shared_ptr<const SeasonPassChallengeSettings>;

class SeasonPassEvents {
public:
    static Engine::Subscribable<const ChallengeGoalPtr&>& OnGoalCompleted() { return Get().goalCompleted; }
    static Engine::Subscribable<bool>& OnPremiumStatusChange() { return Get().premiumStatusChange; }
    // New points, old points.
    static Engine::Subscribable<int32_t, int32_t>& OnPointsChanged() { return Get().pointsChanged; }
    static Engine::Subscribable<>& OnSeasonStarted() { return Get().seasonStarted; }
    // Both arguments are references lent for the length of the call; a subscriber that needs the
    // settings or the list later has to copy them.
    static Engine::Subscribable<const SettingsPtr&, const std::vector<std::string>&>& OnSeasonEnded() {
        return Get().seasonEnded;
    }
    static Engine::Subscribable<>& OnMilestoneDataUpdated() { return Get().milestoneDataUpdated; }
    static Engine::Subscribable<const ChallengeGoalPtr&>& OnGoalClaimed() { return Get().goalClaimed; }
    static Engine::Subscribable<const MilestoneRewardPtr&>& OnRewardClaimed() { return Get().rewardClaimed; }
    static Engine::Subscribable<>& OnForceRewardClaimed() { return Get().forceRewardClaimed; }
    static Engine::Subscribable<>& OnReadyToStartNewSeasonPass() { return Get().readyToStartNewSeasonPass; }
    // Carries no goal and no list, so a subscriber asks again for what it shows. The goals manager
    // raises it for changes of the unclaimed tasks and the unseen count too, and one completed
    // goal can raise it several times.
    static Engine::Subscribable<>& OnAnyGoalsChanged() { return Get().anyGoalsChanged; }
    static Engine::Subscribable<>& OnSeasonPassControllerInitialized() {
        return Get().seasonPassControllerInitialized;
    }
    static Engine::Subscribable<>& OnFtueStarted() { return Get().ftueStarted; }

    static void RaiseGoalCompleted(const ChallengeGoalPtr& goal) { Get().goalCompleted(goal); }
    static void RaisePremiumStatusChange(bool hasPremium) { Get().premiumStatusChange(hasPremium); }
    // Both values have the same type, so swapped arguments would still compile: going from 40 to
    // 55 points is raised as (55, 40).
    static void RaisePointsChanged(int32_t newPoints, int32_t oldPoints) {
        Get().pointsChanged(newPoints, oldPoints);
    }
    static void RaiseSeasonStarted() { Get().seasonStarted(); }
    static void RaiseSeasonEnded(const SettingsPtr& settings,
                                 const std::vector<std::string>& unclaimedRewards) {
        Get().seasonEnded(settings, unclaimedRewards);
    }
    static void RaiseMilestoneDataUpdated() { Get().milestoneDataUpdated(); }
    static void RaiseGoalClaimed(const ChallengeGoalPtr& goal) { Get().goalClaimed(goal); }
    static void RaiseRewardClaimed(const MilestoneRewardPtr& reward) { Get().rewardClaimed(reward); }
    static void RaiseForceRewardClaimed() { Get().forceRewardClaimed(); }
    static void RaiseReadyToStartNewSeasonPass() { Get().readyToStartNewSeasonPass(); }
    static void RaiseOnAnyGoalsChanged() { Get().anyGoalsChanged(); }
    static void RaiseSeasonPassControllerInitialized() { Get().seasonPassControllerInitialized(); }
    static void RaiseOnFtueStarted() { Get().ftueStarted(); }

private:
    // A new event needs a member here, an accessor and a raising function, all three with the same
    // argument types.
    struct Table {
        Engine::Event<const ChallengeGoalPtr&> goalCompleted;
        Engine::Event<bool> premiumStatusChange;
        Engine::Event<int32_t, int32_t> pointsChanged;
        Engine::Event<> seasonStarted;
        Engine::Event<const SettingsPtr&, const std::vector<std::string>&> seasonEnded;
        Engine::Event<> milestoneDataUpdated;
        Engine::Event<const ChallengeGoalPtr&> goalClaimed;
        Engine::Event<const MilestoneRewardPtr&> rewardClaimed;
        Engine::Event<> forceRewardClaimed;
        Engine::Event<> readyToStartNewSeasonPass;
        Engine::Event<> anyGoalsChanged;
        Engine::Event<> seasonPassControllerInitialized;
        Engine::Event<> ftueStarted;
    };
    // Looks the table up on each call instead of keeping a pointer, so the class itself holds no
    // state.
    static Table& Get() { return Engine::Wired<Table>("seasonpass"); }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
