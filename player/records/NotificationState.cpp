/*
 * Keeps scheduled notifications as small records in one saved list and finds them by name, by id
 * or by position. Each call reads the list anew, so there is no second copy to keep in step. Name
 * and id lookups walk the list from the front and stop at the first match, while the positional
 * getters share Nth and turn its null into a default.
 */
#include "player/records/NotificationState.h"

#include <limits>
#include <vector>

#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(NotificationState, Moorfield::GenericStore::GSObject, "NotificationState");
MOORFIELD_GSOBJECT_TYPE(NotificationState::StoredNotification, Moorfield::GenericStore::GSObject,
                        "NotificationState+StoredNotification");

NotificationState::StoredNotification::StoredNotification() = default;

Engine::DateTime NotificationState::StoredNotification::notificationFireTime() {
    return PlayerSavedValues::ReadDate(*this, "notificationFireTime", Engine::DateTime::MinValue(),
                                       "NotificationState");
}

NotificationState::NotificationState() = default;

// Appends without looking for an entry of the same name. A caller that replaces a notification
// removes the old entry first, or the lookups by name keep finding the older one.
void NotificationState::AddStoredNotification(const std::string& id, const std::string& name,
                                              Engine::DateTime fireTime) {
    auto entry = std::make_shared<StoredNotification>();
    entry->SetNotificationId(id);
    entry->SetNotificationName(name);
    entry->SetNotificationFireTime(fireTime);
    AddItemToListProperty(entry, STORED_NOTIFICATIONS_KEY);
}

void NotificationState::RemoveStoredNotification(const std::string& name) {
    for (const StoredNotificationPtr& entry :
         GetListProperty<StoredNotificationPtr>(STORED_NOTIFICATIONS_KEY)) {
        // List items can be null, so the pointer is tested before the name is read.
        if (entry && entry->notificationName() == name) {
            RemoveItemFromListProperty(entry, STORED_NOTIFICATIONS_KEY);
            // Leaves right after the removal: one entry goes per call, and the loop does not go on
            // over a list that has just changed.
            return;
        }
    }
}

std::string NotificationState::GetIdForStoredNotification(const std::string& name) {
    for (const StoredNotificationPtr& entry :
         GetListProperty<StoredNotificationPtr>(STORED_NOTIFICATIONS_KEY))
        if (entry && entry->notificationName() == name)
            return entry->notificationId();
    return std::string();
}

std::string NotificationState::GetNameForStoredNotification(const std::string& id) {
    for (const StoredNotificationPtr& entry :
         GetListProperty<StoredNotificationPtr>(STORED_NOTIFICATIONS_KEY))
        if (entry && entry->notificationId() == id)
            return entry->notificationName();
    return std::string();
}

// Null items are counted too, so the count matches the positions Nth accepts: with 3 items, 0 to
// 2.
int32_t NotificationState::GetNumStoredNotifications() {
    const size_t count = GetListProperty<StoredNotificationPtr>(STORED_NOTIFICATIONS_KEY).size();
    return count > size_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                               : int32_t(count);
}

// Null means either an index outside the list or a null item at that place; the getters below
// treat both alike.
NotificationState::StoredNotificationPtr NotificationState::Nth(int32_t index) {
    if (index < 0)
        return nullptr;
    const std::vector<StoredNotificationPtr> entries =
        GetListProperty<StoredNotificationPtr>(STORED_NOTIFICATIONS_KEY);
    return size_t(index) < entries.size() ? entries[size_t(index)] : nullptr;
}

std::string NotificationState::GetNthStoredNotificationName(int32_t index) {
    const StoredNotificationPtr entry = Nth(index);
    return entry ? entry->notificationName() : std::string();
}

std::string NotificationState::GetNthStoredNotificationId(int32_t index) {
    const StoredNotificationPtr entry = Nth(index);
    return entry ? entry->notificationId() : std::string();
}

// The minimum date also stands for an entry without a readable time, so it does not prove that the
// index was out of range.
Engine::DateTime NotificationState::GetNthStoredNotificationFireTime(int32_t index) {
    const StoredNotificationPtr entry = Nth(index);
    return entry ? entry->notificationFireTime() : Engine::DateTime::MinValue();
}
