#pragma once
// Fills the season pass's goal watchers' table of game events and queries
// (seasonpass/ports/ChallengeGameEvents.h) from the running game: the
// player's records and balances, the businesses' and upgradeable items'
// activity, the trades, the season's goals, the event's milestones and
// rewards, the store's crates, cards and time skips. Events that the game
// raises with its own objects are relayed with the item's content and data
// name; the relays live in the table until it is cleared.
//
// Left without a source, as its subsystem is not built: the rewarded videos
// (those goals never progress and say so once in the log). The global results
// leaderboard's source is the leaderboards' (boot/LeaderboardsStartUp).
//
// Call it once the player service, the trades' service and the goal service
// exist; what is missing then stays without a source.
//
// Threading: main thread.

#include <functional>

class DataManager;
class GoalService;
class SeasonService;
class TradeService;
class UserDataService;

namespace SeasonPassGameEvents {

struct Parts {
    UserDataService* player = nullptr;
    std::function<const DataManager*()> data{};
    std::function<TradeService*()> trades{};
    std::function<GoalService*()> goals{};
    std::function<SeasonService*()> seasons{};
};

void FillChallengeGameEvents(Parts parts);
// Empties the table (and drops its relays).
void ClearChallengeGameEvents();

}  // namespace SeasonPassGameEvents
