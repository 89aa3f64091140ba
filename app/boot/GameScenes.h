#pragma once
// The game's scenes: "SplashScreen" (the splash, which hands over to
// "Loading"), "Loading" (game controller, preloader with its dialogs
// and loading bar, service manager with the services), "Main", "Reset" and
// "Quit". What a scene shows is the host's: the program fills the dialogs and
// the loading bar with its terminal widgets, tests with their doubles.
//
// Threading: main thread only.

#include <functional>

#include "engine/Node.h"

class BasicDialog;
class LoadingBar;
class GameController;
class Preloader;

struct GameSceneParts {
    // Adds the stock message dialog to a node.
    std::function<BasicDialog*(Engine::Node*)> addDialog;
    // Adds a loading bar to a node; none: the preloader shows no bar.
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
