#pragma once
// The player-state service, as earlier subsystems see it. The service itself
// comes with the player-state subsystem, which installs its instance.
//
// Threading: main thread.

#include "engine/Event.h"
#include "player/UserDataContent.h"

class UserDataService {
public:
    virtual ~UserDataService() = default;

    // The running service; null when none is installed.
    static UserDataService* instance();
    static void SetInstance(UserDataService* service);

    // The content mode the player is in.
    virtual UserDataContent contentMode() const = 0;
    // The player's notification state records that the permission was asked for.
    virtual bool notificationPermissionRequested() const { return false; }
    // The content's progress holds a business that collects automatically.
    virtual bool HasAutoCollectingBusiness(UserDataContent /*content*/) const { return false; }

    // Raised with the new and the previous content mode after a switch.
    Engine::Event<UserDataContent, UserDataContent> onContentChanged;
};
