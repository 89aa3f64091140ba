#pragma once
// A player-state service for tests: installs itself while it lives, keeps the
// content mode and the player's event progress in fields, and records the
// calls the game data makes.

#include <optional>
#include <string>
#include <vector>

#include "player/UserDataService.h"

namespace Testing {

class FakeUserDataService final : public UserDataService {
public:
    FakeUserDataService() : previous_(UserDataService::instance()) { UserDataService::SetInstance(this); }
    ~FakeUserDataService() override { UserDataService::SetInstance(previous_); }
    FakeUserDataService(const FakeUserDataService&) = delete;
    FakeUserDataService& operator=(const FakeUserDataService&) = delete;

    UserDataContent contentMode() const override { return content; }
    void SetContentMode(UserDataContent mode) override {
        modesSet.push_back(mode);
        if (mode == content)
            return;
        const UserDataContent old = content;
        content = mode;
        onContentChanged.Invoke(mode, old);
    }
    bool isInitialized() const override { return initialized; }
    void PostServicesInitialization() override { ++postInitializations; }

    bool hasCurrentUser() const override { return hasUser; }
    int32_t currentSeasonIndex() const override { return seasonIndex; }
    std::optional<std::string> eventProgressContentName() const override { return eventContentName; }
    void ResetEventProgress(const std::string& contentName) override {
        if (!eventContentName)
            return;
        ++eventProgressResets;
        eventContentName = contentName;
    }
    bool forceDebugEventTimes() const override { return forceDebugTimes; }
    void ClearNextEventTimes() override { ++nextEventTimesCleared; }

    UserDataContent content = UserDataContent::Permanent;
    bool initialized = true;
    bool hasUser = true;
    int32_t seasonIndex = 0;
    std::optional<std::string> eventContentName = std::string();
    bool forceDebugTimes = false;

    std::vector<UserDataContent> modesSet;
    int postInitializations = 0;
    int eventProgressResets = 0;
    int nextEventTimesCleared = 0;
    bool notificationPermissionRequested() const override { return permissionRequested; }
    bool HasAutoCollectingBusiness(UserDataContent mode) const override {
        return mode == UserDataContent::Permanent ? permanentAutoCollect : eventAutoCollect;
    }

    bool permissionRequested = true;
    bool permanentAutoCollect = false;
    bool eventAutoCollect = false;

private:
    UserDataService* previous_;
};

}  // namespace Testing
