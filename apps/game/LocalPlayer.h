#pragma once
// The program's part of the player: the player's restart from the console.
//
// Threading: main thread.

#include "save/GenericStore.h"

class BaseGameController;

namespace Game {

// The player's restart ("r"): the game is saved locally first, so the reset
// loses nothing played since the last save.
void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller);

}  // namespace Game
