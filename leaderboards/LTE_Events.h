#pragma once
// The event leaderboard's hub: buttons and dialogs ask through it for the
// leaderboard dialogs, and collected rewards are announced on it. Subscribers
// are called in the order they subscribed; one that subscribes or leaves
// during a raise takes effect from the next raise.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Event.h"
#include "engine/Wiring.h"
#include "leaderboards/LeaderboardEntry.h"

class LeaderboardRewardResponseData;
class RewardsTiersData;

namespace Features::Events {

class LTE_Events {
public:
    // (final results, the event's reward reply, the event's tiers asset or null)
    using Collected = Engine::Event<const Leaderboards::LeaderboardResults&,
                                    const LeaderboardRewardResponseData&, const RewardsTiersData*>;

    static Collected& OnLeaderboardRewardCollected() { return Hub().leaderboardRewardCollected; }
    static Engine::Event<>& OnMilestoneRewardCollected() { return Hub().milestoneRewardCollected; }
    static Engine::Event<>& OnLeaderboardHudButtonClicked() { return Hub().hudButtonClicked; }
    // The tier to scroll to (-1: none).
    static Engine::Event<int32_t>& OnLeaderboardRewardDialogRequested() {
        return Hub().rewardDialogRequested;
    }
    static Engine::Event<>& OnFacebookFriendsDialogRequested() { return Hub().friendsDialogRequested; }

    static void LeaderboardsCollected(const Leaderboards::LeaderboardResults& results,
                                      const LeaderboardRewardResponseData& reply,
                                      const RewardsTiersData* tiers) {
        Hub().leaderboardRewardCollected.Invoke(results, reply, tiers);
    }
    static void MilestonesRewardCollected() { Hub().milestoneRewardCollected.Invoke(); }
    static void HudButtonClicked() { Hub().hudButtonClicked.Invoke(); }
    static void ShowLeaderboardRewards(int32_t tierPlacement) {
        Hub().rewardDialogRequested.Invoke(tierPlacement);
    }
    static void FacebookFriendsDialog() { Hub().friendsDialogRequested.Invoke(); }

private:
    struct Events {
        Collected leaderboardRewardCollected;
        Engine::Event<> milestoneRewardCollected;
        Engine::Event<> hudButtonClicked;
        Engine::Event<int32_t> rewardDialogRequested;
        Engine::Event<> friendsDialogRequested;
    };
    static Events& Hub() { return Engine::Wired<Events, struct LteEventsHub>("leaderboards"); }
};

}  // namespace Features::Events
