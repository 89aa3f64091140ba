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
class GoalService;
class SeasonService;
class TimerService;

namespace BootFinale {

std::unique_ptr<FinaleSequence> MakeFinale(SeasonService& seasons, GoalService& goals, GameUserService& saves,
                                           std::function<TimerService*()> clock);

// The goal panel's boss-fight button opens "EndSeasonDialog", whose yes ends
// the season through the finale; the panel's season title. Remove before the
// finale goes.
void InstallPanelRules(FinaleSequence& finale);
void RemovePanelRules();

}  // namespace BootFinale
