/*
 * Takes the running game down, either to start it again or to quit, and decides when a restart is
 * due. Both ways share RunFirstTeardownSteps followed by the steps of ResetQueue. A restart then
 * destroys the services and the controller's node and loads "Loading" once they are gone; a quit
 * saves first and waits a limited time for the cloud. MassRebootTracker raises an event when the
 * backend's count grows, while GameReloaderController resets the game itself after a long pause.
 */
#include "boot/GameReset.h"

#include "analytics/ports/Telvar.h"
#include "app/ResetQueue.h"
#include "app/ServiceManager.h"
#include "app/UnixTimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "assets/BootAssets.h"
#include "boot/BootHooks.h"
#include "boot/GameController.h"
#include "boot/Preloader.h"
#include "boot/StorySetUp.h"
#include "boot/TelvarStartUp.h"
#include "core/tasks/TaskManager.h"
#include "core/web/ConnectionTester.h"
#include "data/ports/RemoteConfigService.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "player/records/SaveRoots.h"
#include "save/GenericStore.h"

using Moorfield::Services::AssetManagement::BootAssets;

// The store is reset near the end because the story, the preloader and the tasks stopped before it
// may still be using it.
void RunFirstTeardownSteps() {
    // The scenes still playing end first: the save block they set is lifted.
    BootStory::Reset();
    if (Preloader* preloader = Preloader::instance())
        preloader->Reset();
    Moorfield::Core::ConnectionTester::StopConnectionPolling();
    Moorfield::Core::TaskManager::Reset();
    // Local saves already asked for are written before the reset drops the
    // store's generation; otherwise a reset right after a save loses it. A
    // cloud send still under way is let go by the reset: it ends on the main
    // thread, which cannot wait for it here (the quit's own cloud save has
    // ended before its teardown).
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    store.WaitForPendingLocalSaves();
    store.Reset();
    // The next start's controller installs them again where it sets the store up.
    BootHooks::ClearStoreHooks(store);
}

// --- GameResetter ------------------------------------------------------------------

void GameResetter::Awake() {
    _sceneLoaded = Engine::SceneManager::sceneLoaded().Subscribe([this](const std::string& scene) {
        if (scene == "Reset")
            RunReset();
    });
}

void GameResetter::OnDisable() {
    _sceneLoaded = {};
}

void GameResetter::RunReset() {
    // Unsubscribing first means that a second load of "Reset" cannot start another teardown on
    // this object.
    _sceneLoaded = {};
    Engine::Log(Engine::LogType::Log, "[GameResetter] resetting the game");
    RunFirstTeardownSteps();
    ResetQueue::RunResetSteps();
    // The two routines work as a pair: this one waits for the services and the controller to
    // disappear, the next one destroys them once the reset steps are done.
    StartRoutine(WaitUntilObjectsKilled());
    StartRoutine(WaitUntilResetQueueDone());
}

Engine::Routine GameResetter::WaitUntilObjectsKilled() {
    Engine::Ref<ServiceManager> services(ServiceManager::instance());
    // The controller gave up its instance as the reset began; it is found among the roots.
    Engine::Ref<GameController> controller;
    if (Engine::Node* node = Engine::Node::Find("GameController"))
        controller = node->GetComponent<GameController>();
    // Relies on the references turning empty when their objects are destroyed. If neither object
    // was found, "Loading" is loaded without a wait.
    while (services || controller)
        co_yield nullptr;
    Engine::Log(Engine::LogType::Log, "[GameResetter] loading the scene Loading");
    Engine::SceneManager::LoadScene("Loading");
}

Engine::Routine GameResetter::WaitUntilResetQueueDone() {
    // Steps may need several frames, so the services are removed only when none is left in the
    // queue.
    while (ResetQueue::ResetStepsCount() != 0)
        co_yield nullptr;
    RunDestroySequence();
}

// Runs to its end without yielding, so WaitUntilObjectsKilled cannot load the next scene between
// two of these steps.
void GameResetter::RunDestroySequence() {
    if (ServiceManager* services = ServiceManager::instance()) {
        services->RemoveAllServices<ServiceBase>();
        if (services->node())
            Engine::Node::Destroy(services->node());
    }
    Engine::Node* controllerNode = Engine::Node::Find("GameController");
    if (controllerNode)
        for (Engine::Node* child : controllerNode->children())
            Engine::Node::Destroy(child);
    // Downloaded bundles that are not loaded are skipped; only loaded ones have assets to unload.
    for (const std::string& bundle : BootAssets::GetAllDownloadedBundles())
        if (BootAssets::IsBundleLoaded(bundle))
            BootAssets::UnloadBundleAssets(bundle, true);
    Moorfield::Services::Telvar::Telvar::Instance().SetDeferSendingEvents(true);
    TelvarStartUp::RemoveLoggersForReset();
    if (controllerNode)
        Engine::Node::Destroy(controllerNode);
}

// --- GameTerminator and GameQuitComponent -------------------------------------------

void GameTerminator::QuitGame() {
    Engine::Application::Quit();
}

// One hook for the whole program rather than one per terminator: Begin's callback calls it even
// when the terminator that started the save has gone.
std::function<void(const std::optional<Moorfield::GenericStore::GSError>&)>& GameTerminator::onCloudSaved() {
    return Engine::Wired<std::function<void(const std::optional<Moorfield::GenericStore::GSError>&)>,
                         struct OnCloudSavedTable>("boot");
}

void GameTerminator::OnEnable() {
    _sceneLoaded = Engine::SceneManager::sceneLoaded().Subscribe([this](const std::string& scene) {
        if (scene != "Quit")
            return;
        _sceneLoaded = {};
        GameController* controller = nullptr;
        if (Engine::Node* node = Engine::Node::Find("GameController"))
            controller = node->GetComponent<GameController>();
        // The controller may be null here, when no such node exists; Begin then tears down without
        // saving.
        Begin(controller);
    });
}

void GameTerminator::Begin(GameController* controller) {
    Engine::Log(Engine::LogType::Log, "[GameTerminator] quitting");
    // What the player did since the last save is written, to the cloud too,
    // before the teardown drops the save store.
    const bool saving =
        controller != nullptr &&
        controller->SaveForQuit(
            [this, alive = _lifetime.Watch()](const std::optional<Moorfield::GenericStore::GSError>& cloud) {
                // A value here is the error that kept the save from the cloud; an empty optional
                // means the cloud holds it. Either outcome counts as an answer and ends the wait.
                if (cloud)
                    Engine::Log(Engine::LogType::Log,
                                "[GameTerminator] the cloud did not get the last save: " + cloud->message);
                if (const auto& hook = onCloudSaved())
                    hook(cloud);
                // The answer can arrive after the time limit, when this object may be destroyed,
                // so the member is written only while the lifetime watch holds.
                if (alive)
                    _cloudAnswered = true;
            });
    // When SaveForQuit returns false its callback never runs, so waiting would only use up the
    // whole time limit.
    if (!saving) {
        TearDown();
        return;
    }
    StartRoutine(TearDownWhenSaved());
}

Engine::Routine GameTerminator::TearDownWhenSaved() {
    // The limit is a fixed moment, computed once: starting at 100 s, the wait ends at 100 +
    // kCloudSaveSeconds at the latest, and earlier if the cloud answers.
    const double limit = Engine::Time::realtimeSinceStartup() + kCloudSaveSeconds;
    while (!_cloudAnswered && Engine::Time::realtimeSinceStartup() < limit)
        co_yield nullptr;
    if (!_cloudAnswered)
        Engine::Log(Engine::LogType::Warning, "[GameTerminator] the cloud did not answer in time: quitting");
    TearDown();
}

void GameTerminator::TearDown() {
    if (_tornDown)
        return;
    // Set before the steps run, so a call that comes back in from one of them returns at once.
    _tornDown = true;
    RunFirstTeardownSteps();
    try {
        ResetQueue::RunResetSteps();
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Error, std::string("[GameTerminator] ") + e.what());
    }
}

void GameTerminator::OnDisable() {
    _sceneLoaded = {};
}

void GameQuitComponent::Start() {
    StartRoutine(QuitAfterDelay());
}

Engine::Routine GameQuitComponent::QuitAfterDelay() {
    co_yield Engine::WaitForSeconds{kQuitDelaySeconds};
    // The cloud's answer may come later than the delay: the game ends once it has been torn down.
    Engine::Ref<GameTerminator> terminator(node()->GetComponent<GameTerminator>());
    // With no terminator on this node, or once it is destroyed, the loop ends and the game quits
    // after the delay alone.
    while (GameTerminator* t = terminator.Get()) {
        if (t->tornDown())
            break;
        co_yield nullptr;
    }
    GameTerminator::QuitGame();
}

// --- MassRebootTracker -------------------------------------------------------------

MassRebootTracker::MassRebootTracker() {
    if (auto* backend = BackendServiceCallManager::instance())
        backend->AddAuxiliaryDataHandler("massRebootCount",
                                         [this](const Engine::Json& value) { OnMassRebootCount(value); });
}

MassRebootTracker::~MassRebootTracker() {
    // The handler captures this object, so it must be taken out before the object goes.
    if (auto* backend = BackendServiceCallManager::instance())
        backend->RemoveAuxiliaryDataHandler("massRebootCount");
}

void MassRebootTracker::OnMassRebootCount(const Engine::Json& value) {
    if (!value.is_number_integer()) {
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        Engine::Log(Engine::LogType::Error,
                    "[MassRebootTracker] expected field massRebootCount to be an integer but "
                    "received " +
                        text);
        return;
    }
    const int64_t count = value.get<int64_t>();
    if (count < 0) {
        Engine::Log(
            Engine::LogType::Error,
            "[MassRebootTracker] expected massRebootCount to be positive, received " + std::to_string(count));
        return;
    }
    // The first count is only the baseline. Receiving 3, 3, 5, 4 stores 3, ignores the repeat,
    // stores 5 and raises the event once, then ignores 4.
    if (!_rebootCounter) {
        _rebootCounter = count;
        return;
    }
    if (count > *_rebootCounter) {
        _rebootCounter = count;
        onMassRebootRequired.Invoke();
    }
}

// --- GameReloaderController --------------------------------------------------------

GameReloaderController::GameReloaderController(BaseGameController& controller) : _controller(&controller) {
    TakeSettings();
    _pauseSubscription = controller.onApplicationPause.Subscribe([this](bool paused) { OnPause(paused); });
}

GameReloaderController::~GameReloaderController() = default;

// Returns whether the configurations have been fetched, not whether settings were found: a missing
// or malformed entry still gives true and leaves _reloadSettings as it was. A field that is absent
// or of the wrong type keeps its default.
bool GameReloaderController::TakeSettings() {
    auto* remote = Services::RemoteConfig::RemoteConfigService::instance;
    if (!remote || !remote->HasFetchedConfigs())
        return false;
    try {
        if (auto json = remote->FindSettings("GameReloadSettings"); json && json->is_object()) {
            GameReloadSettings settings;
            if (json->contains("isEnabled") && (*json)["isEnabled"].is_boolean())
                settings.isEnabled = (*json)["isEnabled"].get<bool>();
            if (json->contains("awayDurationInSeconds") && (*json)["awayDurationInSeconds"].is_number())
                settings.awayDurationInSeconds = (*json)["awayDurationInSeconds"].get<float>();
            _reloadSettings = settings;
        }
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Error, std::string("[GameReloaderController] ") + e.what());
    }
    return true;
}

void GameReloaderController::OnPause(bool paused) {
    // A controller that is going to reset has given the game up.
    BaseGameController* controller = _controller.Get();
    if (!controller || controller->isGameGoingToReset || !controller->user)
        return;
    // Settings may not have been fetched at construction, so each pause or resume tries again
    // until some are read; after that they stay fixed for this controller.
    if (!_reloadSettings)
        TakeSettings();
    if (!_reloadSettings || !_reloadSettings->isEnabled)
        return;
    if (paused) {
        isReloadImpending = false;
        // The pause time goes into the player's record and is saved before returning, since the
        // resume measures the absence from it.
        SaveRoots::SetLastPauseUTC(controller->user, UnixTimerService::SafeNow(true));
        Moorfield::GenericStore::GenericStore::instance().SaveSync(
            Moorfield::GenericStore::StoreServiceType::Local);
        return;
    }
    // A pause with a special reason excuses one resume from the check; the reason then falls back
    // to Default, so the next absence counts again.
    if (_pauseReason != PauseReason::Default) {
        _pauseReason = PauseReason::Default;
        return;
    }
    UnixTimerService::instance()->Update();
    const Engine::TimeSpan away = UnixTimerService::SafeNow(true) - SaveRoots::LastPauseUTC(controller->user);
    // Strictly longer: with a limit of 600, an absence of exactly 600 s continues the game and 601
    // s resets it.
    if (away.TotalSeconds() > _reloadSettings->awayDurationInSeconds) {
        // Raised before the reset starts, so code that runs during ResetGame can already see it.
        isReloadImpending = true;
        controller->ResetGame();
    }
}
