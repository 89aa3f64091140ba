#pragma once
// ServicesStart: the second half of the boot. Once the player is loaded (the
// player-state service has a current user) and every design data asset is in,
// it lets the design data take the player's event progress, then starts the
// services: the service manager's walk (one service per frame), the
// player-state service's post-initialisation, the switch to the permanent
// world, the player service's activation and save loop; it gives the game
// clock the design data's maximum pause and ends with the design data marked
// initialised (DataManager::onInitialized).
//
// It also says what the data load waits for of the boot, read from the boot's
// state: the A/B content settled, the boot bundles by generator and the bundle
// list, and the economy behaviour to enable once the A/B content and the
// "data" bundles are in. Without a boot state there is nothing to wait for.
//
// Threading: main thread.

#include <memory>

#include "boot/BootState.h"
#include "data/DataManager.h"
#include "engine/Routine.h"

class ServicesStart {
public:
    // What the boot's data load waits for, read from `state` when asked.
    static DataLoadConditions BootConditions(std::shared_ptr<const BootState> state);
    // The services start; the routine keeps the repository alive while it runs.
    static Engine::Routine Run(std::shared_ptr<DataManager> data);

private:
    static Engine::Routine StartServices(std::shared_ptr<DataManager> data);
};
