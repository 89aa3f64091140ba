#pragma once
// The player service, as earlier subsystems see it: activating the player data
// once the services are up, deactivating it when the application quits, and
// the save loop. The service itself comes with the player-state subsystem,
// which installs its instance.
//
// Threading: main thread.

#include <string>

class UserService {
public:
    virtual ~UserService() = default;

    // The running service; null when none is installed.
    static UserService* instance();
    static void SetInstance(UserService* service);

    // Activates the player data service and marks the user as no longer new.
    virtual void Activate() = 0;
    // The application quits after a completed start: the player data stops being live.
    virtual void Deactivate() {}
    // Queues the local and the remote save routines.
    virtual void BeginSaveLoop() = 0;
    // Queues an error for the next save tick, which logs each distinct text once.
    virtual void ReportErrorOnce(const std::string& stack, const std::string& message) = 0;
};
