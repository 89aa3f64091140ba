#pragma once
// The player-state service's own state, as the game data's load and the boot
// see it: whether it has started, its start once the services are up, and
// whether a player's record is loaded (UserData::current).
//
// The player-state service implements it and installs its instance (one
// object for every port of the service); installing it installs the design
// data's narrower view of it too (data/ports/LoadedPlayerView.h).
//
// Threading: main thread.

#include "data/ports/LoadedPlayerView.h"

class PlayerState : public LoadedPlayerView {
public:
    ~PlayerState() override = default;

    // The running service; null when none is installed.
    static PlayerState* instance();
    static void SetInstance(PlayerState* service);

    virtual bool isInitialized() const = 0;
    // Initialises both worlds' content and activates the current one; once,
    // after all services are initialised.
    virtual void PostServicesInitialization() = 0;
    // The loaded player's record: hasCurrentUser() (LoadedPlayerView).
};
