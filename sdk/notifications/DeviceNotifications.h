#pragma once
// The device's notification kit as the game uses it: local notifications
// scheduled and cancelled by the id the kit gives them, the received event
// (with whether the notification is the one the player opened the game from),
// the permission status and request, and the registration for push messages.
// DesktopNotifications is the implementation of this desktop.
//
// Threading: main thread; the received event is raised on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Event.h"

namespace Sdk::Notifications {

enum class PermissionStatus { NotDetermined = 0, Denied = 1, Authorized = 2 };

struct KitError {
    int32_t code = 0;
    std::string description;
};

// One local notification. The kit fills `id` when it schedules it.
struct LocalNotification {
    std::string id;
    // The game's name for it (the builder's identifier).
    std::string name;
    std::string title;
    std::string body;
    std::string subtitle;
    // A sound file; empty for the default sound.
    std::string sound;
    // When it fires, on the game's clock.
    Engine::DateTime fireTime;
};

struct ReceivedNotification {
    LocalNotification notification;
    // The notification is the one the player opened the game from.
    bool launchedApp = false;
};

class DeviceNotifications {
public:
    using PermissionDone = std::function<void(PermissionStatus status, std::optional<KitError> error)>;
    using RegisterDone = std::function<void(std::optional<KitError> error)>;

    virtual ~DeviceNotifications() = default;

    // Schedules the notification; returns the id the kit gave it, or empty
    // when the kit refused it (logged).
    virtual std::string Schedule(LocalNotification notification) = 0;
    // Nothing for an id the kit does not hold.
    virtual void Cancel(const std::string& id) = 0;
    // The pending notifications, in order of their fire times.
    virtual std::vector<LocalNotification> Pending() const = 0;

    virtual PermissionStatus permissionStatus() const = 0;
    // Asks the player (alert, badge, sound); `done` runs with the answer.
    virtual void RequestPermission(PermissionDone done) = 0;
    virtual void RegisterForPushNotifications(RegisterDone done) = 0;

    // A notification fired while the game runs, or the one the game was opened from.
    Engine::Event<const ReceivedNotification&> onNotificationReceived;
};

}  // namespace Sdk::Notifications
