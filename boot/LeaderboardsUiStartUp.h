#pragma once
// Installs what the leaderboards' screens read of the game (the design data's
// leaderboard and friends configurations and texts, the player's content mode
// and event summary with its reward tiers, the running event's theme, the
// screen manager, the picture cache, the analytics, the social error dialogs,
// the crash-report breadcrumbs), the HUD leaderboard button's rules and the
// dialogs the event leaderboard's controller opens.
//
// Threading: main thread.

#include <functional>

class DataManager;
class GameScreenManager;
class IPictureCacheService;
class UserDataService;

namespace LeaderboardsUiStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    std::function<GameScreenManager*()> screens;
    UserDataService* player = nullptr;
    // The friends' pictures; none: rows show no picture.
    std::function<IPictureCacheService*()> pictures;
};

void Install(Parts parts);
void Clear();

}  // namespace LeaderboardsUiStartUp
