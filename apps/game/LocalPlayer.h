#pragma once
// The program's part of the player: the player's restart from the console,
// and the player's tap on the first business of the map (until the map comes).
//
// Threading: main thread.

#include <string>

#include "save/GenericStore.h"

class BaseGameController;

namespace Game {

// The player's restart ("r"): the game is saved locally first, so the reset
// loses nothing played since the last save.
void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller);

// One tap on the first business of the design data, as its map panel takes
// it: a business for sale is bought when the cash covers it; waiting cash is
// collected and booked; an idle built business starts producing. Gives what
// the tap did ("bought", "collected", "started"), empty when nothing.
std::string TapFirstBusiness();

}  // namespace Game
