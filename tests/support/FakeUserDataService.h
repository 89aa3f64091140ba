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
    bool notificationPermissionRequested() const override { return permissionRequested; }
    bool HasAutoCollectingBusiness(UserDataContent mode) const override {
        return mode == UserDataContent::Permanent ? permanentAutoCollect : eventAutoCollect;
    }

    UserDataContent content = UserDataContent::Permanent;
    bool permissionRequested = true;
    bool permanentAutoCollect = false;
    bool eventAutoCollect = false;

private:
    UserDataService* previous_;
};

}  // namespace Testing
