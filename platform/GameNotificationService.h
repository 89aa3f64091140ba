#pragma once
// GameNotificationService: the local notifications of the game over the
// device's notification kit (sdk/notifications). Schedules and cancels them
// by name, keeps each pending one in the player's saved NotificationState (so
// a name planned before the game closed is still replaced or cancelled after
// the next start), plans one notification per repeater when its timer starts
// or moves, reports the notification the player opened the game from, and
// asks for the notification permission. The boot keeps the live one and
// answers the NotificationService port the game's features call with it.
//
// What it reads of the game comes through Sources, filled by the boot
// (boot/NotificationsStartUp): the saved state, the notification
// configuration, the game's clock, the content mode, the report of an opening
// notification and the repeater events.
//
// A scheduled notification fires at least 2 s ahead ("0 s" means "as soon as
// the player could notice"), at most kMaxSecondsAhead ahead (a larger or
// non-finite request is clamped, logged).
//
// Threading: main thread; the kit's events arrive there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "platform/ports/NotificationService.h"
#include "sdk/notifications/DeviceNotifications.h"

class NotificationConfigurationData;
class NotificationState;

namespace Moorfield::Services::Notifications {

class GameNotificationService final : public ServiceBase, public ::NotificationService, public IResettable {
public:
    // Ten years: beyond that a reminder is no reminder.
    static constexpr int64_t kMaxSecondsAhead = 10LL * 365 * 24 * 60 * 60;
    static constexpr int64_t kMinSecondsAhead = 2;

    using RepeaterChanged =
        std::function<void(const std::string& repeaterAssetName, double remainingSeconds)>;

    struct Sources {
        // The permanent game's saved notification record; null while there is none.
        std::function<std::shared_ptr<NotificationState>()> state;
        std::function<const NotificationConfigurationData*()> configuration;
        // The game's clock (device local time).
        std::function<Engine::DateTime()> now;
        // The time-limited event's content is the active one.
        std::function<bool()> eventContentActive;
        // The player opened the game from the notification of that name (analytics).
        std::function<void(const std::string& name)> reportOpenedFrom;
        // Subscribes the handler to the repeaters' timer starts and moves (and
        // upgrades); the subscriptions end with the service.
        std::function<std::vector<Engine::Subscription>(RepeaterChanged)> subscribeRepeaters;
        // Runs once the service is initialised (the game clock has started
        // by then): the boot arms the clock's trigger that fires due ones.
        std::function<void()> clockStarted;
    };

    ~GameNotificationService() override;

    void SetSources(Sources sources) { _sources = std::move(sources); }
    // The kit; the caller keeps it alive while the service runs (null: none).
    void SetKit(Sdk::Notifications::DeviceNotifications* kit);

    void Initialize() override;
    void Reset() override;

    // NotificationService
    void RequestNotificationPermission(std::function<void()> ifDeclinedBefore) override;
    bool IsRegisteredForRemoteNotifications() const override { return false; }
    using ::NotificationService::ScheduleNotification;
    void ScheduleNotification(const std::string& name, int64_t secondsAhead, float delaySeconds) override;
    void CancelNotification(const std::string& name) override;
    void OpenApplicationSettings() override;

    // The repeater's collect-ready notification, unless the event's content is active.
    void ScheduleRepeaterCollectNotification(const std::string& repeaterAssetName, double remainingSeconds);

    // The notification the player opened the game from; one fired while the game runs.
    Engine::Event<const Sdk::Notifications::LocalNotification&> onLaunchedWithNotification;
    Engine::Event<const Sdk::Notifications::LocalNotification&> onReceivedNotification;

    // One line per pending notification: name, fire time, id (the console).
    std::vector<std::string> DescribePending() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ScheduleNow(const std::string& name, int64_t secondsAhead);
    void RemoveNotificationByName(const std::string& name);
    void RemoveNotificationById(const std::string& id);
    void OnReceived(const Sdk::Notifications::ReceivedNotification& received);
    void HandleLaunch(const Sdk::Notifications::LocalNotification& notification);
    Engine::Routine DelayedSchedule(std::string name, int64_t secondsAhead, float delaySeconds);
    std::shared_ptr<NotificationState> State() const;
    Engine::DateTime Now() const;

    Sources _sources;
    Sdk::Notifications::DeviceNotifications* _kit = nullptr;
    Engine::Subscription _kitSubscription;
    std::vector<Engine::Subscription> _repeaterSubscriptions;
    std::optional<Sdk::Notifications::LocalNotification> _cachedLaunchNotification;
};

}  // namespace Moorfield::Services::Notifications
