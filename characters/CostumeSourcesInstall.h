#pragma once
// Installs what costume data asks of the running game (CostumeSources): the
// event skin and the UI texts from the game data, the player's unlocks,
// season and worn costumes from the player-state ports. Each answer reads the
// services as they are when asked, so installing once at start-up is enough;
// without a service it answers "none".
//
// Threading: main thread.

// Installs the sources (replacing those installed before).
void InstallCostumeSources();
// Clears them.
void UninstallCostumeSources();
