#pragma once
// A player service for tests: installs itself while it lives and records the
// calls in order.

#include <string>
#include <utility>
#include <vector>

#include "player/ports/UserService.h"

namespace Testing {

class FakeUserService final : public UserService {
public:
    FakeUserService() : previous_(UserService::instance()) { UserService::SetInstance(this); }
    ~FakeUserService() override { UserService::SetInstance(previous_); }
    FakeUserService(const FakeUserService&) = delete;
    FakeUserService& operator=(const FakeUserService&) = delete;

    void Activate() override { calls.push_back("Activate"); }
    void BeginSaveLoop() override { calls.push_back("BeginSaveLoop"); }
    void ReportErrorOnce(const std::string& stack, const std::string& message) override {
        reportedErrors.emplace_back(stack, message);
    }

    std::vector<std::string> calls;
    // (stack, message) of each report, in order.
    std::vector<std::pair<std::string, std::string>> reportedErrors;

private:
    UserService* previous_;
};

}  // namespace Testing
