#pragma once
// The device's local notifications, as the app shell schedules them: by id,
// after a number of seconds, and cancelled by id. The platform subsystem
// installs the implementation; with none installed the calls do nothing.
//
// Threading: main thread.

#include <cstdint>
#include <string>

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    static LocalNotifications* instance();
    // Installs the implementation (null removes it); the caller keeps ownership.
    static void SetInstance(LocalNotifications* notifications);

    virtual void Cancel(const std::string& id) = 0;
    virtual void Schedule(const std::string& id, int64_t afterSeconds) = 0;
};
