#pragma once
// Push-notification permission and the named local notifications, as the
// notification-permission dialog and the goal service use them. The platform subsystem installs
// the implementation; with none installed the device counts as not
// registered and nothing is scheduled.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

class NotificationService {
public:
    virtual ~NotificationService() = default;

    static NotificationService* instance();
    // Installs the service (null removes it); the caller keeps ownership.
    static void SetInstance(NotificationService* service);

    // Marks the permission as requested and asks the system for it (or
    // registers for push when already authorised); ifDeclinedBefore runs for
    // a player who declined before.
    virtual void RequestNotificationPermission(std::function<void()> ifDeclinedBefore) = 0;
    // Whether the device is registered for remote notifications (false on Android).
    virtual bool IsRegisteredForRemoteNotifications() const = 0;
    // After delaySeconds, schedules the named local notification secondsAhead from then.
    virtual void ScheduleNotification(const std::string& name, int64_t secondsAhead, float delaySeconds) = 0;
    // Schedules the named local notification secondsAhead from now.
    void ScheduleNotification(const std::string& name, int64_t secondsAhead) {
        ScheduleNotification(name, secondsAhead, 0.0f);
    }
    // Removes the pending local notification of that name (nothing for an
    // empty name); a failure is logged, not thrown.
    virtual void CancelNotification(const std::string& name) = 0;
    // Opens this app's page in the system settings (on Android the
    // application-details page of the game's package, as a new task).
    virtual void OpenApplicationSettings() = 0;
};
