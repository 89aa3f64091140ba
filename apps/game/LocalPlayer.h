#pragma once
// The program's player services until the player-state subsystem comes: the
// content mode and the loaded player's record as the game data sees them, and
// the player service whose save loop saves locally.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <string>

#include "app/IResettable.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "player/UserDataService.h"
#include "player/UserService.h"

namespace Game {

// The player's content mode (None until the services start switches it) and
// the loaded player's record. The event progress is not kept: the program
// ships no event. Back to None on a game reset.
class LocalUserDataService final : public UserDataService, public IResettable {
public:
    LocalUserDataService() = default;
    ~LocalUserDataService() override;
    LocalUserDataService(const LocalUserDataService&) = delete;
    LocalUserDataService& operator=(const LocalUserDataService&) = delete;

    UserDataContent contentMode() const override { return content_; }
    void SetContentMode(UserDataContent mode) override;
    bool isInitialized() const override { return initialized_; }
    void PostServicesInitialization() override;
    bool hasCurrentUser() const override;
    int32_t currentSeasonIndex() const override { return 0; }
    std::optional<std::string> eventProgressContentName() const override { return std::nullopt; }
    void ResetEventProgress(const std::string&) override {}
    bool forceDebugEventTimes() const override { return false; }
    void ClearNextEventTimes() override {}
    void Reset() override;

private:
    UserDataContent content_ = UserDataContent::None;
    bool initialized_ = false;
};

// Its save loop is the local one; the cloud save cannot be reached.
class LocalUserService final : public UserService {
public:
    void Activate() override {}
    void BeginSaveLoop() override;
};

// The local save loop: every localSaveAttemptSeconds, unless saving is blocked.
class SaveLoop final : public Engine::Component {
public:
    int saves = 0;

protected:
    void Start() override;

private:
    Engine::Routine Loop();
};

}  // namespace Game
