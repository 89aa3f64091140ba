#pragma once
// NotificationState: whether the game asked for the notification permission
// and which local notifications it scheduled ("notificationState" of a
// progress record; the permanent game's is the one in use). The notification
// service cancels and replaces notifications by name and finds a
// notification's name from the id the platform gave it.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"

class NotificationState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(NotificationState)
public:
    class StoredNotification : public Moorfield::GenericStore::GSObject {
        MOORFIELD_GSOBJECT(StoredNotification)
    public:
        StoredNotification();
        std::string notificationId() { return GetProperty<std::string>(std::string(), "notificationId"); }
        void SetNotificationId(const std::string& id) { SetProperty(id, "notificationId"); }
        std::string notificationName() { return GetProperty<std::string>(std::string(), "notificationName"); }
        void SetNotificationName(const std::string& name) { SetProperty(name, "notificationName"); }
        // Device local time; the minimum date when not set or not a date (logged).
        Engine::DateTime notificationFireTime();
        void SetNotificationFireTime(Engine::DateTime time) { SetProperty(time, "notificationFireTime"); }
    };
    using StoredNotificationPtr = std::shared_ptr<StoredNotification>;

    static constexpr const char* STORED_NOTIFICATIONS_KEY = "storedNotifications";

    NotificationState();

    bool permissionRequested() { return GetProperty<bool>(false, "permissionRequested"); }
    void SetPermissionRequested(bool value) { SetProperty(value, "permissionRequested"); }

    void AddStoredNotification(const std::string& id, const std::string& name, Engine::DateTime fireTime);
    // Removes the first entry of the name; none, no change.
    void RemoveStoredNotification(const std::string& name);
    // The first match, else the empty string.
    std::string GetIdForStoredNotification(const std::string& name);
    std::string GetNameForStoredNotification(const std::string& id);
    // Saturates at the int32 maximum.
    int32_t GetNumStoredNotifications();
    // For an index outside [0, count): the empty string, the minimum date.
    std::string GetNthStoredNotificationName(int32_t index);
    std::string GetNthStoredNotificationId(int32_t index);
    Engine::DateTime GetNthStoredNotificationFireTime(int32_t index);

private:
    StoredNotificationPtr Nth(int32_t index);
};
