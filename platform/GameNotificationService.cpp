/*
 * Plans, replaces and cancels local notifications by name through the device's kit, and files the
 * id the kit returns in the saved NotificationState. Schedule requests and repeater events meet in
 * ScheduleNow, which drops a name's old plan before it makes the new one. What the kit reports
 * comes in through OnReceived; once the handlers have run, the notification is cancelled and its
 * record dropped. The clockStarted and subscribeRepeaters sources are read only in Initialize, so
 * SetSources has to come before it.
 */
#include "platform/GameNotificationService.h"

#include <cmath>
#include <sstream>
#include <utility>

#include "app/ports/IResettable.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "player/records/NotificationState.h"

namespace Moorfield::Services::Notifications {

namespace {

using Sdk::Notifications::LocalNotification;
using Sdk::Notifications::PermissionStatus;
using Sdk::Notifications::ReceivedNotification;

// Joins code and description with a colon, so code 7 with "denied" reads "7:denied"; no error
// gives an empty text.
std::string ErrorText(const std::optional<Sdk::Notifications::KitError>& error) {
    return error ? std::to_string(error->code) + ":" + error->description : std::string();
}

}  // namespace

GameNotificationService::~GameNotificationService() = default;

void GameNotificationService::Awake() {
    IResettableExtensions::RegisterForReset(this);
}

// The kit's and the repeaters' handlers capture this, so their subscriptions must go before the
// object does.
void GameNotificationService::OnDestroy() {
    _kitSubscription = {};
    _repeaterSubscriptions.clear();
}

void GameNotificationService::SetKit(Sdk::Notifications::DeviceNotifications* kit) {
    _kit = kit;
    // The previous kit's subscription is dropped even when the new kit is null; otherwise its
    // events would still reach this service.
    _kitSubscription = {};
    if (_kit != nullptr)
        _kitSubscription = _kit->onNotificationReceived.Subscribe(
            [this](const ReceivedNotification& received) { OnReceived(received); });
}

void GameNotificationService::Initialize() {
    if (isInitialized())
        return;
    InitLogBreadCrumb("NotificationService");
    ServiceBase::Initialize();
    // The cache is emptied before the launch is handled, so a launch is handled once. This comes
    // after ServiceBase::Initialize, since OnReceived caches launches for as long as
    // isInitialized() is false.
    if (std::optional<LocalNotification> cached = std::exchange(_cachedLaunchNotification, std::nullopt))
        HandleLaunch(*cached);
    if (_sources.clockStarted)
        _sources.clockStarted();
    if (_sources.subscribeRepeaters)
        _repeaterSubscriptions = _sources.subscribeRepeaters(
            [this](const std::string& repeaterAssetName, double remainingSeconds) {
                ScheduleRepeaterCollectNotification(repeaterAssetName, remainingSeconds);
            });
}

// Ends the repeater events only: the kit's subscription, the pending notifications and their saved
// records stay.
void GameNotificationService::Reset() {
    _repeaterSubscriptions.clear();
}

// Asked anew at each use rather than kept, so the caller gets the record that is current then.
// Null means there is none, and callers must test for it.
std::shared_ptr<NotificationState> GameNotificationService::State() const {
    return _sources.state ? _sources.state() : nullptr;
}

Engine::DateTime GameNotificationService::Now() const {
    return _sources.now ? _sources.now() : Engine::DateTime::Now();
}

void GameNotificationService::ScheduleNotification(const std::string& name, int64_t secondsAhead,
                                                   float delaySeconds) {
    // An infinite, zero, negative or NaN delay plans at once. The delay comes on top of
    // secondsAhead, because the clock is read after the wait: a delay of 5 with 60 seconds ahead
    // fires about 65 seconds from the call.
    if (delaySeconds > 0 && std::isfinite(delaySeconds)) {
        StartRoutine(DelayedSchedule(name, secondsAhead, delaySeconds));
        return;
    }
    ScheduleNow(name, secondsAhead);
}

// The name is taken by value because the routine outlives the call: a reference could dangle by
// the time the wait ends.
Engine::Routine GameNotificationService::DelayedSchedule(std::string name, int64_t secondsAhead,
                                                         float delaySeconds) {
    co_yield Engine::WaitForSeconds{delaySeconds};
    ScheduleNow(name, secondsAhead);
}

void GameNotificationService::ScheduleNow(const std::string& name, int64_t secondsAhead) {
    // Removing first keeps one plan per name. It also means that when one of the returns below is
    // taken, the name's recorded old plan is already gone.
    RemoveNotificationByName(name);
    const NotificationConfigurationData* configuration =
        _sources.configuration ? _sources.configuration() : nullptr;
    if (configuration == nullptr) {
        Engine::Log(Engine::LogType::Error,
                    "[Notifications] no notification configuration: " + name + " not planned");
        return;
    }
    const std::shared_ptr<NotificationBuilder> builder = configuration->GetNotification(name);
    if (builder == nullptr || _kit == nullptr)
        return;
    int64_t interval = secondsAhead > 0 ? secondsAhead : kMinSecondsAhead;
    if (interval > kMaxSecondsAhead) {
        Engine::Log(Engine::LogType::Error, "[Notifications] " + name + " asked " +
                                                std::to_string(secondsAhead) + " s ahead: planned " +
                                                std::to_string(kMaxSecondsAhead) + " s ahead");
        interval = kMaxSecondsAhead;
    }
    Engine::DateTime fireTime;
    try {
        // A failure of the clock or of the addition ends here in a log line, so callers of
        // ScheduleNow see no exception from the date arithmetic.
        fireTime = Now().AddSeconds(static_cast<double>(interval));
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Error, "[Notifications] " + name + " not planned: " + e.what());
        return;
    }
    LocalNotification notification;
    notification.name = builder->identifier;
    notification.title = builder->title;
    notification.body = builder->body;
    notification.subtitle = builder->subtitle;
    notification.sound = builder->sound;
    notification.fireTime = fireTime;
    const std::string id = _kit->Schedule(std::move(notification));
    // An empty id means nothing was planned, so no record is written that would point to a
    // notification the kit does not have.
    if (id.empty())
        return;
    if (const std::shared_ptr<NotificationState> state = State())
        state->AddStoredNotification(id, name, fireTime);
}

// The saved record is the only way from a name to the kit's id, so without a state or a stored id
// nothing is cancelled. The record is dropped even when there is no kit.
void GameNotificationService::RemoveNotificationByName(const std::string& name) {
    const std::shared_ptr<NotificationState> state = State();
    if (state == nullptr)
        return;
    const std::string id = state->GetIdForStoredNotification(name);
    if (id.empty())
        return;
    if (_kit != nullptr)
        _kit->Cancel(id);
    state->RemoveStoredNotification(name);
}

// The reverse of RemoveNotificationByName: the id is known, so the kit can cancel it without a
// state, and the name is looked up only to drop the record.
void GameNotificationService::RemoveNotificationById(const std::string& id) {
    if (_kit != nullptr)
        _kit->Cancel(id);
    const std::shared_ptr<NotificationState> state = State();
    if (state == nullptr)
        return;
    const std::string name = state->GetNameForStoredNotification(id);
    if (!name.empty())
        state->RemoveStoredNotification(name);
}

void GameNotificationService::CancelNotification(const std::string& name) {
    if (name.empty())
        return;
    // Failures are logged and do not reach the caller, unlike those of the same removal inside
    // ScheduleNow.
    try {
        RemoveNotificationByName(name);
    } catch (const std::exception& e) {
        Engine::Log(
            Engine::LogType::Error,
            std::string("LocalNotifService.CancelNotification: exception occured [") + e.what() + "].");
    }
}

void GameNotificationService::OpenApplicationSettings() {
    Engine::Log(Engine::LogType::Log, "[Notifications] the desktop has no settings page of the game's own");
}

void GameNotificationService::ScheduleRepeaterCollectNotification(const std::string& repeaterAssetName,
                                                                  double remainingSeconds) {
    // Returning here leaves a plan made earlier for this repeater in place. An unset source counts
    // as inactive.
    if (_sources.eventContentActive && _sources.eventContentActive())
        return;
    const NotificationConfigurationData* configuration =
        _sources.configuration ? _sources.configuration() : nullptr;
    if (configuration == nullptr)
        return;
    std::string name;
    try {
        name = Engine::Format(configuration->collectorReadyKeyFormat(), repeaterAssetName);
    } catch (const std::exception& e) {
        Engine::Log(
            Engine::LogType::Error,
            "[Notifications] the repeater notification's name format is unusable: " + std::string(e.what()));
        return;
    }
    // Halves to the even second; what is no number or out of range counts as due now.
    const double rounded = std::isfinite(remainingSeconds) ? std::nearbyint(remainingSeconds) : 0.0;
    // The limit is tested before the cast, since converting a double outside the int64_t range is
    // undefined. For example 2.5 becomes 2, 3.5 becomes 4, and 0.4 or -5 becomes 0, which
    // ScheduleNow turns into 2 seconds. A finite value above the limit is cut here, so ScheduleNow
    // does not log it.
    const int64_t seconds = rounded >= double(kMaxSecondsAhead) ? kMaxSecondsAhead
                            : rounded > 0                       ? static_cast<int64_t>(rounded)
                                                                : 0;
    ScheduleNow(name, seconds);
}

void GameNotificationService::OnReceived(const ReceivedNotification& received) {
    if (received.launchedApp) {
        if (!isInitialized()) {
            // Held until Initialize hands it to HandleLaunch; a later launch notification would
            // replace it.
            _cachedLaunchNotification = received.notification;
            return;
        }
        HandleLaunch(received.notification);
        return;
    }
    // A handler may destroy this service: keep what is needed across the call.
    const std::string id = received.notification.id;
    Engine::Ref<GameNotificationService> self(this);
    onReceivedNotification(received.notification);
    if (GameNotificationService* alive = self.Get())
        alive->RemoveNotificationById(id);
}

void GameNotificationService::HandleLaunch(const LocalNotification& notification) {
    const std::shared_ptr<NotificationState> state = State();
    // The name must be read before the removal at the end deletes the record. It stays empty when
    // there is no state.
    const std::string name = state ? state->GetNameForStoredNotification(notification.id) : std::string();
    const std::string id = notification.id;
    // The report function and the id are copied because a handler may destroy this service and its
    // sources with it; the report is still made then.
    const auto report = _sources.reportOpenedFrom;
    Engine::Ref<GameNotificationService> self(this);
    onLaunchedWithNotification(notification);
    if (report)
        report(name);
    if (GameNotificationService* alive = self.Get())
        alive->RemoveNotificationById(id);
}

void GameNotificationService::RequestNotificationPermission(std::function<void()> ifDeclinedBefore) {
    // Noted before the kit is tested, so the request counts as made even without a kit.
    if (const std::shared_ptr<NotificationState> state = State())
        state->SetPermissionRequested(true);
    if (_kit == nullptr)
        return;
    // Captures the kit's pointer and not this, so the later answer does not depend on the service
    // being alive, but the kit must be.
    auto registerForPush = [kit = _kit] {
        kit->RegisterForPushNotifications([](std::optional<Sdk::Notifications::KitError> error) {
            if (error)
                Engine::Log(Engine::LogType::Error,
                            "#FCM# Error RegisterForPushNotifications => " + ErrorText(error));
        });
    };
    if (_kit->permissionStatus() == PermissionStatus::Authorized) {
        registerForPush();
        return;
    }
    _kit->RequestPermission([registerForPush, ifDeclinedBefore = std::move(ifDeclinedBefore)](
                                PermissionStatus status, std::optional<Sdk::Notifications::KitError> error) {
        // An error ends the request: neither the push registration nor ifDeclinedBefore runs.
        // Without an error, any status other than Authorized runs ifDeclinedBefore.
        if (error) {
            Engine::Log(Engine::LogType::Error, "#FCM# Error setting permissions => " + ErrorText(error));
            return;
        }
        if (status == PermissionStatus::Authorized)
            registerForPush();
        else if (ifDeclinedBefore)
            ifDeclinedBefore();
    });
}

std::vector<std::string> GameNotificationService::DescribePending() const {
    std::vector<std::string> lines;
    if (_kit == nullptr)
        return lines;
    for (const LocalNotification& n : _kit->Pending()) {
        std::ostringstream line;
        // Measured with the same clock that set fireTime. Rounding up shows 1.2 seconds as 2, and
        // a notification 1.5 seconds overdue as -1.
        const double seconds = (n.fireTime - Now()).TotalSeconds();
        line << n.name << " in " << static_cast<int64_t>(std::ceil(seconds)) << " s (id " << n.id << ")";
        lines.push_back(line.str());
    }
    return lines;
}

}  // namespace Moorfield::Services::Notifications
