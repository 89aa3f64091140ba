#pragma once
// Installs what the season pass's screen and dialogs read of the game: the
// program's running pass, the screen manager's screens and dialogs, the HUD's
// currency bars (borrowed while the screen shows, their taps opening the store
// for the pass), the design data's texts and art and the crate items' icons.
// The screen's blueprint goes to the screen manager with the main screens.
//
// Threading: main thread.

#include <functional>

class DataManager;
class GameScreenManager;
class HudManager;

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
};

void Install(Parts parts);
void Clear();

}  // namespace SeasonPassUiStartUp
