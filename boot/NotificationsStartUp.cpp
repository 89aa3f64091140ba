/*
 * Connects the notification and push services to the game's clock, player, save, ads and server
 * through one process-wide record, the Installed that Held() returns. Install must run first: it
 * fills the record and points the two notification ports at its forwarder, and AddServices does
 * nothing without it. AddServices builds the kit and the messaging object the first time, then
 * adds new components on each call and stores references to the notification and push services in
 * the record. Most callbacks look the record up again when they run instead of keeping pointers,
 * so they turn into no-ops or empty answers once a service, the store or the player's data is
 * gone. Server replies and console commands reach the same objects through that record.
 */
#include "boot/NotificationsStartUp.h"

#include <memory>
#include <sstream>
#include <utility>

#include "ads/ports/AdVideos.h"
#include "analytics/ports/Telvar.h"
#include "analytics/remoteconfig/RemoteSettingLookups.h"
#include "analytics/remoteconfig/RemoteSettings.h"
#include "analytics/sdk/PlatformSdk.h"
#include "analytics/telvar/TelvarEvents.h"
#include "app/TimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "backend/BackendClient.h"
#include "boot/AdsStartUp.h"
#include "core/PlatformUtility.h"
#include "data/DataManager.h"
#include "data/records/DataLists.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "platform/CrashlyticsService.h"
#include "platform/FirebasePushService.h"
#include "platform/FirebaseService.h"
#include "platform/GameNotificationService.h"
#include "platform/NotificationManager.h"
#include "platform/PushNotificationService.h"
#include "platform/ports/LocalNotifications.h"
#include "platform/ports/NotificationService.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "sdk/messaging/MessagingClient.h"
#include "sdk/notifications/DesktopNotifications.h"

namespace {

using Moorfield::Services::Notifications::GameNotificationService;
using Moorfield::Services::Notifications::NotificationManager;
using Moorfield::Services::Notifications::NotificationTrigger;

// Declared ahead because Forwarder's bodies call it, while its definition needs Installed, which
// holds a Forwarder by value.
GameNotificationService* LiveService();

// The ports as the features hold them: each call goes to the live service, or nowhere.
class Forwarder final : public NotificationService, public LocalNotifications {
public:
    // With no live service the request is dropped and ifDeclinedBefore is never called, so a
    // caller must not wait on it.
    void RequestNotificationPermission(std::function<void()> ifDeclinedBefore) override {
        if (GameNotificationService* service = LiveService())
            service->RequestNotificationPermission(std::move(ifDeclinedBefore));
    }
    // A fixed answer: the live service is not asked, whatever its state.
    bool IsRegisteredForRemoteNotifications() const override { return false; }
    // A request made while no service lives is lost, not queued: nothing here replays it when the
    // next AddServices brings a service up.
    void ScheduleNotification(const std::string& name, int64_t secondsAhead, float delaySeconds) override {
        if (GameNotificationService* service = LiveService())
            service->ScheduleNotification(name, secondsAhead, delaySeconds);
    }
    void CancelNotification(const std::string& name) override {
        if (GameNotificationService* service = LiveService())
            service->CancelNotification(name);
    }
    void OpenApplicationSettings() override {
        if (GameNotificationService* service = LiveService())
            service->OpenApplicationSettings();
    }
    // LocalNotifications
    void Cancel(const std::string& id) override { CancelNotification(id); }
    // Qualified because the three-argument override above hides the base's functions of that name
    // from unqualified lookup.
    void Schedule(const std::string& id, int64_t afterSeconds) override {
        NotificationService::ScheduleNotification(id, afterSeconds);
    }
};

// The manager's currency triggers, held as long as the service components live.
class CurrencyFollow final : public Engine::Component {
public:
    // Kept apart from one another so that each can stay empty: adReady does when there is no ad
    // mediation at the time AddServices runs.
    Engine::Subscription cash, coins, adReady;
};

// The record is held by pointer and must stay at one address, since the ports keep a pointer to
// forwarder. It owns the kit and the messaging object, which stay null until the first
// AddServices; the components get plain pointers to them, so the record has to outlive the
// components.
struct Installed {
    NotificationsStartUp::Parts parts;
    Forwarder forwarder;
    std::unique_ptr<Sdk::Notifications::DesktopNotifications> kit;
    std::unique_ptr<Sdk::Messaging::LocalMessaging> messaging;
    // The services of the running "Loading"; they go with a reset.
    Engine::Ref<GameNotificationService> notifications;
    Engine::Ref<Services::PushNotificationService> push;
};

// Returns the slot itself, so Install can fill it. It is empty until then, which is why its
// readers test for null.
std::unique_ptr<Installed>& Held() {
    return Engine::Wired<std::unique_ptr<Installed>, struct InstalledNotifications>("boot");
}

// Null before Install, before the first AddServices, and once the component behind the reference
// is gone. Callers ask again each time instead of keeping the pointer.
GameNotificationService* LiveService() {
    Installed* installed = Held().get();
    return installed ? installed->notifications.Get() : nullptr;
}

// The getter is tested before the call because calling an empty std::function throws. Asking at
// each use also means that a store replaced in the meantime is picked up.
Moorfield::GenericStore::GenericStore* Store() {
    Installed* installed = Held().get();
    return installed && installed->parts.store ? installed->parts.store() : nullptr;
}

// The returned shared pointer keeps the user's data alive while the caller works on it, even if
// the player service lets go of it meanwhile.
std::shared_ptr<UserData> CurrentUser() {
    Installed* installed = Held().get();
    return installed && installed->parts.player ? installed->parts.player->userData() : nullptr;
}

// Both halves are needed: a store can be there without being initialised, and the user's data can
// be missing while the store is there.
bool SaveReady() {
    const Moorfield::GenericStore::GenericStore* store = Store();
    return CurrentUser() != nullptr && store != nullptr && store->IsInitialized();
}

void ReportOpenedFrom(const std::string& name) {
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Moorfield::Services::Telvar::PushNotificationEvent(
            Moorfield::Services::Telvar::PushNotificationEvent::NotificationType::Local, name, ""));
}

// Feeds every repeater change into one callback as a name and the seconds remaining. The handles
// are returned for the caller to hold; without a player only the two repeater-wide ones come back,
// and upgrades are not followed.
std::vector<Engine::Subscription> SubscribeRepeaters(GameNotificationService::RepeaterChanged changed) {
    std::vector<Engine::Subscription> subscriptions;
    auto forward = [changed](const RepeaterData& data) {
        const Engine::TimeSpan remaining =
            RepeaterUtilities::GetRepeaterRemainingTime(data, UserDataContent::Permanent);
        changed(std::string(DataListDetail::FileStem(data.name)), remaining.TotalSeconds());
    };
    subscriptions.push_back(RepeaterUtilities::onRepeaterStarted.Subscribe(forward));
    subscriptions.push_back(RepeaterUtilities::onRepeaterTimeUpdated.Subscribe(forward));
    // An upgrade moves a repeater's time too: each repeater of the content the player is in is
    // followed, once, from every content switch on.
    Installed* installed = Held().get();
    UserDataService* player = installed ? installed->parts.player : nullptr;
    if (player == nullptr)
        return subscriptions;
    // Shared because follow is copied into the content-change handler: the direct call below and
    // the handler's copy must clear and refill the same list. That copy also keeps the list alive
    // after this function returns.
    auto upgrades = std::make_shared<std::vector<Engine::Subscription>>();
    auto follow = [player, upgrades, forward](UserDataContent content) {
        // Dropping the old handles first keeps one subscription per repeater. Going from permanent
        // content to an event and back would otherwise leave two on each permanent repeater, and
        // an upgrade would be reported twice.
        upgrades->clear();
        for (const std::shared_ptr<Repeater>& repeater : player->GetRepeaters(content)) {
            if (repeater == nullptr)
                continue;
            // The handler is stored in the repeater's own event, so a shared pointer here would
            // make the repeater keep itself alive.
            std::weak_ptr<Repeater> held = repeater;
            upgrades->push_back(repeater->onUpgraded.Subscribe([held, forward](IUpgradeable&) {
                if (const std::shared_ptr<Repeater> upgraded = held.lock())
                    if (const std::shared_ptr<RepeaterData> data = upgraded->repeaterData())
                        forward(*data);
            }));
        }
    };
    // The event below reports only later switches, so the content already active is followed by
    // hand.
    follow(player->contentMode());
    subscriptions.push_back(player->onContentChanged().Subscribe(
        [follow](UserDataContent newContent, UserDataContent) { follow(newContent); }));
    return subscriptions;
}

// Due notifications fire on the game's clock: a trigger every second (the clock's
// start clears its schedule, so this runs once the notification service is initialised).
void ArmFiring() {
    // Does nothing without a running clock or before the kit is built. It is handed to the
    // notification service as clockStarted, because a trigger made before the clock's start would
    // be cleared by it.
    Installed* installed = Held().get();
    TimerService* clock = installed && installed->parts.clock ? installed->parts.clock() : nullptr;
    if (clock == nullptr || !installed->kit)
        return;
    const Engine::DateTime now = clock->now();
    // The trigger's handler holds this reference and finds the kit through the record, so a tick
    // that comes after either is gone does nothing. Due times are compared with the clock's time
    // at the tick, not with the now captured here.
    Engine::Ref<TimerService> owner(clock);
    clock->CreateTrigger(
        now, now.AddSeconds(1),
        [owner] {
            Installed* held = Held().get();
            if (const TimerService* running = owner.Get(); running && held && held->kit)
                held->kit->FireDue(running->now());
        },
        true);
}

}  // namespace

namespace NotificationsStartUp {

void Install(Parts parts) {
    auto installed = std::make_unique<Installed>();
    installed->parts = std::move(parts);
    // Both ports move to the new forwarder before the slot is overwritten, so they do not point
    // into an earlier record when that one is destroyed. Moving the unique_ptr afterwards leaves
    // the forwarder's address as it was.
    NotificationService::SetInstance(&installed->forwarder);
    LocalNotifications::SetInstance(&installed->forwarder);
    Held() = std::move(installed);
    Services::Analytics::PlatformSdk::SetHasInitializedAppProbe(
        [] { return Services::FirebaseService::HasInitializedFirebaseApp(); });
}

// Null until Install. After that the pointer stays the same across resets, so features may keep it
// even while no service runs.
NotificationService* Notifications() {
    Installed* installed = Held().get();
    return installed ? &installed->forwarder : nullptr;
}

// The same object as Notifications(), seen through its other base: a Cancel here ends in
// CancelNotification on the live service.
LocalNotifications* DeviceNotifications() {
    Installed* installed = Held().get();
    return installed ? &installed->forwarder : nullptr;
}

// Runs for each "Loading" with a new node. The order matters: the kit comes first because the
// services take pointers to it, and its Start comes last, when the sources are set and the record
// already refers to the new service.
void AddServices(Engine::Node* services) {
    Installed* installed = Held().get();
    if (installed == nullptr || services == nullptr)
        return;
    // The kit and the messaging stand-in live for the program, over its data folder (known once it runs).
    if (!installed->kit) {
        const std::string folder = installed->parts.folder.empty() ? Engine::Application::persistentDataPath()
                                                                   : installed->parts.folder;
        installed->kit = std::make_unique<Sdk::Notifications::DesktopNotifications>(
            folder, Sdk::Notifications::MakeSessionBusPopup());
        installed->messaging = std::make_unique<Sdk::Messaging::LocalMessaging>(folder);
    }
    services->AddComponent<Services::FirebaseService>();
    // Initialised in the service walk, which runs once the save has loaded: the uid is known then.
    services->AddComponent<Services::CrashlyticsService>()->SetSources({.uid = [] {
        Moorfield::GenericStore::GenericStore* store = Store();
        return store ? store->uid() : std::string();
    }});

    auto* notifications = services->AddComponent<GameNotificationService>();
    // The sources are functions, not values, so data loaded or replaced later is seen at the next
    // call. Designated initialisers must follow the order in which the struct declares its fields,
    // so a new one cannot go just anywhere.
    notifications->SetSources(
        {.state = []() -> std::shared_ptr<NotificationState> {
             const std::shared_ptr<UserData> user = CurrentUser();
             return user ? user->notificationState() : nullptr;
         },
         .configuration = []() -> const NotificationConfigurationData* {
             Installed* held = Held().get();
             const DataManager* data = held && held->parts.data ? held->parts.data() : nullptr;
             return data ? data->notificationConfigurationData.get() : nullptr;
         },
         .now =
             [clock = installed->parts.clock] {
                 // Without a running TimerService the time comes from Engine::DateTime::Now(), so
                 // a virtual clock counts here only while its service runs.
                 const TimerService* running = clock ? clock() : nullptr;
                 return running ? running->now() : Engine::DateTime::Now();
             },
         .eventContentActive =
             [content = installed->parts.content] {
                 const ContentMode* mode = content ? content() : nullptr;
                 return mode && mode->contentMode() == UserDataContent::TimeLimitedEvent;
             },
         .reportOpenedFrom = ReportOpenedFrom,
         .subscribeRepeaters = SubscribeRepeaters,
         .clockStarted = ArmFiring});
    notifications->SetKit(installed->kit.get());
    // From here on the forwarder's calls reach this component.
    installed->notifications = notifications;

    auto* manager = services->AddComponent<NotificationManager>();
    // The whole block hangs on the player: without one there is no CurrencyFollow, so the ad
    // trigger is not connected either.
    if (UserDataService* player = installed->parts.player) {
        // The player's events can outlive this component, so the handlers go through a reference
        // that turns null with it.
        Engine::Ref<NotificationManager> owner(manager);
        auto* follow = services->AddComponent<CurrencyFollow>();
        follow->cash = player->onCashChanged().Subscribe([owner](double, double) {
            if (NotificationManager* m = owner.Get())
                m->OnTrigger(NotificationTrigger::CashChanged);
        });
        follow->coins = player->onZoltCoinsChanged().Subscribe([owner](double, double) {
            if (NotificationManager* m = owner.Get())
                m->OnTrigger(NotificationTrigger::ZoltCoinsChanged);
        });
        // The mediation is on the same service components, added before these.
        if (AdVideos* ads = AdsStartUp::Mediation())
            follow->adReady = ads->onVideoAvailabilityChanged().Subscribe([owner](bool available) {
                // Only a change to available counts; the report that videos ran out is ignored.
                if (NotificationManager* m = owner.Get(); m && available)
                    m->OnTrigger(NotificationTrigger::AdReady);
            });
    }

    auto* push = services->AddComponent<Services::PushNotificationService>();
    push->SetDeeplinkReceiver(installed->parts.deeplinks);
    installed->push = push;
    auto* firebasePush = services->AddComponent<Services::FirebasePushService>();
    firebasePush->SetMessaging(installed->messaging.get());
    firebasePush->SetSources(
        {.firebaseReady = [] { return Services::FirebaseService::HasInitializedFirebaseApp(); },
         .saveReady = SaveReady,
         .writeToken =
             [](const std::string& token) {
                 if (const std::shared_ptr<UserData> user = CurrentUser())
                     user->SetFirebaseToken(token);
             },
         .saveRemote =
             [] {
                 // Skipped while the store is not initialised, so a token cannot push out a save
                 // that has not been loaded.
                 Moorfield::GenericStore::GenericStore* store = Store();
                 if (store != nullptr && store->IsInitialized())
                     store->SaveAsync(nullptr, Moorfield::GenericStore::StoreServiceType::Remote);
             },
         .isProduction = [] { return PlatformUtility::isProd; },
         .captureEnabled = []() -> std::optional<bool> {
             // Three answers: nullopt means the remote settings are not there, which the service
             // can tell apart from a capture switched off.
             const auto settings = Services::RemoteConfig::RemoteSettingLookups::fcmTokenCaptureSettings();
             if (!settings)
                 return std::nullopt;
             return settings->IsEnabled();
         },
         .uidWhitelisted =
             [](const std::string& uid) {
                 // Unlike captureEnabled, missing settings are a plain no here.
                 const auto settings =
                     Services::RemoteConfig::RemoteSettingLookups::fcmTokenCaptureSettings();
                 return settings && settings->IsUidWhitelisted(uid);
             },
         .accountUid =
             [] {
                 Moorfield::GenericStore::GenericStore* store = Store();
                 return store ? store->uid() : std::string();
             },
         .registerWithServer =
             [](const std::string& token) {
                 // The client is looked up when a token is sent. With none, the token is dropped
                 // without a log line, and neither reply callback runs.
                 Installed* held = Held().get();
                 BackendClient* backend =
                     held && held->parts.backendClient ? held->parts.backendClient() : nullptr;
                 if (backend == nullptr)
                     return;
                 backend->RegisterPushToken(
                     token,
                     [](const Engine::Json&) {
                         Engine::Log(Engine::LogType::Log, "#FCM# push token registered");
                     },
                     [](const auto&...) {
                         Engine::Log(Engine::LogType::Warning,
                                     "#FCM# our server did not take the push token");
                     });
             },
         .push = []() -> Services::PushNotificationService* {
             Installed* held = Held().get();
             return held ? held->push.Get() : nullptr;
         }});

    // The one the game was opened from is told now; the service keeps it until it is initialised.
    if (const TimerService* clock = installed->parts.clock ? installed->parts.clock() : nullptr)
        installed->kit->Start(clock->now());
}

void AddReplyHandlers(BackendServiceCallManager* backend) {
    if (backend == nullptr)
        return;
    // The handler finds the messaging object at delivery, so it may be registered early; messages
    // that come before the first AddServices has built that object are dropped.
    backend->AddAuxiliaryDataHandler("pushMessages", [](const Engine::Json& value) {
        if (Installed* held = Held().get(); held && held->messaging)
            held->messaging->DeliverFromServer(value);
    });
}

// A string, even an error or usage text, means the line was taken; nullopt leaves it to others.
// Lines are matched exactly, apart from the plan command's arguments.
std::optional<std::string> ConsoleCommand(const std::string& line) {
    // The console is a developer's tool: production builds answer none of it.
    if (PlatformUtility::isProd)
        return std::nullopt;
    Installed* held = Held().get();
    if (line == "notifications") {
        GameNotificationService* service = LiveService();
        if (held == nullptr || !held->kit || service == nullptr)
            return std::string("[Notifications] no notification service runs");
        const std::vector<std::string> pending = service->DescribePending();
        std::ostringstream out;
        out << "[Notifications] " << pending.size() << " pending";
        for (const std::string& entry : pending)
            out << "\n  " << entry;
        return out.str();
    }
    if (line == "notifications-permission authorized" || line == "notifications-permission denied") {
        if (held == nullptr || !held->kit)
            return std::string("[Notifications] no kit");
        const bool yes = line.back() == 'd' && line.find("authorized") != std::string::npos;
        held->kit->SetPermissionAnswer(yes ? Sdk::Notifications::PermissionStatus::Authorized
                                           : Sdk::Notifications::PermissionStatus::Denied);
        // The status goes back to undetermined so that the next request asks again and gets the
        // answer set above, instead of resting on an earlier decision.
        held->kit->SetPermissionStatus(Sdk::Notifications::PermissionStatus::NotDetermined);
        return std::string("[Notifications] the next permission request answers ") +
               (yes ? "authorized" : "denied");
    }
    // rfind from position 0 is a prefix test. The prefix is 19 characters with its space, so
    // "notifications-plan daily 30" leaves "daily 30": name daily, 30 seconds. "notifications-plan
    // daily soon" gets the usage text, and the bare command without the space falls through to
    // nullopt. A name cannot contain spaces, and words after the number are ignored.
    if (line.rfind("notifications-plan ", 0) == 0) {
        // "notifications-plan NAME SECONDS": planned as a feature plans it.
        std::istringstream words(line.substr(19));
        std::string name;
        long long seconds = 0;
        if (!(words >> name >> seconds))
            return std::string("[Notifications] usage: notifications-plan NAME SECONDS");
        GameNotificationService* service = LiveService();
        if (service == nullptr)
            return std::string("[Notifications] no notification service runs");
        service->ScheduleNotification(name, seconds);
        return "[Notifications] planned " + name + " in " + std::to_string(seconds) + " s";
    }
    if (line == "push-token") {
        // Read from a static, so it can answer when no push service is running.
        const std::string token = Services::FirebasePushService::LastKnownToken();
        Moorfield::GenericStore::GenericStore* store = Store();
        return "[Push] token " + (token.empty() ? std::string("none yet") : token) + ", account uid " +
               (store ? store->uid() : std::string());
    }
    return std::nullopt;
}

}  // namespace NotificationsStartUp
