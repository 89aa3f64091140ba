#pragma once
// The persistent game controller of the start-up scene "Loading": the loaded
// save roots, the start-up flags, the tuning record and the pause, quit and
// initialised events. GameController (boot/GameController.h) is the game's
// controller. Nothing below the boot reaches it: while a controller is
// installed its pause event and its user are handed down through hooks
// (boot/BootHooks.h), and so is its saving block.
//
// Threading: main thread, except currentSettings() and the settings'
// blockSaving flag, which the store's save thread reads too (through the
// store's saving-blocked hook): it holds the settings record it reads, so the
// controller may go meanwhile.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "boot/BootSequence.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class User;
class UserProgressData;

class BaseGameController : public Engine::Component {
public:
    // Tuning values; the scene sets what has no default here.
    struct GameSettings {
        // While true nothing is saved: the save store saves nothing and reports success.
        std::atomic<bool> blockSaving{false};
        float localSaveAttemptSeconds = 10;
        float remoteSaveAttemptSeconds = 60;
        float remoteOnlySaveAttemptSeconds = 0;
        float minRemoteUpdateLeaderboardDataAttemptSeconds = 5;
        float maxRemoteUpdateLeaderboardDataAttemptSeconds = 60;
        bool showBusinessDebugText = false;
        int32_t InProgressCallInterval = 7;
        int32_t ErrorCallInterval = 10;
        int32_t tapsPerFrame = 0;
        int32_t maxStrike = 0;
        uint32_t defaultAttemptNumber = 3;
        uint32_t defaultMillisecondsDelayBetweenRetries = 2000;
    };
    using Settings = GameSettings;

    // Making a controller installs the economy's formula-error reporter: errors
    // reach the player service while the installed controller holds a user.
    BaseGameController();
    ~BaseGameController() override;

    // The running controller; null when none is installed.
    static BaseGameController* instance();
    static void SetInstance(BaseGameController* controller);

    // The boot this controller takes part in, and what its steps produced
    // (asset version, server metadata, the start-up flags).
    BootSequence& bootSequence() { return *_boot; }
    BootState& bootState() { return _boot->state(); }
    const BootState& bootState() const { return _boot->state(); }

    // Null when the controller has no settings record.
    GameSettings* settings() { return _settings.get(); }
    void SetSettings(std::shared_ptr<GameSettings> settings);
    // The installed controller's settings (null without either), from any thread.
    static std::shared_ptr<GameSettings> currentSettings();

    // The loaded roots; null before the load.
    std::shared_ptr<User> user;
    std::shared_ptr<UserProgressData> permanentContentProgression;
    std::shared_ptr<UserProgressData> eventContentProgression;

    bool isInitialized = false;
    bool isGameGoingToReset = false;

    Engine::OwnedEvent<BaseGameController> onApplicationQuit;
    // Raised with true when the application pauses and false when it resumes.
    Engine::OwnedEvent<BaseGameController, bool> onApplicationPause;
    Engine::OwnedEvent<BaseGameController> onInitialized;

    // Sets isGameGoingToReset, clears instance and the pending delayed reset;
    // the game controller also loads the scene "Reset".
    virtual void ResetGame();
    // Resets after `seconds` of game time, unless a delayed reset is pending.
    void ResetGameWithDelay(float seconds);
    bool isResetPending() const { return _resettingRoutine && !_resettingRoutine.IsDone(); }
    // Loads the scene "Quit", which tears the game down and ends the application.
    static void QuitGame();
    virtual std::string GetZenDeskUrl() { return {}; }

    void InvokeOnApplicationPause(bool paused);
    void InvokeOnApplicationQuit() { onApplicationQuit.Invoke(); }
    void InvokeOnInitialized() { onInitialized.Invoke(); }

protected:
    // Survives scene loads; a second controller destroys itself. Returns false then.
    bool CreationStep();

    // Takes part in `boot` (non-null), entering itself in its state.
    void UseBootSequence(std::shared_ptr<BootSequence> boot);

    Engine::RoutineHandle _resettingRoutine;

private:
    Engine::Routine ResetGameWithDelayRoutine(float seconds);

    std::shared_ptr<GameSettings> _settings = std::make_shared<GameSettings>();
    std::shared_ptr<BootSequence> _boot = BootSequence::Make();
};
