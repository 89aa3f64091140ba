#pragma once
// The reset and quit of the game, and their automatic triggers.
//
// GameResetter (scene "Reset") tears the running game down and loads
// "Loading" again; GameTerminator and GameQuitComponent (scene "Quit") save
// the game (to the cloud too, waiting for its answer), run the first teardown
// steps and the reset queue, and end the application once that is done and at
// least 5 seconds have passed. MassRebootTracker raises onMassRebootRequired when the backend's
// "massRebootCount" grows past its first value; GameReloaderController resets
// the game on a resume after a long absence (remote "GameReloadSettings").
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"

class BaseGameController;
class GameController;
namespace Moorfield::GenericStore {
class GSError;
}

class GameResetter : public Engine::Component {
protected:
    void Awake() override;
    void OnDisable() override;

private:
    void RunReset();
    Engine::Routine WaitUntilObjectsKilled();
    Engine::Routine WaitUntilResetQueueDone();
    void RunDestroySequence();

    Engine::Subscription _sceneLoaded;
};

// The quit's teardown. The game's last save goes to the device's files and to
// the cloud; the teardown (which drops the save store) waits for the cloud's
// answer, at most kCloudSaveSeconds (the client's own time-outs end a send
// before that; on the virtual clock a send holds the frames to real time).
class GameTerminator : public Engine::Component {
public:
    static constexpr double kCloudSaveSeconds = 20;
    // Ends the application (outside the editor).
    static void QuitGame();
    // Whether the teardown has run (the quit's end waits for it).
    bool tornDown() const { return _tornDown; }
    // The quit with the game's controller (none: only the teardown); the
    // scene "Quit" starts it when it has loaded.
    void Begin(GameController* controller);
    // Hears what the cloud got of the quit's save (the program prints it).
    static std::function<void(const std::optional<Moorfield::GenericStore::GSError>& cloud)>& onCloudSaved();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TearDown();
    Engine::Routine TearDownWhenSaved();
    Engine::Subscription _sceneLoaded;
    bool _cloudAnswered = false;
    bool _tornDown = false;
    Engine::Lifetime _lifetime;
};

// Ends the application kQuitDelaySeconds after the quit began, once the
// terminator beside it has torn the game down.
class GameQuitComponent : public Engine::Component {
public:
    static constexpr double kQuitDelaySeconds = 5;

protected:
    void Start() override;

private:
    Engine::Routine QuitAfterDelay();
};

// The teardown steps that the reset and the quit share.
void RunFirstTeardownSteps();

class MassRebootTracker {
public:
    MassRebootTracker();
    ~MassRebootTracker();
    MassRebootTracker(const MassRebootTracker&) = delete;
    MassRebootTracker& operator=(const MassRebootTracker&) = delete;

    // The handler of the reply key "massRebootCount".
    void OnMassRebootCount(const Engine::Json& value);

    Engine::OwnedEvent<MassRebootTracker> onMassRebootRequired;
    std::optional<int64_t> _rebootCounter;
};

class GameReloaderController {
public:
    enum class PauseReason { Default = 0, Ads = 1, Offerwall = 2, IAPPurchase = 3 };
    struct GameReloadSettings {
        bool isEnabled = false;
        float awayDurationInSeconds = 0;
    };

    // Follows the pauses of `controller`, and resets it after a long one.
    explicit GameReloaderController(BaseGameController& controller);
    ~GameReloaderController();
    GameReloaderController(const GameReloaderController&) = delete;
    GameReloaderController& operator=(const GameReloaderController&) = delete;

    void SetPauseReasonToAds() { _pauseReason = PauseReason::Ads; }
    void SetPauseReasonToOfferwall() { _pauseReason = PauseReason::Offerwall; }
    void SetPauseReasonToPurchase() { _pauseReason = PauseReason::IAPPurchase; }
    void ResetReasonToPurchase() { _pauseReason = PauseReason::Default; }
    void OnPause(bool paused);
    // Reads "GameReloadSettings" from the remote configuration, when fetched.
    bool TakeSettings();

    std::optional<GameReloadSettings> _reloadSettings;
    PauseReason _pauseReason = PauseReason::Default;
    bool isReloadImpending = false;

private:
    Engine::Ref<BaseGameController> _controller;
    Engine::Subscription _pauseSubscription;
};
