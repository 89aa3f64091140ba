#pragma once
// The player-state service, as earlier subsystems see it: the content mode and
// its switch, the start after the services are up, and what the game data keeps
// in step with of the loaded player's record (UserData::current): the saved
// event progress and the next event's times. The service itself comes with the
// player-state subsystem, which installs its instance.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>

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
    // The content switch: nothing when the mode is unchanged; otherwise the
    // worlds are switched and onContentChanged is raised.
    virtual void SetContentMode(UserDataContent mode) = 0;
    // Raised after a switch with (new mode, previous mode).
    Engine::Event<UserDataContent, UserDataContent> onContentChanged;

    virtual bool isInitialized() const = 0;
    // Initialises both worlds' content and activates the current one; once,
    // after all services are initialised.
    virtual void PostServicesInitialization() = 0;

    // The loaded player's record: false while there is none.
    virtual bool hasCurrentUser() const = 0;
    // The season index of the current content's progress.
    virtual int32_t currentSeasonIndex() const = 0;
    // The event progress record's event id ("contentName"); none while the
    // player has no event progress record.
    virtual std::optional<std::string> eventProgressContentName() const = 0;
    // Resets the event progress record to its defaults (businesses kept) and
    // gives it the event id; nothing while there is no record.
    virtual void ResetEventProgress(const std::string& contentName) = 0;
    // The saved flag that keeps debug event times.
    virtual bool forceDebugEventTimes() const = 0;
    // Sets the next event's start and end to the minimum date.
    virtual void ClearNextEventTimes() = 0;
    // The player's notification state records that the permission was asked for.
    virtual bool notificationPermissionRequested() const { return false; }
    // The content's progress holds a business that collects automatically.
    virtual bool HasAutoCollectingBusiness(UserDataContent /*content*/) const { return false; }
};
