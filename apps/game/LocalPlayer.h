#pragma once
// The program's player services until the player-state subsystem comes: the
// content mode and the loaded player's record as the game data sees them, and
// the player service whose save loop saves locally.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "app/ports/IResettable.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "player/ports/ContentMode.h"
#include "player/ports/EventProgress.h"
#include "player/ports/PlayerState.h"
#include "player/ports/SeasonProgress.h"
#include "player/ports/UserService.h"
#include "save/GenericStore.h"

class BaseGameController;

namespace Game {

// The ports of the player-state service that the program's run reaches: the
// player's content mode (None until the services start switches it), the
// service's start and the loaded player's record, the event progress and the
// season. The event progress is not kept: the program ships no event. The
// program builds no businesses, repeaters or trades yet, so the ports of
// currencies, cards, goals and the player's items stay uninstalled. Back to
// None on a game reset.
class LocalUserDataService final : public ContentMode,
                                   public PlayerState,
                                   public EventProgress,
                                   public SeasonProgress,
                                   public IResettable {
public:
    LocalUserDataService() = default;
    ~LocalUserDataService() override;
    LocalUserDataService(const LocalUserDataService&) = delete;
    LocalUserDataService& operator=(const LocalUserDataService&) = delete;

    // Installs it in the slots of its ports (null: empties them).
    static void Install(LocalUserDataService* service);

    UserDataContent contentMode() const override { return content_; }
    void SetContentMode(UserDataContent mode) override;
    Engine::Subscribable<UserDataContent, UserDataContent>& onContentChanged() override {
        return contentChanged_;
    }
    bool isInitialized() const override { return initialized_; }
    void PostServicesInitialization() override;
    bool hasCurrentUser() const override;
    int32_t currentSeasonIndex() const override { return 0; }
    int32_t GetSeasonIndex(UserDataContent) const override { return 0; }
    std::optional<std::string> eventProgressContentName() const override { return std::nullopt; }
    void ResetEventProgress(const std::string&) override {}
    bool forceDebugEventTimes() const override { return false; }
    void ClearNextEventTimes() override {}
    void Reset() override;

private:
    Engine::Event<UserDataContent, UserDataContent> contentChanged_;
    UserDataContent content_ = UserDataContent::None;
    bool initialized_ = false;
};

// The player's restart ("r"): the game is saved locally first, so the reset
// loses nothing played since the last save.
void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller);

// Its save loop is the local one; the cloud save cannot be reached.
class LocalUserService final : public UserService {
public:
    void Activate() override {}
    void BeginSaveLoop() override;
    // Each error text is logged once a run (there is no backend to send it to).
    void ReportErrorOnce(const std::string& stack, const std::string& message) override;

private:
    std::set<std::string> reported_;
};

// The local save loop: every localSaveAttemptSeconds of game time, unless
// saving is blocked, and at least minRealSeconds of real time apart.
class SaveLoop final : public Engine::Component {
public:
    int saves = 0;
    // On the virtual clock game time runs hundreds of times faster than real
    // time; without a floor the loop would write the files thousands of times a second.
    static double minRealSeconds;

protected:
    void Start() override;

private:
    Engine::Routine Loop();
};

}  // namespace Game
