#pragma once
// Local notifications for tests: installed while they live; every call is
// recorded as "cancel ID" or "schedule ID SECONDS".

#include <string>
#include <vector>

#include "platform/ports/LocalNotifications.h"

namespace Testing {

class FakeLocalNotifications final : public LocalNotifications {
public:
    FakeLocalNotifications() { SetInstance(this); }
    ~FakeLocalNotifications() override { SetInstance(nullptr); }
    FakeLocalNotifications(const FakeLocalNotifications&) = delete;
    FakeLocalNotifications& operator=(const FakeLocalNotifications&) = delete;

    void Cancel(const std::string& id) override { calls.push_back("cancel " + id); }
    void Schedule(const std::string& id, int64_t afterSeconds) override {
        calls.push_back("schedule " + id + " " + std::to_string(afterSeconds));
    }

    std::vector<std::string> calls;
};

}  // namespace Testing
