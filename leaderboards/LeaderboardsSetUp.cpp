#include "leaderboards/LeaderboardsSetUp.h"

#include "engine/Wiring.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/ui/LeaderboardUiSetUp.h"

void SetUpLeaderboards() {
    Engine::Wiring::Program().SetUpOnce("leaderboards", [] { Leaderboards::RegisterLeaderboardUiTypes(); });
}
