#pragma once
// NotificationManager: named in-game conditions (notification tags) tested
// again on game events: a cash change, a ZoltCoins change, a video ad
// becoming available. A subscribed callback runs when its tag's result
// changes (and with the first result after it subscribed). The boot connects
// the three events (boot/NotificationsStartUp); no feature registers a tag yet.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ServiceBase.h"

namespace Moorfield::Services::Notifications {

enum class NotificationTrigger : int { CashChanged = 0, ZoltCoinsChanged = 1, AdReady = 2 };

class NotificationManager final : public ServiceBase {
public:
    using Evaluate = std::function<bool()>;
    using Callback = std::function<void(bool)>;

    ~NotificationManager() override;

    void Initialize() override;

    void RegisterNotification(Evaluate evaluate, const std::string& tag,
                              std::vector<NotificationTrigger> triggers);
    void UnregisterNotification(const std::string& tag);
    // Callbacks are told apart by the key the caller gives (std::function has no identity).
    void SubscribeNotification(const std::string& tag, const std::string& key, Callback callback);
    void UnsubscribeNotification(const std::string& tag, const std::string& key);
    bool IsNotificationRegistered(const std::string& tag) const {
        return _registeredNotifications.count(tag) != 0;
    }
    bool CheckNotificationState(const std::string& tag) const;

    // The game event of that trigger happened: its tags are tested again.
    void OnTrigger(NotificationTrigger trigger);

private:
    struct NotificationItem {
        Evaluate evaluate;
        std::vector<NotificationTrigger> triggers;
        std::vector<std::pair<std::string, Callback>> callbacks;
        std::optional<bool> state;
    };
    void Check(const std::string& tag);

    std::map<std::string, NotificationItem> _registeredNotifications;
    std::map<NotificationTrigger, std::vector<std::string>> _registeredNotificationTriggerMap;
};

}  // namespace Moorfield::Services::Notifications
