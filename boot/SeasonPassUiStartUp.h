#pragma once
// Installs what the season pass's screen and dialogs read of the game: the
// program's running pass, the screen manager's screens and dialogs, the HUD's
// currency bars (borrowed while the screen shows, their taps opening the store
// for the pass), the design data's texts and art and the crate items' icons.
// The screen's blueprint goes to the screen manager with the main screens.
//
// Threading: main thread.

#include <functional>

#include "seasonpass/SeasonPassController.h"

class DataManager;
class GameScreenManager;
class GoalProgress;
class HudManager;
class SequenceService;
class UnixTimerService;
class UserDataService;

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {
class SeasonPassService;
}

namespace SeasonPassUiStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    std::function<GameScreenManager*()> screens;
    std::function<HudManager*()> hud;
    std::function<Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassService*()> service;
    // Saves the player's records (local and remote).
    std::function<void()> save;
    // The queue of UI sequences the introduction and the purchase reminders wait in.
    std::function<SequenceService*()> sequences;
    // The game may start an introduction: booted, no preloader, no season end or
    // boss fight pending, no other tutorial about to play.
    std::function<bool()> readyForIntroductions;
    // The goals' service: a goal's story scene waits to play, so the map button holds back.
    std::function<GoalProgress*()> goals;
    // The loaded player: its businesses' production times are kept across a pause.
    std::function<UserDataService*()> player;
    // The server clock: whether it runs and the time away it measures on resume.
    std::function<UnixTimerService*()> serverClock;
    // Whether the game reaches the network now (the purchase dialog's price waits for it).
    std::function<bool()> connected;
};

void Install(Parts parts);
void Clear();

// The pass's introduction for the controller: queued as a UI sequence once
// the game is ready, played as the design data's story sequence of the
// settings' name once the map and its button are there.
void FillIntroduction(
    Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassController::Hooks& hooks);

}  // namespace SeasonPassUiStartUp
