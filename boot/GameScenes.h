#pragma once
// The game's scenes: "SplashScreen" (the splash, which hands over to
// "Loading"), "Loading" (game controller, preloader with its dialogs
// and loading bar, service manager with the services), "Main", "Reset" and
// "Quit". The preloader shows its screen from the boot's blueprints
// (boot/PreloaderScreen.h) unless the host gives its own dialogs (tests'
// doubles); a host may add loading bars of its own (the terminal's).
//
// Threading: main thread only.

#include <functional>

#include "engine/Node.h"

class BasicDialog;
class LoadingBar;
class GameController;
class Preloader;

struct GameSceneParts {
    // Adds the stock message dialog to a node; none: the boot's screen and its
    // dialogs come from the blueprints.
    std::function<BasicDialog*(Engine::Node*)> addDialog;
    // Adds a loading bar of the host's to a node, beside the screen's.
    std::function<LoadingBar*(Engine::Node*)> addLoadingBar;
    // Adds the program's own service components to the service manager's node
    // before the manager gathers them (every "Loading").
    std::function<void(Engine::Node*)> addServices;
    // Called once each new controller and preloader exist (every "Loading").
    std::function<void(GameController&, Preloader&)> onLoading;
    // Builds the content of "Main" (besides nothing of its own).
    std::function<void()> buildMain;
};

// Registers the five scenes.
void RegisterGameScenes(GameSceneParts parts);
// Forgets them again: the parts' callbacks may hold on to their owner, which
// must not be called once it is gone.
void UnregisterGameScenes();
