#pragma once
// The crates the player opens, as the badges and the map follow them: raised
// once for each crate opened, with its type.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include "data/records/CrateType.h"
#include "engine/Event.h"

class PlayerCrates {
public:
    virtual ~PlayerCrates() = default;

    // The running service; null when none is installed.
    static PlayerCrates* instance();
    static void SetInstance(PlayerCrates* service);

    virtual Engine::Subscribable<CrateType>& onCrateOpened() = 0;
};
