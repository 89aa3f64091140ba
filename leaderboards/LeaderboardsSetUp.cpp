#include "leaderboards/LeaderboardsSetUp.h"

#include "engine/Wiring.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "leaderboards/ui/LeaderboardUiSetUp.h"

void SetUpLeaderboards() {
    Engine::Wiring::Program().SetUpOnce("leaderboards", [] {
        // The event content's reward tiers (EventMilestoneSettings::_leaderboardRewards).
        RegisterRewardsTiersTypes();
        // The screens: views, rows, lists and dialogs.
        Leaderboards::RegisterLeaderboardUiTypes();
    });
}
