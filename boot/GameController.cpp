/*
 * Carries the game from opening the save store to a player in the map, and handles pause, quit,
 * simulated time and reset afterwards. The boot coroutines wait on the shared boot state and raise
 * its flags; the store's callback takes over the loaded roots, which the session events, the intro
 * and the later steps build on. Once initialized, the bootstrap queues the start-up dialogs and
 * tutorials in the sequence service, and each of them must call the end function it receives so
 * that the next can run. The settings' blockSaving flag is shared by the load, the account
 * deletion, a backend override and an overlong pause. Callbacks given to the backend and the store
 * carry a lifetime watch, because a reply can come after the controller has gone.
 */
#include "boot/GameController.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdBonusRunner.h"
#include "analytics/ports/Telvar.h"
#include "analytics/sdk/BugSnagReporter.h"
#include "app/ApplicationVersion.h"
#include "app/FeatureSettings.h"
#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "assets/BootAssets.h"
#include "backend/AccountDeletionController.h"
#include "backend/BackendClient.h"
#include "boot/AdsStartUp.h"
#include "boot/BootHooks.h"
#include "boot/BootSteps.h"
#include "boot/BootTexts.h"
#include "boot/CreditStartUp.h"
#include "boot/GameReset.h"
#include "boot/MainScreens.h"
#include "boot/NotificationsStartUp.h"
#include "boot/PlatformStartUp.h"
#include "boot/Preloader.h"
#include "boot/TelvarStartUp.h"
#include "characters/ShardUtilities.h"
#include "characters/screens/ConversionDialog.h"
#include "characters/screens/ScreenServices.h"
#include "core/time/DateTimeExtensions.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/records/TradeState.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "economy/trades/TradeService.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WebForm.h"
#include "events/EventService.h"
#include "map/GameMapScreen.h"
#include "map/LiquorAdController.h"
#include "map/MapTexts.h"
#include "platform/news/GameNewsService.h"
#include "platform/ports/LocalNotifications.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/ports/NotificationQueries.h"
#include "player/ports/UserService.h"
#include "player/records/SaveRoots.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"
#include "story/PlotPointDialog.h"
#include "ui/GameScreenManager.h"
#include "ui/TOSDialog.h"
#include "ui/UiTexts.h"
#include "ui/YesNoDialog.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Moorfield::GenericStore::Category;
using Moorfield::GenericStore::GenericStore;
using Moorfield::GenericStore::GSErrorType;
using Moorfield::GenericStore::LoadMethod;
using Moorfield::GenericStore::StoreServiceType;
using Moorfield::Services::AssetManagement::BootAssets;
using Moorfield::Services::Telvar::Telvar;

void SendGameAction(const std::string& action, const std::string& source) {
    Telvar::Instance().SendEvent(Moorfield::Services::Telvar::GameActionEvent(action, source));
}

void Note(const std::string& text) {
    Engine::Log(Engine::LogType::Log, "[GameController] " + text);
}

GenericStore& ControllerStore() {
    return GenericStore::instance();
}

// Can be null early in the boot, so the callers here test the pointer before reading from it.
DataManager* ControllerData() {
    return DataManager::instance();
}

// Month, day and year without leading zeros: the seventh of March 2024 gives "3/7/2024".
std::string UtcDate() {
    const Engine::DateTime now = UnixTimerService::SafeNow(true);
    return std::to_string(now.Month()) + "/" + std::to_string(now.Day()) + "/" + std::to_string(now.Year());
}

// The saved roots the controller holds, read out of the loaded save.
struct TakenRoots {
    // The three pointers are filled together by TakeRoots, so none of them is null afterwards: a
    // root that was not found has been replaced by a fresh one.
    std::shared_ptr<User> user;
    std::shared_ptr<UserProgressData> permanent;
    std::shared_ptr<UserProgressData> event;
    // "UserData", "SeasonData", "EventData" for each root made fresh.
    std::vector<std::string> newObjects;
};

// The root under `key`; a fresh one, stored in the save, where the save has
// none or holds another type there.
template <class T>
std::shared_ptr<T> TakeRoot(GenericStore& store, const std::string& key, const std::string& freshName,
                            std::vector<std::string>& newObjects) {
    // The factory notes the name at the moment it runs, so a root made inside Get is reported as
    // new just like one made below.
    auto record = store.Get<std::shared_ptr<T>>(
        [&] {
            newObjects.push_back(freshName);
            return std::make_shared<T>();
        },
        key);
    // Get can still come back null, when the value under the key is not a T. The replacement is
    // then put into the store by hand; without the Set it would live in the controller alone and
    // no save would contain it.
    if (!record) {
        record = std::make_shared<T>();
        newObjects.push_back(freshName);
        store.Set(key, Moorfield::GenericStore::GSObjectPtr(record));
    }
    return record;
}

// An empty newObjects afterwards means that all three roots were found, which the load's callback
// logs as a found save. A single missing root is enough for the list to be filled, even though the
// other two are the player's old ones.
TakenRoots TakeRoots(GenericStore& store) {
    TakenRoots taken;
    taken.user = TakeRoot<User>(store, "user", "UserData", taken.newObjects);
    taken.permanent = TakeRoot<UserProgressData>(store, "progress", "SeasonData", taken.newObjects);
    taken.event = TakeRoot<UserProgressData>(store, "event", "EventData", taken.newObjects);
    return taken;
}

// Gives 0 as long as the configuration is not there, so a caller that records an acceptance has to
// wait for the data first, as UpdateTosVersionViewed does.
int32_t TosVersion() {
    DataManager* data = ControllerData();
    const CoreConfigurationData* config = data ? data->coreConfigurationData() : nullptr;
    return config ? config->tosVersion() : 0;
}

}  // namespace

// Null when there is no controller and also when the current one is of another type, since the
// cast fails in both cases.
GameController* GameController::instance() {
    return dynamic_cast<GameController*>(BaseGameController::instance());
}

// Ends the lifetime that the watches in the callbacks test: a backend or store reply that arrives
// later finds its watch false and does not touch the destroyed object.
GameController::~GameController() {
    _lifetime.End();
}

void GameController::Awake() {
    SetLateUpdateEnabled(true);  // runs the queued steps of a reset
    // A refused creation step leaves this object bare: no tracker, no subscription and no store
    // services are made for it.
    if (!CreationStep())
        return;
    // The tracker has to exist before its event can be subscribed to. OnDestroy goes the other way
    // round and drops the subscriptions before the tracker.
    _massRebootTracker = std::make_unique<MassRebootTracker>();
    _subscriptions.push_back(
        _massRebootTracker->onMassRebootRequired.Subscribe([this] { PromptMassRebootGame(); }));
    SetupGenericStore();
    isInitialized = false;
}

// Runs for the registered controller only; a second instance in the scene must not start the boot
// again.
void GameController::Start() {
    if (BaseGameController::instance() != this)
        return;
    // The first of two set-ups: no save is loaded yet, so OnUserLoaded repeats it when the user
    // record is there.
    TelvarStartUp::SetupTelvar(*this);
    // Without a uid the events are held back. WaitForLoadedUser lifts the hold once the backend's
    // user reply has come and the save is loaded.
    Telvar::Instance().SetDeferSendingEvents(ControllerStore().uid().empty());
    // Alone (no "Loading" gave it a boot shared with a preloader), the
    // controller runs its own steps.
    if (!bootSequence().started() && !_joinedBoot)
        AddBootSteps(bootSequence(), this, nullptr);
    bootSequence().Start();
}

// Has to be called before Start, where _joinedBoot decides whether the controller adds its own
// steps to the sequence. A null boot changes nothing, and the controller then boots alone.
void GameController::JoinBoot(std::shared_ptr<BootSequence> boot) {
    if (!boot)
        return;
    _joinedBoot = true;
    UseBootSequence(std::move(boot));
}

void GameController::StartLoadGame() {
    StartRoutine(LoadGame());
}

void GameController::SetupGenericStore() {
    auto& store = ControllerStore();
    if (auto* backend = BackendServiceCallManager::instance())
        (void)backend;
    // The boot's hooks are installed on the store and, further down, on the local service
    // separately, so a new service added here needs its own call if it is to have them.
    BootHooks::InstallStoreHooks(store);
    // Optional: with no factory wired, the store works with the device's files alone.
    if (remoteStoreService)
        store.AddStoreService(remoteStoreService());
    auto local = std::make_shared<Moorfield::GenericStore::LocalStoreService>();
    // The local service is switched on category by category; a category added to the save has to
    // be added to this list as well to be activated on the device.
    for (Category category : {Category::User, Category::PermanentProgression, Category::EventProgression})
        local->ActivateCategory(category);
    BootHooks::InstallStoreHooks(*local);
    store.AddStoreService(local);
}

// Read once, in Awake, so it has to be set before the controller is created.
std::function<std::shared_ptr<Moorfield::GenericStore::IStoreService>()> GameController::remoteStoreService;
// Returns true when it has taken the player back into the fight; the welcome back is then skipped.
std::function<bool()> GameController::resumeBossFight;
// Plays one tutorial and calls the given function at its end. While it is unset, the bootstrap
// queues no feature tutorial.
std::function<void(SeasonTutorials::Kind, std::function<void()>)> GameController::seasonTutorial;

// Looks once a frame whether a story dialog, a loading dialog or an open one still occupies the
// screens, for at most 240 seconds. `end` is called here when the wait gives up and is otherwise
// handed to the tutorial, so the queue is released either way.
Engine::Routine GameController::SeasonTutorialWhenFree(SeasonTutorials::Kind tutorial,
                                                       std::function<void()> end) {
    double waited = 0;
    while (waited < 240) {
        const GameScreenManager* screens = ScreenServices::Current().gameScreens;
        // A missing screen manager counts as busy, so in that case the wait runs on towards its
        // limit.
        if (screens != nullptr && PlotPointDialog::activePlotPointCount() < 1 &&
            !screens->isLoadingAsyncDialog() && screens->openDialogs().empty())
            break;
        co_yield nullptr;
        // Unscaled time, so that a slowed or stopped game clock does not stretch the limit.
        waited += Engine::Time::unscaledDeltaTime();
    }
    if (waited >= 240 || !seasonTutorial) {
        // The screens never came free: no tutorial this start.
        if (waited >= 240)
            Engine::Log(Engine::LogType::Warning,
                        "[GameController] the screens stayed busy: no feature tutorial this start");
        end();
    } else {
        seasonTutorial(tutorial, std::move(end));
    }
}

// Returns true when it has taken the tutorial over and will call onComplete itself. On false, or
// while it is unset, the caller ends the first start directly.
std::function<bool(GameController::FirstStartTutorial)> GameController::playFirstStartTutorial;

// Either source is enough: the flag covers an acceptance made in this run, before any save is
// loaded, and the user record covers one made in an earlier run.
bool GameController::HasUserTrackingPermission() const {
    return _hasUsersTosPermission || SaveRoots::HasAcceptedAnyTos(user);
}

bool GameController::IsAssetManagerReady() const {
    return BootAssets::isReady();
}

// Both bundles are needed. ShowIntroSequence requests only "intro" itself, and its wait goes on
// until "materials" is in too.
bool GameController::CanShowIntroSequence() const {
    return BootAssets::IsBundleLoaded("materials") && BootAssets::IsBundleLoaded("intro");
}

void GameController::RegisterEventDatesFromBackend(Engine::DateTime start, Engine::DateTime end) {
    _eventStartTimeFromBackend = start;
    _eventEndTimeFromBackend = end;
}

// Builds the support page's address with the facts about device, version and player in its query.
// The values go through the escape, because a device name with a space or an "&" would otherwise
// break the query apart.
std::string GameController::GetZenDeskUrl() {
    DataManager* data = ControllerData();
    const CoreConfigurationData* config = data ? data->coreConfigurationData() : nullptr;
    const Engine::DeviceFacts& device = Engine::Device::facts();
    const auto escape = [](const std::string& text) { return Engine::WebForm::Escape(text); };
    std::string platform;
    // The editor is tested first, so it reports itself whatever platform it runs as. A platform
    // that matches none of the three leaves the value empty, and the key is still sent.
    if (device.isEditor)
        platform = "editor";
    else if (device.platform == Engine::RuntimePlatform::Android)
        platform = "android";
    else if (device.platform == Engine::RuntimePlatform::IPhonePlayer)
        platform = "ios";
    std::string url =
        (config ? config->zenDeskRootUrl : std::string()) + "/?deviceModel=" + escape(device.deviceModel) +
        "&deviceOS=" + escape(device.operatingSystem) + "&version=" +
        escape(ApplicationVersion::instance ? ApplicationVersion::instance->version() : std::string()) +
        "&platformId=" + escape(SaveRoots::playerId(user)) + "&platform=" + escape(platform);
    auto& store = ControllerStore();
    const std::string gameServicesId = store.gameServicesID();
    if (gameServicesId.empty() || !store.loadDataUsingGameServiceID())
        url += "&gameServiceId=" + escape(gameServicesId);
    if (SaveRoots::purchased(user))
        url += "&mvp=yes";
    return url;
}

// --- start-up -------------------------------------------------------------------------

// The controller's steps (boot/BootSteps.cpp puts them in order).

Engine::Routine GameController::BootOpenStore() {
    auto& store = ControllerStore();
    store.Initialize();
    // Terms accepted in the device's save set the flag straight away. The dialog is shown only if
    // neither the save nor this run knows of an acceptance, so a retry through LoadGame does not
    // ask a second time.
    if (SaveRoots::HasAcceptedAnyTos(store.GetLocalUserData()))
        _hasUsersTosPermission = true;
    else if (!_hasUsersTosPermission)
        ShowTosPreAssetLoad();
    // BootConnectionWait reads the result of this polling.
    Moorfield::Core::ConnectionTester::StartConnectionPolling();
    co_return;
}

Engine::Routine GameController::BootTermsAccepted() {
    // Polled: the permission also follows the user record, which the save load
    // replaces wholesale.
    co_yield Engine::WaitForCondition{[this] { return HasUserTrackingPermission(); }};
    bootState().Raise(bootState().trackingPermission);
}

Engine::Routine GameController::BootConnectionWait() {
    // A device that reports no network at all has nothing to wait for: only a
    // change of its reachability could bring the connection within the wait.
    const auto deviceHasNetwork = [] {
        return Engine::Device::facts().internetReachability != Engine::NetworkReachability::NotReachable;
    };
    double waited = 0;
    // Three ways out: five seconds of frame time, a connection, or a device that reports no
    // network. The boot goes on in each case; with no network at all the loop ends before its
    // first frame.
    while (waited < 5 && !Moorfield::Core::ConnectionTester::isConnected() && deviceHasNetwork()) {
        co_yield nullptr;
        waited += Engine::Time::deltaTime();
    }
    Note(Moorfield::Core::ConnectionTester::isConnected() ? "connected"
                                                          : "no connection, going on without one");
}

Engine::Routine GameController::BootReplyHandlers() {
    // Waits on the flag rather than on HasUserTrackingPermission, as the user record may not be
    // loaded at this point. No reply handler is registered before the terms are accepted.
    co_yield Engine::WaitForCondition{[this] { return _hasUsersTosPermission; }};
    if (auto* backend = BackendServiceCallManager::instance()) {
        // Copied into the handlers below, which the backend may keep for longer than this
        // controller lives.
        auto alive = _lifetime.Watch();
        backend->AddAuxiliaryDataHandler("user", [this, alive](const Engine::Json& value) {
            if (alive)
                OnUserDataReceived(value);
        });
        backend->AddAuxiliaryDataHandler("purchased", [this, alive](const Engine::Json& value) {
            if (alive)
                OnPurchasedDataReceived(value);
        });
        // The credits wait in the run's reward loop until the screens can show them.
        backend->AddAuxiliaryDataHandler("credits",
                                         [](const Engine::Json& value) { CreditStartUp::Receive(value); });
        // Whether our server shows this player interstitials, in the main game and in the event.
        AdsStartUp::AddReplyHandlers(backend);
        // The push messages our server keeps for this account until a reply carries them.
        NotificationsStartUp::AddReplyHandlers(backend);
        MakeAccountDeletion(backend);
    }
    ControllerStore().Initialize();
}

// Waits for the assets, honours an account deletion, then starts the load. The result arrives in
// OnGenericStoreLoaded; this routine merely watches genericStoreLoaded, which OnUserLoaded raises,
// so a load that is turned away leaves it waiting until a later one succeeds.
Engine::Routine GameController::BootLoadSave() {
    Note("waiting for the boot bundles");
    BootState& state = bootState();
    if (!state.assetsLoaded) {
        const Engine::Wait assetsLoaded = UntilRaised(state.raised, [&state] { return state.assetsLoaded; });
        co_yield assetsLoaded;
    }
    co_yield nullptr;

    // The account deletion: the stored status acted on, the backend asked when
    // the device never asked; a deletion known to be under way or done keeps
    // the player's data unloaded.
    if (_accountDeletionController && !_accountDeletionStarted) {
        // A retried load passes here again; the flag keeps the stored status from being acted on
        // twice.
        _accountDeletionStarted = true;
        _accountDeletionController->OnStatusUpdated();
    }
    // Tested apart from the wait so that the note is written only when the load is really held up.
    if (!AcceptableAccountDeletionStatusToContinue()) {
        Note("an account deletion is under way: the save is not loaded");
        co_yield Engine::WaitForCondition{[this] { return AcceptableAccountDeletionStatusToContinue(); }};
    }

    Note("loading the save");
    auto alive = _lifetime.Watch();
    // The watch guards the callback, since the store can answer after the controller is destroyed.
    ControllerStore().LoadAsync(
        [this, alive](LoadMethod method, Moorfield::GenericStore::GSErrorOpt error) {
            if (alive)
                OnGenericStoreLoaded(method, error);
        },
        StoreServiceType::Both);
    // Whole milliseconds since the program started: 12.5 seconds are sent as "12500".
    SendGameAction("appInitialized", std::to_string(int64_t(Engine::Time::realtimeSinceStartup() * 1000)));
    // A load that fails asks to retry, which runs the load again (LoadGame).
    const Engine::Wait storeLoaded = UntilRaised(state.raised, [&state] { return state.genericStoreLoaded; });
    co_yield storeLoaded;
}

void GameController::MakeAccountDeletion(BackendServiceCallManager* manager) {
    auto* backend = dynamic_cast<BackendClient*>(manager);
    // Made once, also when a retried load comes through again, and only if the manager is a
    // BackendClient. With no controller made, AcceptableAccountDeletionStatusToContinue lets the
    // load go on.
    if (_accountDeletionController || !backend)
        return;
    using Features::AccountDeletion::AccountDeletionController;
    AccountDeletionController::Hooks hooks;
    // The settings are looked up at the call rather than captured, so the hook does nothing if
    // they are absent by then.
    hooks.blockSaving = [this, alive = _lifetime.Watch()](bool blocked) {
        if (alive && settings())
            settings()->blockSaving = blocked;
    };
    hooks.quitGame = [] { BaseGameController::QuitGame(); };
    // The return value tells the deletion controller whether the message could be shown: false
    // when this controller or its preloader is gone, in which case `done` has not been passed on
    // to anyone.
    hooks.bootMessage = [this, alive = _lifetime.Watch()](
                            const std::string& title, const std::string& message, const std::string& button,
                            std::function<void()> done) {
        Preloader* preloader = alive ? bootState().preloader.Get() : nullptr;
        if (!preloader)
            return false;
        preloader->ShowDialog(title, message, button, {}, std::move(done), true, !button.empty());
        return true;
    };
    // The struct's own defaults stand where no settings are available.
    AccountDeletionController::Intervals intervals;
    if (const GameSettings* tuning = settings()) {
        intervals.inProgressCallInterval = tuning->InProgressCallInterval;
        intervals.errorCallInterval = tuning->ErrorCallInterval;
    }
    _accountDeletionController =
        std::make_unique<AccountDeletionController>(*backend, std::move(hooks), intervals);
}

// BootLoadSave asks this repeatedly, so a status that changes during the wait releases the load
// without a restart.
bool GameController::AcceptableAccountDeletionStatusToContinue() const {
    using Gorsk::Network::AccountDeletionStatus;
    if (!_accountDeletionController)
        return true;
    // A device that never asked, or whose last question failed, has nothing
    // to honour yet: it plays (offline too) while the answer is awaited.
    const AccountDeletionStatus status = _accountDeletionController->CurrentAccountDeletionStatus();
    return status != AccountDeletionStatus::STATUS_IN_PROGRESS &&
           status != AccountDeletionStatus::STATUS_DONE;
}

Engine::Routine GameController::LoadGame() {
    // The start-up's load once more, after a failed one: the same steps in order.
    co_yield BootOpenStore();
    co_yield BootConnectionWait();
    co_yield BootReplyHandlers();
    co_yield BootLoadSave();
}

// Puts the terms up on the preloader, because the game's own screens do not exist this early.
// Without a preloader the error is logged and no permission is given, so the steps that need it
// keep waiting.
void GameController::ShowTosPreAssetLoad() {
    Preloader* preloader = bootState().preloader.Get();
    if (!preloader) {
        Engine::Log(Engine::LogType::Error, "[GameController] no preloader to show the terms", this);
        return;
    }
    auto alive = _lifetime.Watch();
    preloader->ShowToS([this, alive](DialogBase* dialog, std::function<void()>& onAccept) {
        // The preloader's own callback is copied because the reference belongs to this call, while
        // the button is pressed much later. The new callback runs it first, even if the controller
        // has gone, so that the dialog still closes.
        std::function<void()> close = onAccept;
        std::function<void()> accept = [this, alive, close] {
            if (close)
                close();
            if (!alive)
                return;
            // This flag alone releases the waiting boot steps. Recording the accepted version is
            // left to a routine of its own, since it needs data that is not loaded yet.
            _hasUsersTosPermission = true;
            StartRoutine(UpdateTosVersionViewed());
        };
        if (auto* terms = dynamic_cast<TOSDialog*>(dialog)) {
            terms->onAccept = accept;
            terms->Setup(nullptr, nullptr, {});
        } else if (auto* box = dynamic_cast<BasicDialog*>(dialog)) {
            box->Initialize("TERMS OF SERVICE",
                            "Please read and accept our Terms of Service and Privacy Policy to play.",
                            "ACCEPT", {}, accept, true, false, true);
        } else {
            accept();
        }
    });
}

Engine::Routine GameController::UpdateTosVersionViewed() {
    // Before the data is initialized TosVersion gives 0, so the real version could not be
    // recorded.
    co_yield Engine::WaitForCondition{[] {
        DataManager* data = ControllerData();
        return data && data->isInitialized();
    }};
    // At least 1 is recorded: a configured version of 3 is stored as 3, a configured 0 as 1, so an
    // acceptance leaves a number above zero in the record.
    SaveRoots::UpdateTosVersionViewed(user, std::max(TosVersion(), 1));
    ControllerStore().SaveAsync(nullptr, StoreServiceType::Local);
}

// Its button leads to OnRetryLoadGameConfirmed, which runs the whole load again. Without a
// preloader the message goes to the log and no retry is offered.
void GameController::ShowLoadErrorDialog(const std::string& message) {
    if (Preloader* preloader = bootState().preloader.Get())
        preloader->ShowDialog(
            "ERROR!", message, "OK", {}, [this] { OnRetryLoadGameConfirmed(); }, true, true);
    else
        Engine::Log(Engine::LogType::Error, "[GameController] " + message, this);
}

// Puts the failed load's dialog away before the new attempt, so the preloader is free to show its
// progress or another error.
void GameController::OnRetryLoadGameConfirmed() {
    if (Preloader* preloader = bootState().preloader.Get()) {
        preloader->Show();
        preloader->SetDialogInactive();
    }
    StartRoutine(LoadGame());
}

// Judges the load's result case by case: a tampered save with nothing in it, maintenance, a ban,
// and no data at all. An early return leaves genericStoreLoaded unraised, so the boot stays where
// it is. A tampered error with data in the root, and maintenance on a device that has its assets,
// go on with what the store holds.
void GameController::OnGenericStoreLoaded(LoadMethod method,
                                          const std::optional<Moorfield::GenericStore::GSError>& error) {
    // Kept for ReturningPlayerEntry, which has to know whether the save came from the device.
    _remoteUserLoadMethod = method;
    auto& store = ControllerStore();
    const auto root = store.data();
    if (error && error->type == GSErrorType::SaveTampered && (!root || root->data().Count() == 0)) {
        // Nothing usable was loaded, so saving is blocked until a later attempt succeeds;
        // otherwise the empty state could be written over the player's save.
        if (settings())
            settings()->blockSaving = true;
        ShowLoadErrorDialog(
            "There was an error loading the save data. Please make sure you are connected to the Internet "
            "and try "
            "again.\n(Error code: 0x65646974)");
        return;
    }
    if (error && error->type == GSErrorType::MaintenanceMode) {
        if (Preloader* preloader = bootState().preloader.Get()) {
            // Without assets from an earlier run there is nothing to play with during maintenance,
            // so the load ends here. With them the player is told and the load goes on.
            if (!BootAssets::HaveAssetsBeenPreviouslyDownloaded()) {
                preloader->ShowGameBlockingMaintenanceModeErrorDialog();
                return;
            }
            preloader->ShowContinueableMaintenanceModeDialog();
        }
    }
    // No retry is offered on this path and the roots are not taken, so a banned player gets no
    // further than the preloader.
    if (error && error->type == GSErrorType::UserBanned) {
        if (Preloader* preloader = bootState().preloader.Get())
            preloader->ShowBanDialog();
        return;
    }
    // Lifts the block that a failed earlier attempt may have set; without this a successful retry
    // would leave the game unable to save.
    if (settings())
        settings()->blockSaving = false;
    if (!root) {
        ShowLoadErrorDialog(
            "There was an error loading the save data. Please make sure you are connected to the Internet "
            "and try "
            "again.\n(Error code: 0x65646975)");
        return;
    }
    TakenRoots taken = TakeRoots(store);
    // WaitForLoadedUser polls this pointer, so setting it is also what lets the backend's user
    // reply be worked on.
    user = taken.user;
    permanentContentProgression = taken.permanent;
    eventContentProgression = taken.event;
    // Names are merged without repeats, so that each fresh root is reported by one createSaveData
    // event even after more than one load.
    for (const std::string& name : taken.newObjects)
        if (std::find(_newGSObjects.begin(), _newGSObjects.end(), name) == _newGSObjects.end())
            _newGSObjects.push_back(name);
    // A save found is told by its own time of saving, so the log shows which one is played.
    if (taken.newObjects.empty())
        Note("save found, saved at second " +
             std::to_string(store.LastModifiedTime(Moorfield::GenericStore::Category::User).Ticks() /
                            10000000));
    else
        Note("fresh save made");
    // Called last, because the session events and the intro's decision read the roots and the list
    // of fresh names.
    OnUserLoaded();
}

// Reports the session, counts it, starts the intro on a true first start and finally raises
// genericStoreLoaded. The raise comes last so that the waiting boot steps find all of this done.
void GameController::OnUserLoaded() {
    StartRoutine(Utilities::BugSnag::BugSnagReporter::instance().SetUserID());
    auto& store = ControllerStore();
    // A load that got this far met no ban, so a mark of 1 left in the store from before is taken
    // back.
    if (int32_t(store.userbanned()) == 1)
        store.SetUserbanned(GenericStore::UserBanInfo::UnBanned);
    TelvarStartUp::SetupTelvar(*this);  // now with the user as the events' player data
    // Only a fresh user record makes an install: a save that merely lacked its season or event
    // root belongs to an existing player.
    const bool isNew =
        _newGSObjects.end() != std::find(_newGSObjects.begin(), _newGSObjects.end(), "UserData");
    if (isNew) {
        Telvar::Instance().SendEvent(Moorfield::Services::Telvar::InstallEvent("new", "organic", "organic"));
        Telvar::Instance().SetUserProperty("installdate", UtcDate());
    }
    for (const std::string& name : _newGSObjects)
        SendGameAction("createSaveData", name);
    Telvar::Instance().SendEvent(Moorfield::Services::Telvar::SessionBeginEvent());
    Telvar::Instance().SetUserProperty("lastsessiondate", UtcDate());
    const std::string previous = store.previousUID();
    // The "!" marks a link as already reported. A previous uid "123" is sent once and stored as
    // "123!", which the next load recognizes and passes over.
    if (!previous.empty() && previous.find('!') == std::string::npos) {
        SendGameAction("AccountLink", previous);
        store.SetPreviousUID(previous + "!");
    }
    SaveRoots::CountSession(user);
    // A first start whose tutorial has begun was seen through its intro
    // before: the tutorial goes on where it was left.
    if (SaveRoots::IsFirstStart(user) && SaveRoots::FirstStartTutorialStep(user) < 0) {
        Note("first start: playing the intro");
        _introSequenceRoutine = StartRoutine(ShowIntroSequence());
    }
    bootState().Raise(bootState().genericStoreLoaded);
    onGenericStoreLoaded.Invoke();
}

Engine::Routine GameController::ShowIntroSequence() {
    // The boot's state tells the intro plays for as long as this routine runs.
    struct Playing {
        // Shares ownership of the state, so the destructor can still write to it when the
        // routine's frame is destroyed after the controller's own teardown has begun.
        std::shared_ptr<BootState> state;
        explicit Playing(std::shared_ptr<BootState> s) : state(std::move(s)) {
            state->Raise(state->introActive);
        }
        // Runs on each way out: normal end, early co_return, or a destroyed frame. The event is
        // invoked by hand, since waiters have to notice a cleared flag too.
        ~Playing() {
            state->introActive = false;
            state->raised.Invoke();
        }
    } playing(bootSequence().sharedState());
    // The condition waits in this routine also watch for a reset, and each is followed by a test
    // of it, so that no intro object is made or used while the game is being torn down.
    co_yield Engine::WaitForCondition{[this] { return isGameGoingToReset || IsAssetManagerReady(); }};
    if (isGameGoingToReset)
        co_return;
    // Shared with the error callback, which could be called after this routine has ended.
    auto loadFailed = std::make_shared<bool>(false);
    BootAssets::LoadBundle("intro", {},
                           [loadFailed](const Moorfield::Services::AssetManagement::AssetError& e) {
                               Engine::Log(Engine::LogType::Exception,
                                           "[GameController] the intro could not be loaded: " + e.message);
                               *loadFailed = true;
                           });
    bool* failed = loadFailed.get();  // the coroutine keeps the owner
    // A failed load sets its flag and ends the wait; watching the bundles alone would hang here,
    // as they would never be reported as loaded.
    co_yield Engine::WaitForCondition{
        [this, failed] { return isGameGoingToReset || *failed || CanShowIntroSequence(); }};
    if (isGameGoingToReset || *loadFailed) {
        _introSequenceRoutine = {};
        co_return;
    }
    Engine::Node* introNode = Engine::Node::Create("IntroSequence");
    // The boot can load its scene while the clips are running, and the node would disappear with
    // the old scene otherwise.
    introNode->SetSurviveSceneLoads();
    IntroSequence* intro = introNode->AddComponent<IntroSequence>();
    _introNode = introNode;
    // An unset loader and an empty list are treated alike: no clip is added to the component.
    if (auto clips = loadIntroClips ? loadIntroClips() : std::vector<std::shared_ptr<IntroSequenceData>>{};
        !clips.empty()) {
        for (auto& clip : clips)
            intro->_sequenceClips.push_back(clip);
    }
    intro->_showNextButtonTime = introButtonDelays;
    if (Preloader* preloader = bootState().preloader.Get())
        preloader->ShowContentDownloadContainer();
    if (introPresenter)
        introPresenter(*intro);
    // Started only after the clips, the button delays and the presenter are in place, as the
    // sequence works with them from its first step.
    intro->BeginSequence();
    // The reference turns false if the component is destroyed from elsewhere, and the wait then
    // ends just as it does on a finished intro. It lives in the coroutine's frame, so the pointer
    // captured below stays valid across the suspension.
    Engine::Ref<IntroSequence> introRef(intro);
    const Engine::Ref<IntroSequence>* watched = &introRef;
    co_yield Engine::WaitForCondition{
        [this, watched] { return isGameGoingToReset || !*watched || (*watched)->isFinished(); }};
    if (Engine::Node* n = _introNode.Get())
        Engine::Node::Destroy(n);
    if (isGameGoingToReset)
        co_return;
    // Keeps the loading screen up for a minimum time after the clips, so that it does not merely
    // flash by.
    co_yield Engine::WaitForSeconds{double(_minimumIntroSeqLoadScreenTime)};
    if (isGameGoingToReset)
        co_return;
    // Comes after the node's destruction and the minimum wait, so the intro is no longer on the
    // screen when its bundle is unloaded.
    BootAssets::UnloadBundleAssets("intro", false);
    co_yield nullptr;
    // The music comes with the sound kit; a missing loop or stinger is only
    // noted, so an intro never ends in a reset (and then another intro).
    if (_gameMusicLoop.empty() || !Engine::Resources::Load<Engine::Asset>(_gameMusicLoop))
        Engine::Log(Engine::LogType::Warning, "[GameController] the game music loop is missing", this);
    else if (_seasonTitleStinger.empty() || !Engine::Resources::Load<Engine::Asset>(_seasonTitleStinger))
        Engine::Log(Engine::LogType::Warning, "[GameController] the season title stinger is missing", this);
    Note("intro finished");
    _introSequenceRoutine = {};
}

Engine::Routine GameController::BootGameInitialized() {
    const BootState& state = bootState();
    // Data, scene and the "prefabs" bundles can become ready in any order, so all of them are
    // tested together each time.
    co_yield Engine::WaitForCondition{[&state] {
        DataManager* data = ControllerData();
        return data && data->isInitialized() && state.sceneLoaded &&
               BootBundlesOfGeneratorLoaded(state, "prefabs");
    }};
    // HandleApplicationPause and SaveForQuit do nothing until this is set, which keeps a
    // half-started game from reporting sessions or writing a save.
    isInitialized = true;
    bootState().Raise(bootState().controllerInitialized);
    Note("initialized");
    // Has to be in place before the invocation that follows, because that invocation is what
    // starts the bootstrap.
    _subscriptions.push_back(onInitialized.Subscribe([this] { StartOnGameBootStartRoutine(); }));
    InvokeOnInitialized();
    // The listener moves the return reminder whenever the player changes between the main game and
    // the event. Without a content mode there is nothing to follow.
    if (ContentMode* content = ContentMode::instance())
        _subscriptions.push_back(
            content->onContentChanged().Subscribe([this](UserDataContent next, UserDataContent previous) {
                ScheduleWelcomeBackNotificaitonOnContentChanged(next, previous);
            }));
}

void GameController::OnUserDataReceived(const Engine::Json& value) {
    // One reply is acted on in a run. Later ones are dropped, including those that reach a handler
    // registered again by a retried load.
    if (_userDataReceived)
        return;
    _userDataReceived = true;
    try {
        if (auto* backend = BackendServiceCallManager::instance()) {
            auto alive = _lifetime.Watch();
            backend->AddAuxiliaryDataHandler("backendDataOverride",
                                             [this, alive](const Engine::Json& override) {
                                                 if (alive)
                                                     OnBackendDataOverride(override);
                                             });
        }
        // The uid may arrive as text or as a number: "42" and 42 both become the text 42. If it is
        // missing the text stays empty, and TestGroupForUid then gives no group.
        std::string uid;
        if (value.is_object() && value.contains("uid"))
            uid = value["uid"].is_string() ? value["uid"].get<std::string>() : value["uid"].dump();
        StartRoutine(WaitForLoadedUser(uid));
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Warning, std::string("[GameController] user reply: ") + e.what(), this);
    }
}

// Takes the uid by value, since the coroutine goes on long after the reply it was read from is
// gone.
Engine::Routine GameController::WaitForLoadedUser(std::string uid) {
    // The reply can arrive before the save has been loaded, so the user pointer is looked at once
    // a second.
    while (!user)
        co_yield Engine::WaitForSeconds{1};
    // Releases the events that Start held back for a player without a uid.
    Telvar::Instance().SetDeferSendingEvents(false);
    co_yield Engine::WaitForCondition{[] {
        DataManager* data = ControllerData();
        return data && data->isInitialized();
    }};
    // A group that is already saved is kept; one is derived from the uid only for a player who has
    // none.
    if (SaveRoots::zoltCoinsTestGroup(user).empty())
        SaveRoots::SetZoltCoinsTestGroup(user, TestGroupForUid(uid));
    TrySendABTestEvent();
}

void GameController::TrySendABTestEvent() {
    DataManager* data = ControllerData();
    if (!user || !data || !data->storeConfigurationData)
        return;
    const std::string group = SaveRoots::zoltCoinsTestGroup(user);
    const std::string testName = data->storeConfigurationData->zoltCoinsAbTestName();
    UserData* record = user->userData().get();
    // The name is saved before the event goes out, so each test is reported once.
    if (group.empty() || testName.empty() || record == nullptr || record->zoltCoinsTestName() == testName)
        return;
    record->SetZoltCoinsTestName(testName);
    Telvar::Instance().SendEvent(Moorfield::Services::Telvar::ABTestEvent(testName, group));
}

// Splits players by the parity of their uid: "1007" is odd and gives "A", "-4" is even and gives
// "B". Text that is not an optional minus followed by digits gives an empty group, for which no
// test event is sent.
std::string GameController::TestGroupForUid(const std::string& uid) {
    // The largest 64-bit number, 9223372036854775807, has nineteen digits. A nineteen-digit text
    // above it passes this test and is caught by the exception handler around stoll instead.
    if (uid.empty() || uid.size() > 19)
        return {};
    size_t at = uid[0] == '-' ? 1 : 0;
    // A lone "-" has no digits to convert.
    if (at == uid.size())
        return {};
    for (size_t i = at; i < uid.size(); ++i)
        if (uid[i] < '0' || uid[i] > '9')
            return {};
    try {
        const long long number = std::stoll(uid);
        // Compared with zero rather than one, because the remainder of a negative odd number is
        // negative in C++: -3 % 2 is -1, and that has to count as odd.
        return number % 2 != 0 ? "A" : "B";
    } catch (const std::exception&) {
        return {};
    }
}

// Only a text value is acted on. Saving is blocked at once, while the dialog may come much later:
// in between, a save of the old state could overwrite what the backend has just transferred or
// reset.
void GameController::OnBackendDataOverride(const Engine::Json& value) {
    if (!value.is_string())
        return;
    if (settings())
        settings()->blockSaving = true;
    StartRoutine(ShowOverrideDialog());
}

Engine::Routine GameController::ShowOverrideDialog() {
    // The reply can come during the boot, so the dialog waits for the scene, the screen manager
    // and the data.
    co_yield Engine::WaitForCondition{[this] {
        DataManager* data = ControllerData();
        return bootState().sceneLoaded && ScreenManager::instance() && data && data->isInitialized();
    }};
    ScreenManager::instance()->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* component) {
        // The single button quits the game; the new data is loaded by the next start.
        if (auto* dialog = dynamic_cast<BasicDialog*>(component))
            dialog->Initialize(
                "Reset!", "Your data has been transferred or reset! Restart the game to continue!", "OK!", {},
                [] { BaseGameController::QuitGame(); }, true, false, true);
    });
}

void GameController::OnPurchasedDataReceived(const Engine::Json& value) {
    // Only the first reply of a run counts.
    if (_purchaseDataReceived)
        return;
    _purchaseDataReceived = true;
    bool purchased = false;
    // Accepts a JSON boolean and the texts "true" and "True". Other values, a number 1 included,
    // are recorded as not purchased.
    if (value.is_boolean())
        purchased = value.get<bool>();
    else if (value.is_string())
        purchased = value.get<std::string>() == "true" || value.get<std::string>() == "True";
    SaveRoots::SetPurchased(user, purchased);
}

// --- pause, resume, quit, time skip ------------------------------------------------

void GameController::HandleApplicationPause(bool paused) {
    // Before the initialization there is no session to end or begin, and the services used below
    // may not be there.
    if (!isInitialized)
        return;
    Services::GameWelcomeBackService* welcomeBack = this->welcomeBack.Get();
    // Reminders and the session's end come first, then the welcome back and the other listeners
    // are told. A pause may be the last thing the game experiences, so nothing here is put off to
    // a later frame.
    if (paused) {
        ScheduleNotficiationForWelcomeBacksOnClosed();
        Telvar::Instance().SendEvent(Moorfield::Services::Telvar::SessionEndEvent("", "", "Lost Focus"));
        if (welcomeBack != nullptr)
            welcomeBack->OnPause(true);
        InvokeOnApplicationPause(true);
        return;
    }
    Telvar::Instance().SendEvent(Moorfield::Services::Telvar::SessionBeginEvent());
    Telvar::Instance().SetUserProperty("lastsessiondate", UtcDate());
    TimerService* timer = TimerService::instance();
    if (!timer)
        return;
    // After a pause of acceptable length the timers catch up first, so the welcome back and the
    // listeners after it see the current time.
    if (!timer->ExtendedPauseDuration()) {
        timer->ForceUpdateNow();
        if (welcomeBack != nullptr)
            welcomeBack->OnPause(false);
        InvokeOnApplicationPause(false);
        return;
    }
    // On this path neither the welcome back nor the listeners are told of a resume. Saving stays
    // blocked and the dialog asks for a reload, so the stale state in memory is not written.
    if (settings())
        settings()->blockSaving = true;
    reloadDialogShown = true;
    Note("the pause was too long: reload the game");
    if (ScreenManager* screens = ScreenManager::instance()) {
        screens->ShowDialogAsync("BasicDialog", true, false, [](Engine::Component* component) {
            auto* dialog = dynamic_cast<BasicDialog*>(component);
            DataManager* data = ControllerData();
            const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
            if (dialog)
                dialog->Initialize(texts ? texts->Get(DataTexts::error).GetLocalized() : "Error",
                                   texts ? texts->Get(BootTexts::reloadGame).GetLocalized() : "", "", {}, {},
                                   true, false, true);
        });
    }
}

void GameController::HandleApplicationQuit() {
    // The listeners run before the save, so what they change on the way out is still written.
    InvokeOnApplicationQuit();
    SaveForQuit();
}

// Returns true only for the call that makes the quit's save. With `cloudDone` the save goes to the
// device and the cloud, and the function receives the cloud's outcome; without it, to the device
// alone. When the result is false `cloudDone` is not called, so the caller has to go on by itself.
bool GameController::SaveForQuit(
    std::function<void(const std::optional<Moorfield::GenericStore::GSError>& cloud)> cloudDone) {
    auto& store = ControllerStore();
    if (!isInitialized)
        return false;
    if (savedForQuit) {
        // The application ends after the quit's save (which waited for the
        // cloud): what changed since goes to the device's files, unless the
        // quit's teardown has dropped the store.
        if (!cloudDone && store.IsInitialized())
            store.SaveSync(StoreServiceType::Local);
        return false;
    }
    // Set before the work begins, so a second quit notice arriving meanwhile takes the short path
    // above instead of scheduling and saving again.
    savedForQuit = true;
    ScheduleNotficiationForWelcomeBacksOnClosed();
    // Comes ahead of both kinds of save, so a change made while deactivating is not lost.
    if (UserService* service = UserService::instance())
        service->Deactivate();
    if (!cloudDone) {
        Note("quitting: saving");
        store.SaveSync(StoreServiceType::Local);
        return true;
    }
    Note("quitting: saving, to the cloud too");
    // One save for both: the cloud gets the very save the files get, so the
    // next start finds one save in both places and asks nothing.
    store.SaveAsyncEach(
        [done = std::move(cloudDone)](Moorfield::GenericStore::GSErrorOpt,
                                      Moorfield::GenericStore::GSErrorOpt cloud) { done(cloud); },
        StoreServiceType::Both);
    // The save above finishes at some later time. Writing the device's files here as well means
    // they are complete when this returns, even if the process ends before the cloud answers.
    store.SaveSync(StoreServiceType::Local);
    return true;
}

namespace {

// These names identify the reminders both when they are scheduled and when they are cancelled.
// After a renaming, a reminder already waiting on a device under the old name could no longer be
// cancelled.
constexpr const char* kMainReturnAd = "WelcomeBackVideoAd";
constexpr const char* kEventReturnAd = "WelcomeBackVideoAdEvent";

// Cancels the reminder of one content and, when that content has a business
// that collects automatically, schedules the one of `scheduled`. A maximum time
// of zero (no settings arrived) schedules nothing: a reminder due at once is
// no reminder.
void MoveReturnAdReminder(const char* cancelled, UserDataContent scheduledContent, const char* scheduled,
                          int64_t maximumTime) {
    LocalNotifications* notifications = LocalNotifications::instance();
    const NotificationQueries* service = NotificationQueries::instance();
    if (!notifications || !service)
        return;
    // The cancel has to come first: on closing the game both names are the same, and the opposite
    // order would remove the reminder just scheduled. It also happens when no new reminder
    // follows.
    notifications->Cancel(cancelled);
    if (service->HasAutoCollectingBusiness(scheduledContent) && maximumTime > 0)
        notifications->Schedule(scheduled, maximumTime);
}

}  // namespace

// Renews the reminder of the content the player is in when the game is left. It runs at a pause
// and again at the quit; as the old reminder is cancelled each time, they do not pile up.
void GameController::ScheduleNotficiationForWelcomeBacksOnClosed() {
    const NotificationQueries* service = NotificationQueries::instance();
    const ContentMode* content = ContentMode::instance();
    // Without the player having been asked for permission, no reminder is touched.
    if (!service || !content || !service->notificationPermissionRequested())
        return;
    const FeatureSettings& features = FeatureSettings::instance();
    switch (content->contentMode()) {
        case UserDataContent::Permanent:
            if (features.GetFeature(FeatureSettings::Feature::MainReturnAdEnabled))
                MoveReturnAdReminder(kMainReturnAd, UserDataContent::Permanent, kMainReturnAd,
                                     features.mainReturnAdSettings().maximumTime);
            break;
        case UserDataContent::TimeLimitedEvent:
            if (features.GetFeature(FeatureSettings::Feature::EventReturnAdEnabled))
                MoveReturnAdReminder(kEventReturnAd, UserDataContent::TimeLimitedEvent, kEventReturnAd,
                                     features.eventReturnAdSettings().maximumTime);
            break;
        default:
            break;
    }
}

void GameController::ScheduleWelcomeBackNotificaitonOnContentChanged(UserDataContent /*next*/,
                                                                     UserDataContent previous) {
    const NotificationQueries* service = NotificationQueries::instance();
    if (!service || !service->notificationPermissionRequested())
        return;
    const FeatureSettings& features = FeatureSettings::instance();
    // Switches on the content being left. Leaving the main game cancels its reminder and schedules
    // the event's with the event's time; leaving the event does the reverse.
    switch (previous) {
        case UserDataContent::Permanent:
            if (features.GetFeature(FeatureSettings::Feature::MainReturnAdEnabled))
                MoveReturnAdReminder(kMainReturnAd, UserDataContent::TimeLimitedEvent, kEventReturnAd,
                                     features.eventReturnAdSettings().maximumTime);
            break;
        case UserDataContent::TimeLimitedEvent:
            if (features.GetFeature(FeatureSettings::Feature::EventReturnAdEnabled))
                MoveReturnAdReminder(kEventReturnAd, UserDataContent::Permanent, kMainReturnAd,
                                     features.mainReturnAdSettings().maximumTime);
            break;
        default:
            break;
    }
}

// Moves businesses, repeaters, ad bonus, trades, the map's ad and the event forward by the given
// time. Negative hours count as 0 and minutes are held within 0 to 59: 2 hours and 75 minutes
// become 2 * 3600 + 59 * 60 = 10740 seconds.
void GameController::SimulateTime(int hours, int minutes) {
    hours = std::max(hours, 0);
    minutes = std::clamp(minutes, 0, 59);
    // Calculated in 64 bits, because 596524 hours already make 2147486400 seconds, more than the
    // 32-bit maximum of 2147483647. The trades, the map's ad and the event take this full count;
    // businesses, repeaters and ad bonus take the capped one below.
    lastSimulatedSeconds = int64_t(hours) * 3600 + int64_t(minutes) * 60;
    // Beyond the largest whole-second count the businesses take, the skip is that count.
    const int32_t seconds =
        int32_t(std::min<int64_t>(lastSimulatedSeconds, std::numeric_limits<int32_t>::max()));
    UserDataService* player = UserDataService::instance();
    if (player != nullptr) {
        // Cleared before the businesses run, so that an earlier total is not mixed with what this
        // skip earns.
        player->ClearCashWhileAway();
        // Only the businesses of the current content are simulated; those of the other one stay as
        // they are.
        for (const std::shared_ptr<Business>& business : player->GetBusinesses(player->contentMode()))
            if (business != nullptr)
                business->SimulateTime(seconds);
    }
    RepeaterUtilities::SimulateTime(double(seconds));
    // The ad bonus ends the skipped time earlier; the player's update then
    // re-arms it, or ends it when the skip passed its end.
    AdBonusRunner::Installed().AdBonusSimulateTime(AdBonusRunner::Current(), seconds);
    if (player != nullptr)
        player->UpdateAdBonus();
    const Engine::TimeSpan span = Engine::TimeSpan::FromSeconds(double(lastSimulatedSeconds));
    if (const PlayerTrades* trades = PlayerTrades::instance(); trades != nullptr && player != nullptr)
        if (const std::shared_ptr<TradeState> state = trades->GetTradeState(player->contentMode())) {
            const Engine::DateTime spawn = state->tradeSpawnTime();
            // A default time means that no spawn is set, and moving it would invent one.
            if (spawn != Engine::DateTime()) {
                // Time is skipped by moving the stored moment back: a spawn time of 15:00 and a
                // skip of two hours give 13:00. The trade service is told afterwards, so that its
                // timers follow the new value.
                state->SetTradeSpawnTime(Moorfield::Core::DateTimeExtensions::SafeSubtract(spawn, span));
                if (TradeService* service = TradeService::instance())
                    service->UpdateTradeTimers();
            }
        }
    if (GameMapScreen* map = GameMapScreen::instance())
        if (LiquorAdController* liquorAd = map->liquorAdController.Get())
            liquorAd->SimulateTime(double(lastSimulatedSeconds));
    // The event's debug times move back with the skipped time.
    if (EventService* events = EventService::main())
        events->SimulateTime(span);
    // The welcome-back check, the timer crate and the store move with the
    // skipped time when their subsystems come.
}

// --- reset ---------------------------------------------------------------------------

void GameController::ResetGame() {
    // The content goes back to the main game while the services are still up, before the base
    // class begins the teardown and the "Reset" scene replaces the current one.
    if (ContentMode* content = ContentMode::instance())
        content->SetContentMode(UserDataContent::Permanent);
    Note("reset requested");
    BaseGameController::ResetGame();
    Engine::SceneManager::LoadScene("Reset");
}

// The empty step does nothing but use up one LateUpdate, which puts a frame between the reset
// steps queued before and after it.
void GameController::GCNextFrame() {
    _resetGameQueue.push_back([] {});
}

// Runs one queued step a frame, in the order they were queued.
void GameController::LateUpdate() {
    if (_resetGameQueue.empty())
        return;
    // The step is taken out of the queue before it runs. It may then queue further steps, and if
    // it is the last one and destroys the controller, OnDestroy finds the queue empty and does not
    // report a broken reset.
    auto action = std::move(_resetGameQueue.front());
    _resetGameQueue.pop_front();
    if (action)
        action();
}

void GameController::OnDestroy() {
    if (!_resetGameQueue.empty())
        Engine::Log(
            Engine::LogType::Error,
            "Destroyed GameController during an intermediate stage of the reset process.\nThis is breaking "
            "the reset process. Ensure that a reset step is not destroying the game controller "
            "inadvertently.\neg. Destroy(this.node) .",
            this);
    // The reloader was made with a reference to this controller, so it is released while the
    // controller is still whole.
    _gameReloaderController.reset();
    _subscriptions.clear();
    _massRebootTracker.reset();
    // Only the registered controller clears the shared pointer; the destruction of a refused
    // second one must leave the real one in place.
    if (BaseGameController::instance() == this)
        SetInstance(nullptr);
}

void GameController::SetupGameReloadController() {
    _gameReloaderController = std::make_unique<GameReloaderController>(*this);
}

void GameController::PromptMassRebootGame() {
    // The tracker may ask more than once while the prompt is waiting in the queue or open on the
    // screen; one prompt is enough.
    if (_massRebootQueued)
        return;
    SequenceService* sequences = SequenceService::instance();
    // The flag is still unset here, so a later request can try again once there is a sequence
    // service.
    if (!sequences)
        return;
    _massRebootQueued = true;
    sequences->QueueSequence(
        [this](std::function<void()> onEnd) { StartRoutine(PromptMassRebootGameRoutine(std::move(onEnd))); },
        240);
}

// Shows the forced reload message, waits for its button and resets the game. With no screen
// manager it resets without asking.
Engine::Routine GameController::PromptMassRebootGameRoutine(std::function<void()> onEnd) {
    ScreenManager* screens = ScreenManager::instance();
    if (!screens) {
        _massRebootQueued = false;
        if (onEnd)
            onEnd();
        ResetGame();
        co_return;
    }
    // Owned by the coroutine's frame and the dialog's callbacks together, so the button can set it
    // however late it is pressed.
    auto closed = std::make_shared<bool>(false);
    screens->ShowDialogAsync("BasicDialog", true, false, [closed](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        DataManager* data = ControllerData();
        const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
        if (dialog)
            dialog->Initialize(
                texts ? texts->Get(BootTexts::reloadGameTitle).GetLocalized() : "",
                texts ? texts->Get(BootTexts::massRebootForcedMessage).GetLocalized() : "",
                texts ? texts->Get(BootTexts::reloadButton).GetLocalized() : "OK", {},
                [closed] { *closed = true; }, true, false, true);
    });
    bool* done = closed.get();
    co_yield Engine::WaitForCondition{[done] { return *done; }};
    // The flag and the queue are released before the reset, so the sequence service is not left
    // waiting for a game that is being torn down.
    _massRebootQueued = false;
    if (onEnd)
        onEnd();
    ResetGame();
}

// --- bootstrap -------------------------------------------------------------------------

void GameController::SaveTutorialStep(int32_t step) {
    SaveRoots::SetFirstStartTutorialStep(user, step);
    // A story scene holds saving back for its few seconds: the step goes
    // with the next save after it.
    if (settings() && settings()->blockSaving) {
        Note("the tutorial's step " + std::to_string(step) + " waits for the next save");
        return;
    }
    SaveLocally("the tutorial's step " + std::to_string(step));
}

// Saves to the device alone and does not wait for the result; the outcome is logged with `what` as
// the start of the message. The callback holds its own copy of the text and no pointer to the
// controller, so it can run after the controller is gone.
void GameController::SaveLocally(const std::string& what) {
    ControllerStore().SaveAsync(
        [what](const Moorfield::GenericStore::GSErrorOpt& error) {
            if (error)
                Engine::Log(Engine::LogType::Error,
                            "[GameController] " + what + " was not saved: " + error->message);
            else
                Engine::Log(Engine::LogType::Log, "[GameController] " + what + " is saved");
        },
        StoreServiceType::Local);
}

// The hooks are shared under the name "boot" and filled in from elsewhere. Any of them can be
// unset, which is why each use tests the function first.
GameController::StartUpHooks& GameController::startUpHooks() {
    return Engine::Wired<StartUpHooks>("boot");
}

void GameController::ReturningPlayerEntry(std::function<void()> onEnd) {
    // Loaded from the device while the save belongs to the game-services
    // account: the player is told the account is disconnected.
    const bool fromDevice = _remoteUserLoadMethod && *_remoteUserLoadMethod == LoadMethod::DEVICE;
    // All three must hold for the notice: a save loaded from the device, a known game-services id,
    // and a save that is meant to load through that id. Otherwise the sequence ends at once.
    if (!fromDevice || ControllerStore().gameServicesID().empty() ||
        !ControllerStore().loadDataUsingGameServiceID()) {
        onEnd();
        return;
    }
    Note("the save was loaded from the device, not through the game-services account");
    if (startUpHooks().gameServicesDisconnected)
        startUpHooks().gameServicesDisconnected();
    ScreenManager* screens = ScreenManager::instance();
    const DataManager* data = ControllerData();
    const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
    if (screens == nullptr || texts == nullptr) {
        onEnd();
        return;
    }
    // The texts are fetched now and copied into the callback, as the dialog opens later.
    const std::string title = texts->Get(UiTexts::gameServicesDisconnectedTitle).GetLocalized();
    const std::string content = texts->Get(UiTexts::gameServicesDisconnectedContent).GetLocalized();
    const std::string ok = texts->Get(DataTexts::okButton).GetLocalized();
    // Exchanging the function for null on its first call means that the sequence ends once,
    // however often the dialog reports that it closed. If the dialog is missing or of another
    // type, the same function is called directly so the queue does not stall.
    auto end = std::make_shared<std::function<void()>>(std::move(onEnd));
    screens->ShowDialogAsync("BasicDialog", true, false, [=](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        if (dialog == nullptr) {
            if (*end)
                std::exchange(*end, nullptr)();
            return;
        }
        dialog->Initialize(title, content, ok, {}, {}, true, true, true);
        (void)dialog->onClosed
            .Subscribe([end](DialogBase*) {
                if (*end)
                    std::exchange(*end, nullptr)();
            })
            .Release();
    });
}

// The shards are converted here, while queueing; the dialogs that come later merely show the
// results. A dialog that cannot open therefore costs the player nothing.
void GameController::QueueShardConversionDialogs() {
    for (const std::shared_ptr<ShardData>& shard : ShardUtilities::GetShardsRequiringConversion()) {
        const std::optional<ConversionResult> result = ShardUtilities::ConvertRemainingShardsToCards(shard);
        // A shard that yields no result gets no dialog.
        if (!result)
            continue;
        QueueStartUpSequence("shard conversion", [result = *result](std::function<void()> onEnd) {
            ScreenManager* screens = ScreenManager::instance();
            if (screens == nullptr) {
                onEnd();
                return;
            }
            auto end = std::make_shared<std::function<void()>>(std::move(onEnd));
            screens->ShowDialogAsync(
                ConversionDialog::DIALOG_NAME, true, false, [end, result](Engine::Component* component) {
                    auto* dialog = dynamic_cast<ConversionDialog*>(component);
                    if (dialog == nullptr) {
                        if (*end)
                            std::exchange(*end, nullptr)();
                        return;
                    }
                    // Both stay empty where the texts are not available; the dialog still shows
                    // the result.
                    std::string title, description;
                    if (const DataManager* data = ControllerData())
                        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
                            title = texts->Get(MapTexts::shardConversionDialogTitle).GetLocalized();
                            description =
                                texts->Get(MapTexts::shardConversionDialogDescription).GetLocalized();
                        }
                    dialog->Setup(title, description, result);
                    (void)dialog->onClosed
                        .Subscribe([end](DialogBase*) {
                            if (*end)
                                std::exchange(*end, nullptr)();
                        })
                        .Release();
                });
        });
    }
}

Engine::Routine GameController::WaitToPromptRestart() {
    // No time limit: the player goes on playing offline, and the prompt comes whenever a
    // connection does.
    co_yield Engine::WaitForCondition{[] { return Moorfield::Core::ConnectionTester::isConnected(); }};
    HandleConnectionStatusUpdate(true);
}

void GameController::HandleConnectionStatusUpdate(bool connected) {
    if (!connected || _restartPromptShown)
        return;
    // Set before the dialog is requested, since that opens later and another report of a
    // connection could come in between.
    _restartPromptShown = true;
    ScreenManager* screens = ScreenManager::instance();
    const DataManager* data = ControllerData();
    const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
    if (screens == nullptr || texts == nullptr)
        return;
    Note("the game-services save waits for a restart");
    const std::string title = texts->Get(UiTexts::restartPromptTitle).GetLocalized();
    const std::string description = texts->Get(UiTexts::restartPromptDescription).GetLocalized();
    const std::string yes = texts->Get(UiTexts::restartPromptYesLabel).GetLocalized();
    const std::string no = texts->Get(UiTexts::restartPromptNoLabel).GetLocalized();
    screens->ShowDialogAsync("YesNoDialog", true, false, [=](Engine::Component* component) {
        auto* dialog = dynamic_cast<YesNoDialog*>(component);
        if (dialog == nullptr)
            return;
        dialog->Initialize(
            title, description, yes, no,
            [] {
                // The controller is looked up when the button is pressed, because the dialog may
                // still be open after the one that requested it has gone. The "no" button does
                // nothing, and the game goes on.
                if (GameController* controller = GameController::instance())
                    controller->ResetGame();
            },
            [] {});
    });
}

Engine::Routine GameController::ShowFirstSeasonAfterIntro(std::function<void()> onEnd) {
    // The hook may call this function and the line at the end may call it too; it empties itself
    // on the first call, so the sequence ends only once.
    auto end = std::make_shared<std::function<void()>>(std::move(onEnd));
    const auto once = [end] {
        if (*end)
            std::exchange(*end, nullptr)();
    };
    // The intro's clips come first: the announcement opens once they are over
    // (at once when they are).
    if (introSequenceActive())
        co_yield Engine::WaitForCondition{[this] { return isGameGoingToReset || !introSequenceActive(); }};
    // A true result means that the hook will call `once` when its dialog is over. In the other
    // cases, a coming reset, no hook or a refusal, the sequence ends here.
    if (isGameGoingToReset || !startUpHooks().showFirstSeason || !startUpHooks().showFirstSeason(once))
        once();
}

void GameController::StartOnGameBootStartRoutine() {
    StartRoutine(OnGameBootstrap());
}

// Puts a start-up sequence in the queue, where the order of the calls is the order the player
// should see. The name is noted even if there is no sequence service; the sequence itself is then
// dropped without running, and its end function is not called.
void GameController::QueueStartUpSequence(const std::string& name,
                                          std::function<void(std::function<void()>)> sequence) {
    queuedStartUpSequences.push_back(name);
    SequenceService* sequences = SequenceService::instance();
    if (!sequences) {
        Engine::Log(Engine::LogType::Warning, "[GameController] no sequence service for " + name, this);
        return;
    }
    sequences->QueueSequence(
        [name, sequence](std::function<void()> onEnd) {
            Engine::Log(Engine::LogType::Log, "[GameController] start-up sequence: " + name);
            sequence(std::move(onEnd));
        },
        240);
}

Engine::Routine GameController::OnGameBootstrap() {
    Note("bootstrap");
    // A frame later the other listeners of onInitialized have run, so the screens start on a
    // finished initialization.
    co_yield nullptr;
    // The screens follow the loaded player (sound flags, last screen) from here on.
    StartMainScreens(*this);
    // Read once for the whole bootstrap: the first-start entry clears the mark later, when the
    // choice between the two sets of sequences has long been made.
    const bool firstStart = SaveRoots::IsFirstStart(user);
    if (firstStart) {
        // A first start whose tutorial has begun had its announcement and its
        // intro scene at an earlier start: it goes on with the tutorial.
        const bool tutorialBegun = SaveRoots::FirstStartTutorialStep(user) >= 0;
        QueueStartUpSequence("new-season dialog", [this, tutorialBegun](std::function<void()> onEnd) {
            if (tutorialBegun || !startUpHooks().showFirstSeason) {
                onEnd();
                return;
            }
            StartRoutine(ShowFirstSeasonAfterIntro(std::move(onEnd)));
        });
        QueueStartUpSequence("intro story scene", [tutorialBegun](std::function<void()> onEnd) {
            // The black is shown even if no scene follows. It stays until the first-start entry
            // shows the start screen, which hides the map in the meantime.
            if (startUpHooks().showBlackOverlay)
                startUpHooks().showBlackOverlay();
            const ContentMode* content = ContentMode::instance();
            // The scene belongs to the main game and to an untouched first start; in the event,
            // after a begun tutorial or without a hook the sequence ends at once.
            if ((content && content->contentMode() != UserDataContent::Permanent) || tutorialBegun ||
                !startUpHooks().playIntroScene) {
                onEnd();
                return;
            }
            auto end = std::make_shared<std::function<void()>>(std::move(onEnd));
            const auto once = [end] {
                if (*end)
                    std::exchange(*end, nullptr)();
            };
            // On false the hook has not taken the scene over, so nobody else would end the
            // sequence.
            if (!startUpHooks().playIntroScene(once))
                once();
        });
        // The first season's intro scene is the first-start tutorial: it plays
        // over the live map, and only its end makes the start no longer the
        // first. What the player does in it is saved as it happens, and with
        // it the step the tutorial can go on at: a game left in the middle
        // goes on there at its next start, its progress kept.
        QueueStartUpSequence("first-start entry", [this](std::function<void()> onEnd) {
            auto alive = _lifetime.Watch();
            // `finish` exists in two copies, one in the tutorial's onComplete and one called below
            // when nobody takes the tutorial. They share this flag, so whichever runs second does
            // nothing.
            const auto ended = std::make_shared<bool>(false);
            auto finish = [this, alive, ended, onEnd = std::move(onEnd)] {
                if (*ended)
                    return;
                *ended = true;
                if (alive) {
                    Engine::Log(Engine::LogType::Log, "[GameController] the first start is over");
                    if (startUpHooks().queueFirstTrade)
                        startUpHooks().queueFirstTrade();
                    // The mark is cleared before the save that follows, and it is this save that
                    // makes the end last. A game left earlier comes back as a first start and goes
                    // on at its stored step.
                    SaveRoots::ClearFirstStart(user);
                    SendGameAction("firstStart", "main");
                    SaveLocally("the first start's end");
                }
                // Called outside the watch's test: the queue has to go on even if the controller
                // is gone.
                onEnd();
            };
            FirstStartTutorial tutorial;
            const int32_t saved = SaveRoots::FirstStartTutorialStep(user);
            // A negative step means that the tutorial has not begun, and 0 is its beginning.
            // Neither needs fromStep, so the default stays; a stored 4 makes it go on at step 4.
            if (saved > 0) {
                tutorial.fromStep = size_t(saved);
                Note("the first start's tutorial goes on at step " + std::to_string(saved));
            }
            tutorial.onResumePoint = [this, alive](size_t step) {
                // The save holds the step in 32 bits, so a larger number is ignored rather than
                // cut off.
                if (!alive || step > size_t(INT32_MAX))
                    return;
                SaveTutorialStep(int32_t(step));
            };
            tutorial.onComplete = finish;
            // The map, its HUD taking input, the black gone: the season's
            // intro scene plays over them.
            if (startUpHooks().showStartScreen)
                startUpHooks().showStartScreen();
            if (playFirstStartTutorial && playFirstStartTutorial(std::move(tutorial)))
                return;
            finish();
        });
    } else {
        if (SaveRoots::ShouldViewTos(user, TosVersion()))
            QueueStartUpSequence("terms dialog", [this](std::function<void()> onEnd) {
                auto alive = _lifetime.Watch();
                // The coroutine gets all it needs as parameters, which are copied into its frame.
                // Captures would belong to the temporary lambda object, which is destroyed while
                // the coroutine is still suspended.
                StartRoutine([](GameController* self, Engine::LifetimeWatch a,
                                std::function<void()> end) -> Engine::Routine {
                    // Points at the parameter in the coroutine's own frame, so it stays valid
                    // during the wait.
                    const Engine::LifetimeWatch* live = &a;
                    co_yield Engine::WaitForCondition{
                        [self, live] { return !*live || !self->introSequenceActive(); }};
                    // If the controller went away during the wait, the user record is left alone,
                    // but the sequence is still ended.
                    if (a)
                        SaveRoots::UpdateTosVersionViewed(self->user, TosVersion());
                    end();
                }(this, alive, std::move(onEnd)));
            });
        QueueStartUpSequence("returning-player entry",
                             [this](std::function<void()> onEnd) { ReturningPlayerEntry(std::move(onEnd)); });
        // A forced news item the player has not seen, once they have reached its season.
        QueueStartUpSequence("forced news", [](std::function<void()> onEnd) {
            GameNewsService* news = PlatformStartUp::News();
            // Without a news service there is nothing to show, and the sequence must be ended
            // here.
            if (news == nullptr) {
                onEnd();
                return;
            }
            news->GetNewsAndShowForced(std::move(onEnd));
        });
        // Only for returning players; the branch for a first start queues none of these.
        QueueShardConversionDialogs();
    }
    // The earnings of the time away were paid when the world became current;
    // the welcome back shows them, and the start-up goes on once it closes.
    QueueStartUpSequence("welcome back", [service = welcomeBack](std::function<void()> onEnd) {
        // A game left during the finale's boss fight goes back to the fight.
        if (resumeBossFight && resumeBossFight()) {
            // The player is already back in the fight, and the welcome back would open on top of
            // it.
            onEnd();
            return;
        }
        // Looked up when the sequence runs, which can be long after it was queued; the service may
        // have been destroyed by then.
        Services::GameWelcomeBackService* welcomeBack = service.Get();
        if (welcomeBack == nullptr) {
            onEnd();
            return;
        }
        welcomeBack->CheckWelcomeBack(welcomeBack->SessionTimeAway(), std::move(onEnd));
    });
    // The feature tutorials, once the screens are free (a story scene, a
    // dialog open or loading hold them back), for at most the sequence's
    // own time-out.
    for (const auto& [name, kind] : {std::pair{"costume tutorial", SeasonTutorials::Kind::Costume},
                                     std::pair{"collectors tutorial", SeasonTutorials::Kind::Collectors}}) {
        // With no tutorial hook neither of the two is queued, and no 240-second wait is spent on
        // them.
        if (!seasonTutorial)
            break;
        // A plain constant for the lambda to capture, since compilers differ on capturing a
        // structured binding.
        const SeasonTutorials::Kind which = kind;
        QueueStartUpSequence(name, [this, which](std::function<void()> onEnd) {
            StartRoutine(SeasonTutorialWhenFree(which, std::move(onEnd)));
        });
    }
    // A save loaded through the game-services account with its remote saves
    // held back: a restart, once connected, loads it properly.
    if (ControllerStore().blockRemoteDataSave() && ControllerStore().loadDataUsingGameServiceID()) {
        Note("the save of the game-services account holds its remote saves back");
        // Prompts at once when connected; otherwise a routine waits for the connection, so the
        // rest of the start-up is not held up.
        if (Moorfield::Core::ConnectionTester::isConnected())
            HandleConnectionStatusUpdate(true);
        else
            StartRoutine(WaitToPromptRestart());
    }
    // Queued last, so that the ad mediation's permission prompt comes after the dialogs and
    // tutorials before it.
    QueueStartUpSequence("ad start", [this](std::function<void()> onEnd) {
        // Here too the end function is a parameter and not a capture, so it lives in the
        // coroutine's frame during the one-second wait.
        StartRoutine([](std::function<void()> end) -> Engine::Routine {
            co_yield Engine::WaitForSeconds{1};
            // The ad mediation starts now: its tracking-permission flow and the network.
            AdsStartUp::StartAfterGameReady();
            end();
        }(std::move(onEnd)));
    });
    // Tells that the sequences have been queued, not that they have run; the player may still be
    // in the first of them.
    bootstrapDone = true;
}
