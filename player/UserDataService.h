#pragma once
// The player-state service, as earlier subsystems see it. The service itself
// comes with the player-state subsystem, which installs its instance.
//
// Threading: main thread.

#include "player/UserDataContent.h"

class UserDataService {
public:
    virtual ~UserDataService() = default;

    // The running service; null when none is installed.
    static UserDataService* instance();
    static void SetInstance(UserDataService* service);

    // The content mode the player is in.
    virtual UserDataContent contentMode() const = 0;
};
