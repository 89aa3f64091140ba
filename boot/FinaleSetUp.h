#pragma once
// The season finale of the program: the sequence made with the season
// service, the goals, the player's progress and saves, the fight and crate
// dialogs of the screens and the game clock, and the map's goal panel rules
// that open the end-season dialog from its boss-fight button.
//
// Threading: main thread.

#include <functional>
#include <memory>

class FinaleSequence;
class GameUserService;
class GoalProgress;
class SeasonService;
class TimerService;
class UserProgressData;

namespace BootFinale {

// `progress`: the current progress record (null: the loaded player's).
std::unique_ptr<FinaleSequence> MakeFinale(
    SeasonService& seasons, GoalProgress& goals, GameUserService& saves, std::function<TimerService*()> clock,
    std::function<std::shared_ptr<UserProgressData>()> progress = nullptr);

// The goal panel's boss-fight button opens "EndSeasonDialog", whose yes ends
// the season through the finale; the panel's season title. Remove before the
// finale goes.
void InstallPanelRules(FinaleSequence& finale);
void RemovePanelRules();

}  // namespace BootFinale
