#pragma once
// The goal service of the program: made with the player's state, the season
// service, the wallet, the crate opening and the saves it works with, and
// installed as the goals the map's panel reads. The goals read the player
// through a view of the current content's businesses, characters and
// balances and the UI texts of the game data.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"

class AbstractCharacterData;
class ContentMode;
class GameRewardGrants;
class GameUserService;
class GoalTargetData;
class GoalService;
class NotificationService;
class PlayerCards;
class SeasonService;
class Wallet;

namespace BootGoals {

// A goal's character reward: a new character for the player ("Goal
// Reward", the goal's name), or, asCards, the cards the core configuration
// gives for one already unlocked.
void GiveGoalCharacter(GameRewardGrants& grants, const std::shared_ptr<AbstractCharacterData>& character,
                       bool asCards, const std::string& goal);
// A goal's cards reward: its card item's cards, given at once.
void GiveGoalCards(GameRewardGrants& grants, const GoalTargetData& goal, double amount);

// `notifications`: the device's local notifications, which the cash-goal
// notification goes to; none: it is not planned.
// Its rewards are granted through GameRewardGrants over `wallet` and `cards`.
std::unique_ptr<GoalService> MakeGoalService(SeasonService& seasons, Wallet& wallet, PlayerCards& cards,
                                             GameUserService& saves, const ContentMode& content,
                                             NotificationService* notifications);
// The same, saving the player's progress with `save`.
std::unique_ptr<GoalService> MakeGoalService(SeasonService& seasons, Wallet& wallet, PlayerCards& cards,
                                             std::function<void()> save, const ContentMode& content,
                                             NotificationService* notifications);

// The ticks of the service the panel's rules were installed with, ten a
// second of real time while the screens run (they start it): a requirement
// check the throttle held back, and the cash-goal notification re-planned
// every few seconds.
Engine::Routine TickGoals();

// The map's goal panel claims through the goal-claimed dialog, whose close
// completes the goal (a crate reward then shows its crate dialog). Remove
// before the service goes.
void InstallPanelRules(GoalService& goals);
void RemovePanelRules();

// What the goal-claimed dialog reads of the running game (the game data's
// texts and pictures, the player's characters). Installed with the screens.
void InstallDialogGame();

}  // namespace BootGoals
