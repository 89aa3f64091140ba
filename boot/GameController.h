#pragma once
// GameController: the game's controller on the "Loading" scene. It registers
// the save store's services, runs the game's side of start-up (terms gate,
// connectivity wait, reply handlers, the wait for the boot bundles, the save
// load), takes the saved roots, plays the intro on a first start, waits for
// the design data, the "Main" scene and the blueprint bundles, and then
// bootstraps the start-up sequences. It also answers the engine's pause,
// resume and quit, and resets the game through the scene "Reset".
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/AccountDeletionController.h"
#include "boot/BaseGameController.h"
#include "boot/IntroSequence.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "goals/season/SeasonTutorials.h"

namespace Moorfield::GenericStore {
enum class LoadMethod : int32_t;
class GSError;
class IStoreService;
}  // namespace Moorfield::GenericStore

class BackendServiceCallManager;
class MassRebootTracker;
class GameReloaderController;

namespace Services {
class GameWelcomeBackService;
}

class SequenceService;

class GameController : public BaseGameController {
public:
    // The live controller as a GameController; null when none runs.
    static GameController* instance();
    // The account deletion's flow; null before the start reaches the save.
    Features::AccountDeletion::AccountDeletionController* accountDeletion() const {
        return _accountDeletionController.get();
    }
    // Whether the start may load the player's data: not while a deletion is
    // known to be under way or done.
    bool AcceptableAccountDeletionStatusToContinue() const;

    ~GameController() override;

    // --- scene fields -------------------------------------------------------------
    float _minimumIntroSeqLoadScreenTime = 2;
    // The story scene played once on a first start, after the new season's
    // announcement and before the season's own intro scene; unassigned: none.
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData _introPlotPoint;
    // The intro's clips (the intro blueprint's asset, in the bundle "intro").
    std::string _introSequenceAssetName = "IntroSequence.asset";
    // The music loop's resource path; empty when the scene sets none.
    std::string _gameMusicLoop = "Audio/GameMusicLoop";
    std::string _seasonTitleStinger = "Audio/SeasonTitleStinger";
    // How the intro's clips are shown (the scene's intro blueprint).
    std::function<void(IntroSequence&)> introPresenter;
    // The intro's clips, read from the loaded bundle "intro", and each clip's
    // delay before its next button shows.
    std::function<std::vector<std::shared_ptr<IntroSequenceData>>()> loadIntroClips;
    std::vector<float> introButtonDelays;
    // The welcome back, on the service manager's node (the "Loading" scene sets it):
    // told of every pause and resume, and asked at the end of the start-up.
    Engine::Ref<Services::GameWelcomeBackService> welcomeBack;
    // The sequence queue of the service manager's node (the "Loading" scene sets it): the credits' dialogs
    // wait in it.
    Engine::Ref<SequenceService> creditSequences;
    // Makes the remote store service (the backend's cloud save); none: the
    // device's files only.
    static std::function<std::shared_ptr<Moorfield::GenericStore::IStoreService>()> remoteStoreService;
    // At start-up, instead of the welcome back: resumes a season finale whose
    // boss fight the game was left in; true when it did. Null: none.
    static std::function<bool()> resumeBossFight;
    // The start-up's feature tutorials (the costume tutorial, then the
    // collectors'), each offered once the screens are free; the completion
    // runs once, after it or at once. Null: none is offered.
    static std::function<void(SeasonTutorials::Kind, std::function<void()>)> seasonTutorial;
    // Runs seasonTutorial for the kind once the screens are free (no story
    // scene, no dialog open or loading), waiting at most 240 s; `end` runs
    // once either way.
    static Engine::Routine SeasonTutorialWhenFree(SeasonTutorials::Kind kind, std::function<void()> end);
    // The first start's tutorial (the current season's intro scene) over the
    // map, from `fromStep` (0: its beginning; a step it told onResumePoint
    // before); true when it plays, and then onComplete runs at its end.
    // Null, or false: the first start has none.
    struct FirstStartTutorial {
        size_t fromStep = 0;
        std::function<void(size_t step)> onResumePoint;
        std::function<void()> onComplete;
    };
    static std::function<bool(FirstStartTutorial)> playFirstStartTutorial;

    // What the start-up sequences do through the program's services.
    struct StartUpHooks {
        // The save was loaded from the device while it is to be loaded through
        // the game-services account: the account link is told the connection
        // is lost and the device's game services are signed out of.
        std::function<void()> gameServicesDisconnected;
        // A first start's announcement of its season: hides the top and
        // bottom HUD and opens the new-season dialog over the opaque black;
        // true when it opened, and then `closed` runs once it closes. Null,
        // or false: the first start has none (a scripted start without its
        // tutorial).
        std::function<bool(std::function<void()> closed)> showFirstSeason;
        // Plays the game's intro scene (`_introPlotPoint`) in the story
        // dialog; true when it plays, and then `done` runs at its end. Null,
        // or false: there is none to play.
        std::function<bool(std::function<void()> done)> playIntroScene;
        // The screens' overlay in opaque black.
        std::function<void()> showBlackOverlay;
        // The start screen with the top and bottom HUD taking input; the overlay goes.
        std::function<void()> showStartScreen;
        // The first start is over: the trades' schedule starts (the trade state kept).
        std::function<void()> queueFirstTrade;
    };
    static StartUpHooks& startUpHooks();

    // Converts the spare unlock shards of every character the player owns into
    // that character's cards, one conversion dialog sequence for each.
    void QueueShardConversionDialogs();
    // The device is connected (true): once, the prompt to restart the game so
    // the save of the game-services account loads.
    void HandleConnectionStatusUpdate(bool connected);

    // --- state --------------------------------------------------------------------
    bool _userDataReceived = false;
    bool _purchaseDataReceived = false;
    bool _hasUsersTosPermission = false;
    bool _massRebootQueued = false;
    std::vector<std::string> _newGSObjects;
    std::optional<Moorfield::GenericStore::LoadMethod> _remoteUserLoadMethod;
    std::deque<std::function<void()>> _resetGameQueue;
    Engine::DateTime _eventStartTimeFromBackend;
    Engine::DateTime _eventEndTimeFromBackend;
    // The intro's node while it runs.
    Engine::Ref<Engine::Node> _introNode;
    // The start-up sequences queued by the bootstrap, by name, in order.
    std::vector<std::string> queuedStartUpSequences;
    bool bootstrapDone = false;
    bool savedForQuit = false;
    // Hours and minutes skipped by the last SimulateTime (developer controls).
    int64_t lastSimulatedSeconds = -1;

    bool HasUserTrackingPermission() const;
    bool isGenericStoreLoaded() const { return bootState().genericStoreLoaded; }
    // Raised once, right after isGenericStoreLoaded becomes true.
    Engine::OwnedEvent<GameController> onGenericStoreLoaded;
    bool introSequenceActive() const { return _introSequenceRoutine && !_introSequenceRoutine.IsDone(); }
    bool IsAssetManagerReady() const;
    bool CanShowIntroSequence() const;
    void RegisterEventDatesFromBackend(Engine::DateTime start, Engine::DateTime end);
    void StartLoadGame();
    // Takes part in `boot` (before Start), the sequence shared with the preloader.
    void JoinBoot(std::shared_ptr<BootSequence> boot);

    // The controller's steps, in the order of boot/BootSteps.cpp.
    Engine::Routine BootOpenStore();
    Engine::Routine BootTermsAccepted();
    Engine::Routine BootConnectionWait();
    Engine::Routine BootReplyHandlers();
    Engine::Routine BootLoadSave();
    void MakeAccountDeletion(BackendServiceCallManager* backend);
    Engine::Routine BootGameInitialized();
    std::string GetZenDeskUrl() override;

    void OnGenericStoreLoaded(Moorfield::GenericStore::LoadMethod method,
                              const std::optional<Moorfield::GenericStore::GSError>& error);
    void OnRetryLoadGameConfirmed();

    // Pause, resume, quit and the developer time skip.
    void HandleApplicationPause(bool paused);
    void HandleApplicationQuit();
    // The last save of a game that quits, once: before the quit's teardown
    // drops the save store (the exit dialog's quit, the program's own quit),
    // or when the application ends unannounced. With `cloudDone` the one save
    // goes to the device's files and to the cloud alike (the files are written
    // before this returns); `cloudDone` hears, on the main thread, the cloud's
    // outcome: no error once the cloud holds the save, else why not. False
    // (and nothing heard) when the game does not run yet or has saved for the
    // quit already.
    bool SaveForQuit(
        std::function<void(const std::optional<Moorfield::GenericStore::GSError>& cloud)> cloudDone = {});
    void SimulateTime(int hours, int minutes);
    // The return-ad reminder: scheduled for the active content when the game
    // closes or loses focus, moved to the other content on a switch.
    void ScheduleNotficiationForWelcomeBacksOnClosed();
    void ScheduleWelcomeBackNotificaitonOnContentChanged(UserDataContent next, UserDataContent previous);

    // Reset, reload and quit.
    void ResetGame() override;
    void GCNextFrame();
    void SetupGameReloadController();
    GameReloaderController* gameReloaderController() const { return _gameReloaderController.get(); }
    MassRebootTracker* massRebootTracker() const { return _massRebootTracker.get(); }
    void PromptMassRebootGame();

    // The bootstrap.
    void StartOnGameBootStartRoutine();

    // The A/B group that a numeric backend uid gives: odd "A", even "B"; empty otherwise.
    static std::string TestGroupForUid(const std::string& uid);
    // Reports the player's premium-currency test group once per test name of
    // the store configuration (the name is saved in the player's record first).
    void TrySendABTestEvent();

    // The reload dialog of a too long pause was shown.
    bool reloadDialogShown = false;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override { HandleApplicationPause(paused); }
    void OnApplicationQuit() override { HandleApplicationQuit(); }

private:
    void SetupGenericStore();
    Engine::Routine LoadGame();
    Engine::Routine UpdateTosVersionViewed();
    void ShowTosPreAssetLoad();
    void ShowLoadErrorDialog(const std::string& message);
    void OnUserLoaded();
    Engine::Routine ShowIntroSequence();
    // Keeps the first start's tutorial's step in the player's record and
    // saves it with the progress (after a story scene's block, with the next save).
    void SaveTutorialStep(int32_t step);
    // A local save whose end is logged: "[GameController] WHAT is saved" (or not, and why).
    void SaveLocally(const std::string& what);
    void OnUserDataReceived(const Engine::Json& value);
    void OnBackendDataOverride(const Engine::Json& value);
    Engine::Routine ShowOverrideDialog();
    Engine::Routine WaitForLoadedUser(std::string uid);
    void OnPurchasedDataReceived(const Engine::Json& value);
    Engine::Routine OnGameBootstrap();
    Engine::Routine PromptMassRebootGameRoutine(std::function<void()> onEnd);
    void QueueStartUpSequence(const std::string& name, std::function<void(std::function<void()>)> sequence);

    Engine::RoutineHandle _introSequenceRoutine;
    std::unique_ptr<MassRebootTracker> _massRebootTracker;
    std::unique_ptr<GameReloaderController> _gameReloaderController;
    std::unique_ptr<Features::AccountDeletion::AccountDeletionController> _accountDeletionController;
    bool _accountDeletionStarted = false;
    std::vector<Engine::Subscription> _subscriptions;
    bool _joinedBoot = false;
    Engine::Lifetime _lifetime;
    bool _restartPromptShown = false;
    void ReturningPlayerEntry(std::function<void()> onEnd);
    Engine::Routine WaitToPromptRestart();
    // The first start's announcement of its season, once the intro's clips are over.
    Engine::Routine ShowFirstSeasonAfterIntro(std::function<void()> onEnd);
};
