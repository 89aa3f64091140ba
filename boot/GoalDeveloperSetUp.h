#pragma once
// The developer's goal shortcuts in the running game (development builds
// only): the goal tools act through the game's own operations on the loaded
// player, the map's panels and the crate opening, topping up the cash a
// purchase or level costs first.
//
// Threading: main thread.

#if defined(MOORFIELD_DEV)

#include <memory>

class GameSeasonService;
class GoalDeveloperTools;
class GoalService;
class UserDataService;

namespace BootGoals {

std::unique_ptr<GoalDeveloperTools> MakeDeveloperTools(GoalService& goals, GameSeasonService& seasons,
                                                       UserDataService& player);

}  // namespace BootGoals

#endif
