#pragma once
// Gives the event controller its dialogs: each opens through the screen
// manager (the start dialog by its lookup key, the others from the event UI
// settings' blueprints, the loading dialog from the common event data's),
// with the overlay, not full screen, and is filled in its ready callback. A
// dialog whose blueprint is missing opens nothing and logs why; a complete
// dialog that cannot be filled is closed and the help dialog opens instead.
//
// Threading: main thread.

#include <functional>

class DataManager;
class GameScreenManager;

// Installs the dialogs into EventController::hooks() over the program's screens and game data. Idempotent.
void InstallEventControllerScreens(std::function<GameScreenManager*()> screens,
                                   std::function<const DataManager*()> data);
