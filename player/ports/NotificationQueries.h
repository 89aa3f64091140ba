#pragma once
// What the return reminders (local notifications) read of the player's
// records: whether the permission was asked for, and whether a content's
// progress holds a business that collects automatically.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include "data/records/UserDataContent.h"

class NotificationQueries {
public:
    virtual ~NotificationQueries() = default;

    // The running service; null when none is installed.
    static NotificationQueries* instance();
    static void SetInstance(NotificationQueries* service);

    // The player's notification state records that the permission was asked for.
    virtual bool notificationPermissionRequested() const = 0;
    // The content's progress holds a business that collects automatically.
    virtual bool HasAutoCollectingBusiness(UserDataContent content) const = 0;
};
