#pragma once
// Registers the leaderboards' screen types (views, panels, lists, rows and
// dialogs) for blueprints; part of the module's set-up.
//
// Threading: main thread, before the first blueprint is read.

namespace Leaderboards {

void RegisterLeaderboardUiTypes();

}  // namespace Leaderboards
