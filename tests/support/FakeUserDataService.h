#pragma once
// A player-state service for tests: installs itself while it lives.

#include "player/UserDataService.h"

namespace Testing {

class FakeUserDataService final : public UserDataService {
public:
    FakeUserDataService() : previous_(UserDataService::instance()) { UserDataService::SetInstance(this); }
    ~FakeUserDataService() override { UserDataService::SetInstance(previous_); }
    FakeUserDataService(const FakeUserDataService&) = delete;
    FakeUserDataService& operator=(const FakeUserDataService&) = delete;

    UserDataContent contentMode() const override { return content; }

    UserDataContent content = UserDataContent::Permanent;

private:
    UserDataService* previous_;
};

}  // namespace Testing
