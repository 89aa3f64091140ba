#pragma once
// The program's boards, made by the boot on the services' node, and the final
// results of the ended event as last fetched (what the results dialog, the
// reward tier dialog and the collector read). Absent services read as null.
//
// Threading: main thread.

#include "engine/Wiring.h"
#include "leaderboards/LeaderboardEntry.h"

namespace Leaderboards {

class GlobalLeaderboardService;
class GlobalResultsLeaderboardService;
class FacebookLeaderboardService;
class FacebookEventLeaderboardService;
class FacebookResultsLeaderboardService;
class UnifiedLeaderboardService;

struct LeaderboardServices {
    GlobalLeaderboardService* global = nullptr;
    GlobalResultsLeaderboardService* results = nullptr;
    FacebookLeaderboardService* friends = nullptr;
    FacebookEventLeaderboardService* friendsEvent = nullptr;
    FacebookResultsLeaderboardService* friendsResults = nullptr;
    UnifiedLeaderboardService* unified = nullptr;
    // The ended event's final results, projected to its end (empty before the first arrived).
    LeaderboardResults latestResults;

    static LeaderboardServices& Get() { return Engine::Wired<LeaderboardServices>("leaderboards"); }
};

}  // namespace Leaderboards
