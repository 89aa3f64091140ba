#include "leaderboards/LeaderboardsSetUp.h"

#include "engine/Wiring.h"

void SetUpLeaderboards() {
    Engine::Wiring::Program().SetUpOnce("leaderboards", [] {});
}
