/*
 * Connects a signed-in game services id to a backend account and applies the outcome to the local
 * store. A sign-in result leads to a details request, and the reply or error then picks one path:
 * adopt the cloud save, let the player choose, add the link, or give up and sign out. These paths
 * meet in SetConnectionStatus, which writes the store and then tells the listeners. Callbacks that
 * finish later hold a watch on _lifetime and do nothing once the service is gone. A silent boot
 * that waits on the answer is released through its SilentBootRaceHandler, kept in _silentBoot
 * while a choice is open.
 */
#include "backend/PlatformSyncService.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "backend/BackendClient.h"
#include "backend/BackendReplies.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "save/GenericStore.h"
#include "sdk/gameservices/GameServicesKit.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Key = BackendError::BackendErrorTypeKey;

// Returns a reference into the reply, so the reply must outlive its use. The exceptions of the
// three readers are caught in OnGameServiceDetailsReceivedHandler, which turns them into an error
// dialog.
const Engine::Json& Required(const Engine::Json& reply, const char* name) {
    const Engine::Json* value = Engine::JsonMember(reply, name);
    if (!value)
        throw std::runtime_error(std::string("the reply has no \"") + name + "\"");
    return *value;
}

// Accepts whole numbers only: 3.0 is stored as a float and is refused. 2147483648 is held as
// unsigned and fails the first range check, while -2147483649 is signed and fails the second.
int32_t RequiredInt(const Engine::Json& reply, const char* name) {
    const Engine::Json& value = Required(reply, name);
    if (!value.is_number_integer())
        throw std::runtime_error(std::string("\"") + name + "\" is not an integer");
    // Read as a signed number a value above the signed range would wrap (2^64 - 1 read as -1).
    if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT32_MAX))
        throw std::runtime_error(std::string("\"") + name + "\" is out of range");
    const int64_t n = value.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX)
        throw std::runtime_error(std::string("\"") + name + "\" is out of range");
    return static_cast<int32_t>(n);
}

std::string RequiredText(const Engine::Json& reply, const char* name) {
    const Engine::Json& value = Required(reply, name);
    if (!value.is_string())
        throw std::runtime_error(std::string("\"") + name + "\" is not a text");
    return value.get<std::string>();
}

// Set by the constructor and cleared by the destructor only if it still points at that service, so
// a newer service built before the old one is destroyed stays installed.
PlatformSyncService* installed = nullptr;

// The deferred start-up check's wait; the watch ends it with its service.
Engine::Routine AfterStartUp(Engine::LifetimeWatch alive, double seconds, std::function<bool()> initialized,
                             std::function<void()> then) {
    // The fixed delay passes first, whatever the game's state; the start-up condition is looked at
    // only afterwards.
    co_yield Engine::WaitForSeconds{seconds};
    // A named condition, not a temporary of the yield: the compiler destroys a
    // yielded temporary's captures twice.
    std::function<bool()> started = [&alive, &initialized] {
        // A dead service or an absent hook also ends the wait, so the routine can't hang on a
        // condition that nobody will meet. The references point at the routine's own parameters,
        // which live as long as the routine does.
        return !alive || !initialized || initialized();
    };
    co_yield Engine::WaitForCondition{started};
    // The wait may have ended because the service went away, and `then` captures the service's
    // bare pointer, so the watch has to be asked again here.
    if (alive)
        then();
}

// Success must be the number 1 (1.0 passes too). A missing member, the boolean true or the text
// "1" all count as a refusal.
bool SucceededReply(const Engine::Json& reply) {
    const Engine::Json* success = Engine::JsonMember(reply, "success");
    return success && success->is_number() && success->get<double>() == 1;
}

}  // namespace

PlatformSyncService::PlatformSyncService(BackendClient& backend, Sdk::GameServices::GameServicesKit& kit,
                                         Hooks hooks)
    : _backend(backend), _kit(kit), _hooks(std::move(hooks)) {
    installed = this;
    IPlatformSyncService::SetInstance(this);
}

// The lifetime ends first, so that a callback still held by the backend, the kit or a dialog finds
// its watch dead before the members it would use are destroyed. Both global slots are cleared only
// if they still name this service.
PlatformSyncService::~PlatformSyncService() {
    _lifetime.End();
    if (installed == this)
        installed = nullptr;
    if (IPlatformSyncService::instance() == this)
        IPlatformSyncService::SetInstance(nullptr);
    _deferredCheck.reset();
}

PlatformSyncService* PlatformSyncService::instance() {
    return installed;
}

void PlatformSyncService::Initialize() {
    Moorfield::Core::Debug::Log("PlatformSyncService");
    _deferredCheck = std::make_unique<Moorfield::Core::Task>(AfterStartUp(
        _lifetime.Watch(), DEFERRED_CHECK_SECONDS, _hooks.isInitialized, [this] { DeferredStartUpCheck(); }));
}

// Only an empty stored id triggers the check; a player linked earlier is left alone. No race
// handler is passed, so a differing account is offered through confirmationDialog and not through
// the preloader.
void PlatformSyncService::DeferredStartUpCheck() {
    if (IsPlayerAuthenticated() && BackendClient::store().gameServicesID().empty())
        OnGameServicesAuthResponseReceivedHandler(true, nullptr, nullptr);
}

void PlatformSyncService::AuthenticateWithGameServices(AuthCallback onCompletion,
                                                       AlreadyAuthenticated isAlreadyAuthenticated) {
    if (_kit.IsSignedIn()) {
        // An existing session is reported through this callback alone and onCompletion is dropped
        // uncalled, so a caller that wants both outcomes passes both, as the overload without
        // parameters does.
        if (isAlreadyAuthenticated)
            isAlreadyAuthenticated(true, "");
        return;
    }
    if (!_kit.IsAvailable())
        return;
    _kit.Authenticate(std::move(onCompletion));
}

// Sends both outcomes to the one _authStatus event. A missing error text becomes an empty string,
// so listeners need not tell the two apart.
void PlatformSyncService::AuthenticateWithGameServices() {
    auto alive = _lifetime.Watch();
    AuthenticateWithGameServices(
        [this, alive](bool success, const std::optional<std::string>& error) {
            if (alive)
                _authStatus.Invoke(success, error.value_or(""));
        },
        [this, alive](bool success, const std::string& error) {
            if (alive)
                _authStatus.Invoke(success, error);
        });
}

// Drops the error text and the race handler and keeps the completion, which runs after a failed
// sign-in as well as after the backend's answer.
void PlatformSyncService::OnGameServicesAuthResponseReceivedHandler(bool success,
                                                                    const std::string& /*error*/,
                                                                    std::function<void()> completion,
                                                                    std::function<void()> /*raceHandler*/) {
    // The settings dialog's sign-in is never the boot's silent one.
    OnGameServicesAuthResponseReceivedHandler(success, std::move(completion), nullptr);
}

void PlatformSyncService::ShowAchievements() {
    Moorfield::Core::Debug::Log("PlatformSyncService: the game services have no achievements view here.");
}

void PlatformSyncService::StartLinkDeviceWorkflow() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    auto alive = _lifetime.Watch();
    screens->ShowDialogAsync(
        "LinkDevicePlatformDialog", true, false,
        [this, alive](Engine::Component* component) {
            auto* dialog = dynamic_cast<LinkDevicePlatformDialog*>(component);
            // The dialog arrives later, when the service may be gone. The cast also gives null for
            // a null component or one of another type, and then nothing is wired.
            if (!alive || dialog == nullptr)
                return;
            _currentChoosePlatformDlg = dialog;
            _platformDialogClosed = dialog->onClosed.Subscribe([this, alive](DialogBase* closed) {
                if (!alive)
                    return;
                if (auto* platform = dynamic_cast<LinkDevicePlatformDialog*>(closed)) {
                    // The choice callbacks are removed at closing, so a closed dialog can no
                    // longer start a choice handler.
                    platform->onSamePlatformChoiceSelected = nullptr;
                    platform->onAnotherPlatformChoiceSelected = nullptr;
                }
                // The reference is dropped only if it still names the dialog that closed; a newer
                // one opened in the meantime stays current.
                if (_currentChoosePlatformDlg.Get() == closed)
                    _currentChoosePlatformDlg = nullptr;
            });
            dialog->onSamePlatformChoiceSelected = [this, alive] {
                if (alive)
                    OnSamePlatformChoiceSelectedHandler();
            };
            dialog->onAnotherPlatformChoiceSelected = [this, alive] {
                if (alive)
                    OnAnotherPlatformChoiceSelectedHandler();
            };
        },
        DialogBase::UNDEFINED_DIALOG_LAYER);
}

// Does nothing without a dialog or with one already closed, so both choice handlers may call it
// without checking first.
void PlatformSyncService::ClosePlatformDialog() {
    if (LinkDevicePlatformDialog* dialog = _currentChoosePlatformDlg.Get())
        if (!dialog->isClosed())
            dialog->Close();
}

void PlatformSyncService::OnSamePlatformChoiceSelectedHandler() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    auto alive = _lifetime.Watch();
    screens->ShowDialogAsync(
        "LinkSamePlatformDialog", true, false,
        [this, alive](Engine::Component*) {
            // The choice dialog is closed from the callback and not before the call, so it stays
            // on screen if the next dialog is never reported.
            if (alive)
                ClosePlatformDialog();
        },
        DialogBase::UNDEFINED_DIALOG_LAYER);
}

void PlatformSyncService::OnAnotherPlatformChoiceSelectedHandler() {
    if (_hooks.showHelpDialog)
        _hooks.showHelpDialog();
    ClosePlatformDialog();
}

// The legacy id wins when there is one: legacy "A1" with local "B2" gives "A1". The result is both
// stored and later compared with the stored id, so changing this order would make linked players
// look mismatched.
std::string PlatformSyncService::GameServiceID() const {
    const std::string legacy = _kit.LegacyPlayerId();
    return legacy.empty() ? _kit.LocalPlayerId() : legacy;
}

bool PlatformSyncService::IsPlayerAuthenticated() const {
    return _kit.IsSignedIn();
}

// Without the hook onClosed is not run either, so any step placed in it, such as a game reset,
// depends on showDialog being set.
void PlatformSyncService::Dialog(const std::string& key, const std::string& title, const std::string& content,
                                 std::function<void()> onClosed) {
    if (_hooks.showDialog)
        _hooks.showDialog(key, title, content, std::move(onClosed));
}

void PlatformSyncService::SignOutIfSignedIn() {
    if (_kit.IsSignedIn())
        _kit.SignOut();
}

// Releases the boot kept for a pending choice, then forgets it. A second call finds nothing to do,
// which matters because a choice and the closing of its dialog both end up here.
void PlatformSyncService::StopSilentBoot() {
    if (_silentBoot)
        _silentBoot->StopWaitingForGameServices();
    _silentBoot.reset();
}

// Both values are written before the event is raised, so listeners that read the store see the new
// state.
void PlatformSyncService::SetConnectionStatus(bool loadDataUsingGameServiceID,
                                              const std::string& gameServicesID) {
    auto& store = BackendClient::store();
    store.SetLoadDataUsingGameServiceID(loadDataUsingGameServiceID);
    store.SetGameServicesID(gameServicesID);
    _accountLinked.Invoke();
}

// Leaves the stored id untouched, so the next connection request still compares against it.
void PlatformSyncService::SetConnectionStatus(bool loadDataUsingGameServiceID) {
    BackendClient::store().SetLoadDataUsingGameServiceID(loadDataUsingGameServiceID);
    _accountLinked.Invoke();
}

void PlatformSyncService::OnGameServicesAuthResponseReceivedHandler(
    bool success, std::function<void()> onCompleted, std::shared_ptr<SilentBootRaceHandler> silentBoot) {
    if (success) {
        RequestGameServicesConnection(std::move(onCompleted), std::move(silentBoot));
        return;
    }
    if (silentBoot)
        silentBoot->StopWaitingForGameServices();
    if (onCompleted)
        onCompleted();
}

void PlatformSyncService::RequestGameServicesConnection(std::function<void()> onCompleted,
                                                        std::shared_ptr<SilentBootRaceHandler> silentBoot) {
    // The id is asked about only if it is present and agrees with the store. With "A" signed in, a
    // stored "" or "A" passes; a stored "B", or an empty signed-in id, goes to the mismatch branch
    // below.
    const std::string signedIn = GameServiceID();
    const std::string stored = BackendClient::store().gameServicesID();
    const std::string playerId = _hooks.playerId ? _hooks.playerId() : std::string();
    if (!signedIn.empty() && (stored.empty() || stored == signedIn)) {
        auto alive = _lifetime.Watch();
        _backend.GetGameServiceDetails(
            signedIn, playerId,
            [this, alive, onCompleted, silentBoot](const Engine::Json& reply) {
                if (!alive)
                    return;
                // The handler catches its own parse errors, so the completion follows even a
                // malformed reply. It runs when the handler returns, which can be before the
                // player has chosen a save.
                OnGameServiceDetailsReceivedHandler(reply, silentBoot);
                if (onCompleted)
                    onCompleted();
            },
            [this, alive, onCompleted, silentBoot](const BackendError& error) {
                if (!alive)
                    return;
                // This must come before the sign-out, because the handler returns early without
                // any dialog when nobody is signed in.
                OnGameServiceDetailsBackendErrorHandler(error);
                // These two errors keep the session: one means the link is already there, and the
                // other starts a request to add it that still needs the signed-in id.
                if (error.errorType != Key::LINK_EXISTS && error.errorType != Key::INVALID_GAME_SERVICE_ID)
                    SignOutIfSignedIn();
                if (silentBoot)
                    silentBoot->StopWaitingForGameServices();
                if (onCompleted)
                    onCompleted();
            });
        return;
    }
    if (silentBoot)
        silentBoot->StopWaitingForGameServices();
    SignOutIfSignedIn();
    Dialog("BasicDialog", "gameServicesMismatchTitle", "gameServicesMismatchContent");
    if (onCompleted)
        onCompleted();
}

// Reads every value before anything is shown, so a bad reply throws without leaving a half-filled
// choice on screen.
SaveSummary PlatformSyncService::RemoteSummary(const Engine::Json& reply) {
    SaveSummary remote;
    // The season counts from zero in the reply, so 0 reads "Episode 1". The sum is done in 64 bits
    // because 2147483647 + 1 would overflow an int32_t.
    remote.seasonLabel = "Episode " + std::to_string(int64_t(RequiredInt(reply, "gameServiceSeason")) + 1);
    const std::string lastPlayed = RequiredText(reply, "gameServiceLastPlayed");
    const Engine::DateTime time = Backend::BackendReplies::ParseServerDate(lastPlayed, true);
    // A default DateTime is taken as the sign of a failed parse.
    if (time == Engine::DateTime())
        throw std::runtime_error("\"gameServiceLastPlayed\" is not a server date");
    remote.lastSaveLabel = Moorfield::GenericStore::GenericStore::GetLastSaveLabel(time);
    remote.zoltCoins = RequiredInt(reply, "gameServiceZoltcoins");
    remote.liquor = RequiredInt(reply, "gameServiceLiquor");
    return remote;
}

void PlatformSyncService::OnGameServiceDetailsReceivedHandler(
    const Engine::Json& data, std::shared_ptr<SilentBootRaceHandler> silentBoot) {
    try {
        // Read first, so a reply without the account id throws before the store or any save is
        // touched.
        const bool sameAccount = RequiredText(data, "gameServiceUID") == BackendClient::store().uid();
        const bool isSilentBoot = silentBoot && silentBoot->isSilentBoot;
        // Outside a silent boot the player gets the success dialog and the reset waits for its
        // closing. The handler is kept first because OnPlayerConfirmRemoteHandler releases it
        // through StopSilentBoot.
        if (sameAccount && !isSilentBoot) {
            _silentBoot = silentBoot;
            OnPlayerConfirmRemoteHandler();
            return;
        }
        if (sameAccount) {
            // silentBoot can't be null here: the same account without a silent boot has already
            // returned above. This path resets the game at once, with no dialog.
            silentBoot->StopWaitingForGameServices();
            if (_hooks.blockSaving)
                _hooks.blockSaving(true);
            BackendClient::store().ClearLocalStoreFiles();
            SetConnectionStatus(true, GameServiceID());
            if (_hooks.resetGame)
                _hooks.resetGame();
            return;
        }
        const SaveSummary remote = RemoteSummary(data);
        const SaveSummary device = _hooks.deviceSummary ? _hooks.deviceSummary() : SaveSummary{};
        auto alive = _lifetime.Watch();
        if (silentBoot && _hooks.preloaderSaveSelection) {
            // Kept before the hook is called, so that either choice can release the boot. If the
            // hook returns false, it stays kept for the confirmation dialog below.
            _silentBoot = silentBoot;
            const bool shown =
                _hooks.preloaderSaveSelection(remote, device, [this, alive](const std::string& choice) {
                    if (!alive)
                        return;
                    // The match is exact: "remote" in lower case would land in the last branch,
                    // which counts as declining and signs the player out.
                    if (choice == "REMOTE")
                        OnPlayerConfirmRemoteHandlerForPreloader();
                    else if (choice == "LOCAL")
                        OnPlayerChooseLocalHandler();
                    else {
                        SetConnectionStatus(false);
                        SignOutIfSignedIn();
                    }
                });
            if (shown)
                return;
        }
        if (_hooks.confirmationDialog)
            _hooks.confirmationDialog(
                remote, device,
                [this, alive] {
                    if (alive)
                        OnPlayerConfirmRemoteHandler();
                },
                [this, alive] {
                    if (alive)
                        OnPlayerChooseLocalHandler();
                },
                [this, alive] {
                    if (!alive)
                        return;
                    SetConnectionStatus(false);
                    SignOutIfSignedIn();
                },
                [this, alive] {
                    // Frees a boot that is still waiting when the dialog closes after a cancel.
                    // After a remote or local choice it has already been released, and this
                    // changes nothing.
                    if (alive)
                        StopSilentBoot();
                });
    } catch (const std::exception& e) {
        Dialog("BasicDialog", "Error",
               "There was an error retrieving Game Service Details. Please try again.");
        // The parameter is released directly, since a parse error can occur before the handler was
        // kept in _silentBoot.
        if (silentBoot)
            silentBoot->StopWaitingForGameServices();
        _silentBoot.reset();
        Moorfield::Core::Debug::LogError(
            std::string("PlatformSyncService: There was an error when parsing server response. \n ") +
            e.what());
    }
}

void PlatformSyncService::OnGameServiceDetailsBackendErrorHandler(const BackendError& error) {
    // The session can end between the request and its answer, and the steps below need the
    // signed-in player's id.
    if (!_kit.IsSignedIn()) {
        Moorfield::Core::Debug::LogError(
            "PlatformSyncService.OnGameServiceDetailsBackendErrorHandler: Player is not "
            "auth in game services. Failed to associate ID.");
        return;
    }
    if (error.errorType == Key::LINK_EXISTS) {
        SetConnectionStatus(true, GameServiceID());
        Dialog("LinkDeviceGeneralDialog", "linkDeviceDialogTitle", "linkAlreadyExistForThisDevice");
    } else if (error.errorType == Key::INVALID_GAME_SERVICE_ID) {
        // This error is taken to mean that no account is linked to the id yet, so the id is added
        // for this player. The outcome is settled in OnAddReply or OnAddError.
        auto alive = _lifetime.Watch();
        _backend.AddGameServicesID(
            GameServiceID(), _hooks.playerId ? _hooks.playerId() : std::string(),
            [this, alive](const Engine::Json& reply) {
                if (alive)
                    OnAddReply(reply);
            },
            [this, alive](const BackendError& e) {
                if (alive)
                    OnAddError(e);
            });
    } else {
        Dialog("LinkDeviceGeneralDialog", "linkDeviceDialogTitle", "cannotContactServer");
    }
}

// Replaces the device's save with the cloud's. Saving is blocked before the local files are
// cleared and stays so until the reset, which runs only when the success dialog closes.
void PlatformSyncService::OnPlayerConfirmRemoteHandler() {
    StopSilentBoot();
    if (_hooks.blockSaving)
        _hooks.blockSaving(true);
    BackendClient::store().ClearLocalStoreFiles();
    SetConnectionStatus(true, GameServiceID());
    auto alive = _lifetime.Watch();
    Dialog("LinkDeviceSuccessDialog", "linkDeviceDialogTitle", "linkDeviceSuccessfulContent", [this, alive] {
        if (alive && _hooks.resetGame)
            _hooks.resetGame();
    });
}

// Makes the same switch while the preloader is up, but without a dialog: the reset is announced
// through setGameGoingToReset and then runs after a delay.
void PlatformSyncService::OnPlayerConfirmRemoteHandlerForPreloader() {
    StopSilentBoot();
    if (_hooks.blockSaving)
        _hooks.blockSaving(true);
    if (_hooks.setGameGoingToReset)
        _hooks.setGameGoingToReset(true);
    BackendClient::store().ClearLocalStoreFiles();
    SetConnectionStatus(true, GameServiceID());
    if (_hooks.resetGameWithDelay)
        _hooks.resetGameWithDelay(1);
}

// Points the existing link at this device's player. The local files stay and no reset follows, so
// a waiting boot is released at once and not after the backend's answer.
void PlatformSyncService::OnPlayerChooseLocalHandler() {
    StopSilentBoot();
    auto alive = _lifetime.Watch();
    _backend.UpdateGameServiceIDUser(
        GameServiceID(), _hooks.playerId ? _hooks.playerId() : std::string(),
        [this, alive](const Engine::Json& reply) {
            if (alive)
                OnAddReply(reply);
        },
        [this, alive](const BackendError& e) {
            if (alive)
                OnAddError(e);
        });
}

void PlatformSyncService::OnAddReply(const Engine::Json& reply) {
    // Unlinking sets this flag to 1. Any reply to a link request, accepted or refused, sets it
    // back to 0, while OnAddError leaves it as it is.
    Engine::Prefs::SetInt(NO_AUTO_SIGN_IN, 0);
    if (SucceededReply(reply)) {
        SetConnectionStatus(true, GameServiceID());
        return;
    }
    SetConnectionStatus(false);
    SignOutIfSignedIn();
    Dialog("LinkDeviceGeneralDialog", "linkDeviceDialogTitle", "linkCodeRejectedByServer");
}

void PlatformSyncService::OnAddError(const BackendError& error) {
    Moorfield::Core::Debug::LogError(
        "PlatformSyncService: failed to associate game services ID on the back-end. [" +
        BackendError::TypeName(error.errorType) + "].");
    // An existing link is what the request wanted, so it is recorded as a success. Other errors
    // sign the player out with only a log entry, unlike a refusal in OnAddReply, which shows a
    // dialog.
    if (error.errorType == Key::LINK_EXISTS) {
        SetConnectionStatus(true, GameServiceID());
        return;
    }
    SetConnectionStatus(false);
    SignOutIfSignedIn();
}

// Takes one of two routes. With no previous account the backend is asked to remove the link;
// otherwise the previous account is restored locally, without a backend call, and the game is
// reloaded.
void PlatformSyncService::UnlinkGameServicesId() {
    // Read before any sign-out, since the id comes from the kit's current player and the request
    // is sent after signing out.
    const std::string id = GameServiceID();
    auto& store = BackendClient::store();
    const std::string previous = store.previousUID();
    if (previous.empty()) {
        SignOutIfSignedIn();
        auto alive = _lifetime.Watch();
        _backend.RemoveGameServicesID(
            id, _hooks.playerId ? _hooks.playerId() : std::string(),
            [this, alive](const Engine::Json& reply) {
                if (!alive)
                    return;
                Engine::Prefs::SetInt(NO_AUTO_SIGN_IN, 1);
                SetConnectionStatus(false);
                // Repeated because the player may have signed in again while the request was
                // running.
                SignOutIfSignedIn();
                if (!SucceededReply(reply))
                    Dialog("LinkDeviceGeneralDialog", "linkDeviceDialogTitle", "linkCodeRejectedByServer");
            },
            [this, alive](const BackendError& error) {
                if (!alive)
                    return;
                Moorfield::Core::Debug::LogError(
                    "PlatformSyncService: failed to properly unlink game services ID on the back-end. [" +
                    BackendError::TypeName(error.errorType) + "].");
                Engine::Prefs::SetInt(NO_AUTO_SIGN_IN, 1);
                SetConnectionStatus(false);
                SignOutIfSignedIn();
            });
        return;
    }
    if (_hooks.blockSaving)
        _hooks.blockSaving(true);
    SetConnectionStatus(false, "");
    std::string restored = previous;
    // Strips every '!' from the kept id, wherever it stands: "ab!c!" becomes "abc".
    restored.erase(std::remove(restored.begin(), restored.end(), '!'), restored.end());
    store.SetUid(restored);
    store.SetPreviousUID("");
    if (_hooks.setGameGoingToReset)
        _hooks.setGameGoingToReset(true);
    SignOutIfSignedIn();
    auto alive = _lifetime.Watch();
    Dialog("BasicDialog", "Sign out", "Sign out successfully. Reloading the game!", [this, alive] {
        if (!alive)
            return;
        // Both flags are lowered before the reset, so they hold just while the dialog is open.
        if (_hooks.setGameGoingToReset)
            _hooks.setGameGoingToReset(false);
        if (_hooks.blockSaving)
            _hooks.blockSaving(false);
        if (_hooks.resetGame)
            _hooks.resetGame();
    });
}
