/*
 * Keeps yes-or-no notification states by tag and tells subscribers when one changes. A tag is
 * registered with an evaluating function and the triggers that can affect it; OnTrigger finds the
 * tags of a trigger and Check evaluates each and calls its subscribers. The trigger map and the
 * tag map must agree, so registering and unregistering change both.
 */
#include "platform/NotificationManager.h"

#include <algorithm>

#include "engine/Object.h"

namespace Moorfield::Services::Notifications {

NotificationManager::~NotificationManager() = default;

void NotificationManager::Initialize() {
    for (const NotificationTrigger trigger :
         {NotificationTrigger::CashChanged, NotificationTrigger::ZoltCoinsChanged,
          NotificationTrigger::AdReady})
        _registeredNotificationTriggerMap[trigger];
    ServiceBase::Initialize();
}

void NotificationManager::RegisterNotification(Evaluate evaluate, const std::string& tag,
                                               std::vector<NotificationTrigger> triggers) {
    // The first registration of a tag wins; a repeat would otherwise list the tag twice under its
    // triggers.
    if (_registeredNotifications.count(tag) != 0)
        return;
    // Must run before triggers is moved into the item below.
    for (const NotificationTrigger trigger : triggers)
        _registeredNotificationTriggerMap[trigger].push_back(tag);
    _registeredNotifications[tag] =
        NotificationItem{std::move(evaluate), std::move(triggers), {}, std::nullopt};
}

void NotificationManager::UnregisterNotification(const std::string& tag) {
    const auto it = _registeredNotifications.find(tag);
    if (it == _registeredNotifications.end())
        return;
    for (const NotificationTrigger trigger : it->second.triggers) {
        std::vector<std::string>& tags = _registeredNotificationTriggerMap[trigger];
        tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    }
    _registeredNotifications.erase(it);
}

void NotificationManager::SubscribeNotification(const std::string& tag, const std::string& key,
                                                Callback callback) {
    const auto it = _registeredNotifications.find(tag);
    if (it == _registeredNotifications.end() || !callback)
        return;
    // The tag must be registered first, or the subscription is dropped. Check then calls back only
    // if the result differs from the stored state, so a later subscriber may hear nothing until
    // the next change.
    it->second.callbacks.emplace_back(key, std::move(callback));
    Check(tag);
}

void NotificationManager::UnsubscribeNotification(const std::string& tag, const std::string& key) {
    const auto it = _registeredNotifications.find(tag);
    if (it == _registeredNotifications.end())
        return;
    auto& callbacks = it->second.callbacks;
    // Keys need not be unique, so every callback under this key goes.
    callbacks.erase(
        std::remove_if(callbacks.begin(), callbacks.end(), [&](const auto& c) { return c.first == key; }),
        callbacks.end());
}

// Evaluates afresh and leaves the stored state alone; an unknown tag gives false.
bool NotificationManager::CheckNotificationState(const std::string& tag) const {
    const auto it = _registeredNotifications.find(tag);
    return it != _registeredNotifications.end() && it->second.evaluate && it->second.evaluate();
}

void NotificationManager::OnTrigger(NotificationTrigger trigger) {
    // A copy: a callback may register or unregister tags.
    const std::vector<std::string> tags = _registeredNotificationTriggerMap[trigger];
    Engine::Ref<NotificationManager> self(this);
    for (const std::string& tag : tags) {
        if (self.Get() == nullptr)
            return;
        Check(tag);
    }
}

void NotificationManager::Check(const std::string& tag) {
    const auto it = _registeredNotifications.find(tag);
    if (it == _registeredNotifications.end() || !it->second.evaluate)
        return;
    const bool result = it->second.evaluate();
    NotificationItem& item = it->second;
    // Without subscribers the result is not stored, so the first one to subscribe still gets it.
    // With true stored, another true stops here, while false goes out to the callbacks.
    if ((item.state && *item.state == result) || item.callbacks.empty())
        return;
    // Stored before the calls, so a callback that triggers the same check again with an equal
    // result does not loop.
    item.state = result;
    // Copies: a callback may unsubscribe, or destroy the manager.
    const auto callbacks = item.callbacks;
    Engine::Ref<NotificationManager> self(this);
    for (const auto& [key, callback] : callbacks) {
        if (self.Get() == nullptr)
            return;
        callback(result);
    }
}

}  // namespace Moorfield::Services::Notifications
