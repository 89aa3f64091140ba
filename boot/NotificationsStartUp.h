#pragma once
// Installs the platform's notification services: the desktop's notification
// kit and messaging stand-in (sdk/notifications, sdk/messaging; one each for
// the program, over its data folder), and on every "Loading" the services on
// the service components (the platform SDK's start-up, the naming of the
// player in the SDK's crash reports, the local
// notification service, the notification manager, the push token and message
// services). The notification ports (NotificationService, LocalNotifications)
// are answered for the program's life by one forwarder to the live service,
// so the features' hooks never hold a service a reset removed.
//
// Due notifications fire on the game's clock (a one-second trigger of
// TimerService, so a virtual clock fires them too). Push messages arrive on
// our server's reply key "pushMessages"; each new push token is registered
// with our server ("registerPushToken") once the save is ready.
//
// Threading: main thread.

#include <functional>
#include <optional>
#include <string>

#include "save/GenericStore.h"

class BackendClient;
class ContentMode;
class TimerService;
class BackendServiceCallManager;
class DataManager;
class DeeplinkReceiver;
class LocalNotifications;
class NotificationService;
class UserDataService;

namespace Engine {
class Node;
}

namespace NotificationsStartUp {

struct Parts {
    UserDataService* player = nullptr;
    std::function<const DataManager*()> data;
    std::function<BackendClient*()> backendClient;
    // The deep-link service; null while none runs (a push's link is then dropped, logged).
    std::function<DeeplinkReceiver*()> deeplinks;
    std::function<TimerService*()> clock;
    std::function<const ContentMode*()> content;
    std::function<Moorfield::GenericStore::GenericStore*()> store;
    // The data folder of the kit's files; empty: the engine's persistent data path.
    std::string folder;
};

void Install(Parts parts);
// Adds the services to the service components of a "Loading".
void AddServices(Engine::Node* services);
// Our server's "pushMessages".
void AddReplyHandlers(BackendServiceCallManager* backend);
// The forwarders the features' hooks hold.
NotificationService* Notifications();
LocalNotifications* DeviceNotifications();

// The developer's console: "notifications" lists the pending ones;
// "notifications-plan NAME SECONDS" plans one as a feature does;
// "notifications-permission authorized|denied" sets what the next request answers;
// "push-token" tells the last token and the account's uid. None for a line that is no notification command.
std::optional<std::string> ConsoleCommand(const std::string& line);

}  // namespace NotificationsStartUp
