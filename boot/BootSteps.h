#pragma once
// The boot's steps in their order: the game controller's (the save store, the
// terms, the save load, the game's start) and the preloader's (connectivity,
// configuration, server time, the asset chain, the design data, "Main" and the
// fade-out), each with the steps it needs. The "Loading" scene puts both in
// one sequence; a controller or a preloader alone (as some tests make them)
// gets its own steps only, which then wait on the boot state for what the
// other one would have produced.
//
// Threading: main thread only.

#include <string>

#include "boot/BootSequence.h"

class GameController;
class Preloader;

// Adds the steps of the controller and of the preloader given (either may be null).
void AddBootSteps(BootSequence& boot, GameController* controller, Preloader* preloader);

// True when every boot bundle whose name contains `generator` is loaded (also
// when no name contains it).
bool BootBundlesOfGeneratorLoaded(const BootState& state, const std::string& generator);
