/*
 * Writes the service's commands as text lines into one list, so a test can check their order
 * across permission, scheduling and settings.
 */
#pragma once
// Push permission and local notifications for tests: installs itself while it
// lives and records every call.

#include <string>
#include <vector>

#include "platform/ports/NotificationService.h"

namespace Testing {

class FakeNotificationService final : public NotificationService {
public:
    FakeNotificationService() { SetInstance(this); }
    ~FakeNotificationService() override { SetInstance(nullptr); }

    // The callback is dropped without being run, and registered stays as the test set it.
    void RequestNotificationPermission(std::function<void()>) override { calls.push_back("request"); }
    bool IsRegisteredForRemoteNotifications() const override { return registered; }
    void ScheduleNotification(const std::string& name, int64_t secondsAhead, float delaySeconds) override {
        // The delay loses its fraction: "a", 60 and 2.9 give "schedule a 60 after 2".
        calls.push_back("schedule " + name + " " + std::to_string(secondsAhead) + " after " +
                        std::to_string(int(delaySeconds)));
    }
    void CancelNotification(const std::string& name) override { calls.push_back("cancel " + name); }
    void OpenApplicationSettings() override { calls.push_back("app settings"); }

    bool registered = false;
    std::vector<std::string> calls;
};

}  // namespace Testing
