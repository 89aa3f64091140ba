// The preloader's screen: its dialogs, the boot error table, the loading
// bars, the tips, the support shortcut and the connection watchdog.

#include "assets/BootAssets.h"
#include "backend/LinkDialogs.h"
#include "boot/GameController.h"
#include "boot/Preloader.h"
#include "boot/PreloaderDialog.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "ui/TOSDialog.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/LoadingBar.h"

namespace {

DataManager* GameData() {
    return DataManager::instance();
}

void Activate(BasicDialog* dialog, bool active) {
    if (dialog && dialog->node())
        dialog->node()->SetActive(active);
}

void QuitGame() {
    BaseGameController::QuitGame();
}

}  // namespace

void Preloader::ShowContentDownloadContainer() {
    if (_assetLoadingContainer)
        _assetLoadingContainer->SetActive(true);
    if (_backgroundContainer)
        _backgroundContainer->SetActive(false);
}

void Preloader::HideContentDownloadContainer() {
    if (_assetLoadingContainer)
        _assetLoadingContainer->SetActive(false);
    if (_backgroundContainer)
        _backgroundContainer->SetActive(true);
}

void Preloader::ShowDialog(const std::string& title, const std::string& content, const std::string& okText,
                           std::function<void()> onCancel, std::function<void()> onOk, bool hideCancel,
                           bool useOk) {
    canvasSortingOrder = 100;
    if (!_errorDialog) {
        Engine::Log(Engine::LogType::Error, _bugSnagTag + " no dialog to show \"" + title + "\"", this);
        return;
    }
    // CheckTimeout reads this flag, so a connection timeout doesn't replace a message that is
    // already up.
    _errorDialogShowing = true;
    Activate(_errorDialog, true);
    _errorDialog->Initialize(title, content, okText, std::move(onCancel), std::move(onOk), hideCancel, false,
                             useOk);
}

// Clears the flag as well as hiding the box. A PreloaderDialog that hides itself after a press
// leaves _errorDialogShowing set, so callbacks after which the boot goes on, such as
// CloseInsufficientRamDialog, call this themselves.
void Preloader::SetDialogInactive() {
    _errorDialogShowing = false;
    Activate(_errorDialog, false);
}

// Picks title, text and buttons by kind, then logs. The player sees error.message only for the
// manifest, type, no-data and Other kinds; for the rest the dialog has a fixed or preformatted
// text and the message goes to the log alone.
void Preloader::ShowErrorDialog(const BootError& error) {
    const auto log = [&] {
        Engine::Log(Engine::LogType::Exception, _bugSnagTag + " " + error.message, this);
    };
    switch (error.kind) {
        case ErrorKind::Web:
            // The one kind whose OK tries again in place; cancel quits.
            ShowDialog(
                "UPDATE!",
                "An update is required and download failed. Please make sure you are online and try again!",
                "TRY AGAIN", QuitGame, [this] { RetryInitialisation(); }, false, true);
            break;
        case ErrorKind::MissingManifestResource:
            // With no cancel callback and cancel hidden, quitting through OK is the only way on.
            // The other kinds that pass an empty cancel here work the same way.
            ShowDialog("Manifest Error", error.message, "Quit", {}, QuitGame, true, true);
            break;
        case ErrorKind::FileNotFound:
        case ErrorKind::IO:
            ShowDownloadAssetsErrorDialog();
            break;
        case ErrorKind::MaintenanceMode:
            ShowDialog("MAINTENANCE", MAINTENANCE_TEXT, "QUIT GAME", {}, QuitGame, true, true);
            break;
        case ErrorKind::TypeLoad:
            ShowDialog("Manifest Type Mismatch", error.message, "Quit", {}, QuitGame, true, true);
            break;
        case ErrorKind::NullReference:
            ShowDialog("No Asset Data", error.message, "Quit", {}, QuitGame, true, true);
            break;
        case ErrorKind::InsufficientMemory:
            // Both buttons do the same, so the player can't refuse: either answer raises the flag
            // and lets the boot continue. The formatted body starts out empty and has to be filled
            // in before this kind is shown; the graphics case below follows the same pattern.
            ShowDialog(
                _insufficientRamDialogTitle, _insufficientRamDialogBodyFormatted,
                _insufficientRamDialogConfirmation, [this] { CloseInsufficientRamDialog(); },
                [this] { CloseInsufficientRamDialog(); }, false, true);
            break;
        case ErrorKind::InsufficientGraphicsDevice:
            ShowDialog(
                _insufficientGraphicsDeviceDialogTitle, _insufficientGraphicsDeviceDialogBodyFormatted,
                _insufficientGraphicsDeviceDialogConfirmation,
                [this] { CloseInsufficientGraphicsDeviceDialog(); },
                [this] { CloseInsufficientGraphicsDeviceDialog(); }, false, true);
            break;
        case ErrorKind::Other:
            ShowDialog("SOMETHING'S WRONG", error.message, "OKAY", {}, QuitGame, true, true);
            break;
    }
    log();
}

void Preloader::ShowGameBlockingMaintenanceModeErrorDialog() {
    ShowErrorDialog(BootError{ErrorKind::MaintenanceMode, "Maintenance is underway"});
}

// Only switches the container on; unlike the blocking variant it goes past the error table and
// ties no quit to a button.
void Preloader::ShowContinueableMaintenanceModeDialog() {
    if (_maintenanceDialogContainer)
        _maintenanceDialogContainer->SetActive(true);
}

void Preloader::ShowBanDialog() {
    if (_banDialogContainer)
        _banDialogContainer->SetActive(true);
}

// Hides the preloader's canvas while the terms are up; the accept handed to setUp is what shows it
// again and closes the terms.
void Preloader::ShowToS(std::function<void(DialogBase*, std::function<void()>& onAccept)> setUp) {
    Hide();
    if (!_tosDialogContainer) {
        Engine::Log(Engine::LogType::Error, _bugSnagTag + " no terms dialog in the scene", this);
        return;
    }
    _tosDialogContainer->SetActive(true);
    DialogBase* dialog = _tosDialogContainer->GetComponent<TOSDialog>();
    // A container without a TOSDialog may carry a plain BasicDialog instead. With neither, setUp
    // is called with a null dialog and has to cope with that.
    if (dialog == nullptr)
        dialog = _tosDialogContainer->GetComponent<BasicDialog>();
    // Accept may come much later, so the container is held by a Ref that is checked again then,
    // not by a raw pointer.
    Engine::Ref<Engine::Node> container(_tosDialogContainer);
    std::function<void()> onAccept = [this, container] {
        Show();
        if (Engine::Node* c = container.Get())
            c->SetActive(false);
    };
    // onAccept is a local passed by reference: setUp must copy or move it into the dialog, because
    // the reference is dead once ShowToS returns.
    if (setUp)
        setUp(dialog, onAccept);
}

// Uses the scene's save dialog when there is one, otherwise the message box. Either way the
// completion gets 2 for the cloud copy and 1 for the device's.
void Preloader::ShowSaveSelectionDialog(const std::string& remoteSeason, const std::string& remoteLastSave,
                                        int32_t remoteZoltCoins, int32_t remoteLiquor,
                                        const std::string& localSeason, const std::string& localLastSave,
                                        int32_t localZoltCoins, int32_t localLiquor,
                                        SelectionCompletion completion, const SaveSelectionDetails& details) {
    if (_saveSelectionDialog != nullptr) {
        SaveSelectionDialog* dialog = _saveSelectionDialog;
        // Dropped before the return for an empty completion further down, so a showing without one
        // can't still answer the completion of an earlier showing.
        _saveSelectionRemote = {};
        _saveSelectionLocal = {};
        dialog->node()->SetActive(true);
        dialog->SetRemoteContentDetails(remoteSeason, remoteLastSave, remoteZoltCoins, remoteLiquor);
        dialog->SetLocalContentDetails(localSeason, localLastSave, localZoltCoins, localLiquor);
        dialog->SetProgressDetails(details.remoteEarned, details.localEarned, details.remoteFirst);
        if (!completion)
            return;
        // One answer per showing: a second tap before the dialog hides gives nothing more.
        auto answered = std::make_shared<bool>(false);
        // Both subscriptions hold a copy of this lambda, and the shared flag makes them count as
        // one: after a tap on the cloud copy, a tap on the device copy is ignored too. The
        // lifetime is tested a second time after the completion, since that call may tear the
        // preloader down.
        auto answer = [this, completion, answered, alive = _lifetime.Watch()](int32_t type) {
            if (*answered || !alive)
                return;
            *answered = true;
            // Runs before the dialog is hidden, so IsSaveSelectionDialogShowing can still be true
            // while the completion works.
            completion(Moorfield::GenericStore::GSSelectionType(type));
            if (alive)
                HideSaveSelectionDialog();
        };
        _saveSelectionRemote = dialog->onRemoteSelected.Subscribe([answer] { answer(2); });
        _saveSelectionLocal = dialog->onLocalSelected.Subscribe([answer] { answer(1); });
        return;
    }
    // The choice is the message box's two buttons: OK takes the copy with more
    // progress, the other button (labelled for it) the other copy.
    const auto side = [](const std::string& whose, const std::string& season, const std::string& saved,
                         int32_t coins, int32_t liquor, const std::string& earned) {
        // Empty parts are left out, except the season, which becomes "new game". A cloud copy with
        // no season, no save time, no earned cash, 0 coins and 0 liquor reads "Cloud: new game, 0
        // ZoltCoins, 0 Liquor".
        return whose + ": " + (season.empty() ? std::string("new game") : season) +
               (saved.empty() ? "" : ", saved " + saved) + ", " + std::to_string(coins) + " ZoltCoins, " +
               std::to_string(liquor) + " Liquor" + (earned.empty() ? "" : ", " + earned + " cash earned");
    };
    const std::string cloud =
        side("Cloud", remoteSeason, remoteLastSave, remoteZoltCoins, remoteLiquor, details.remoteEarned);
    const std::string device =
        side("This device", localSeason, localLastSave, localZoltCoins, localLiquor, details.localEarned);
    const std::string text =
        details.remoteFirst ? cloud + " (more progress)\n" + device : device + " (more progress)\n" + cloud;
    // Without a completion both stay empty, and the box's buttons then have nothing to run.
    std::function<void()> onRemote, onLocal;
    if (completion) {
        onRemote = [this, completion] {
            completion(Moorfield::GenericStore::GSSelectionType(2));
            SetDialogInactive();
        };
        onLocal = [this, completion] {
            completion(Moorfield::GenericStore::GSSelectionType(1));
            SetDialogInactive();
        };
    }
    // ShowDialog takes the cancel callback before the OK callback. With remoteFirst, OK reads
    // CLOUD and runs onRemote while cancel runs onLocal; otherwise the two swap. Label and
    // callback must be changed together, or a button would pick the wrong save.
    if (details.remoteFirst)
        ShowDialog("CHOOSE YOUR SAVE", text, "CLOUD", onLocal, onRemote, false, true);
    else
        ShowDialog("CHOOSE YOUR SAVE", text, "DEVICE", onRemote, onLocal, false, true);
    // Has to come after ShowDialog, because Initialize resets the cancel label. Another kind of
    // BasicDialog, or no dialog, fails the cast and is left alone.
    if (auto* box = dynamic_cast<PreloaderDialog*>(_errorDialog))
        box->SetCancelText(details.remoteFirst ? "DEVICE" : "CLOUD");
}

bool Preloader::IsSaveSelectionDialogShowing() const {
    return _saveSelectionDialog != nullptr && _saveSelectionDialog->node()->activeSelf();
}

void Preloader::HideSaveSelectionDialog() {
    if (_saveSelectionDialog != nullptr)
        _saveSelectionDialog->node()->SetActive(false);
}

// Offers OK alone, and OK ends the game: the flag is set and onClosed runs first, so the caller
// can still act before the quit.
void Preloader::ShowIncompatibleAssetDialog(std::function<void()> onClosed) {
    ShowDialog(
        _incompatibleAssetBundleDialogTitle, _incompatibleAssetBundleDialogBody,
        _incompatibleAssetBundleDialogConfirmation, QuitGame,
        [this, onClosed] {
            _closedIncompatibleAssetDialog = true;
            SetDialogInactive();
            if (onClosed)
                onClosed();
            QuitGame();
        },
        true, true);
}

void Preloader::CloseInsufficientRamDialog() {
    // Goes through RaiseBootFlag and not a plain assignment, because waits made with
    // UntilBootFlags depend on its announcement to notice the change.
    RaiseBootFlag(_closedInsufficientRamDialog);
    SetDialogInactive();
}

void Preloader::CloseInsufficientGraphicsDeviceDialog() {
    RaiseBootFlag(_closedInsufficientGraphicsDeviceDialog);
    SetDialogInactive();
}

void Preloader::StopLoadingVisuals() {
    if (_tipsContainer)
        _tipsContainer->SetActive(false);
    if (_spinner)
        _spinner->SetActive(false);
}

void Preloader::CancelLoadTasks() {
    Moorfield::Services::AssetManagement::BootAssets::KillInitializationTask();
    Moorfield::Services::AssetManagement::BootAssets::KillDownloadTasks();
}

// Serves the FileNotFound and IO kinds, and so the connection timeout too. There is no cancel
// button; OK abandons this boot and has the controller reset the game.
void Preloader::ShowDownloadAssetsErrorDialog() {
    ShowDialog(
        "Check Connection",
        "Unable to connect with the server. Please ensure you have a stable internet or data connection and "
        "restart "
        "the game.",
        "OKAY!", QuitGame,
        [this, owner = bootState().controller] {
            // The order matters: loading is cancelled while the preloader still exists, then its
            // node is destroyed, and the reset comes last. The controller was captured as a
            // reference of its own, so that last step needs nothing from the preloader.
            canvasSortingOrder = _defaultCanvasSortingOrder;
            SetDialogInactive();
            CancelLoadTasks();
            if (node())
                Engine::Node::Destroy(node());
            if (BaseGameController* controller = owner.Get())
                controller->ResetGame();
        },
        true, true);
}

void Preloader::ShowWifiRecommendationPopup() {
    // The {0} in the text becomes _totalFileSize in megabytes, so InitializeLoadingBars, which
    // stores that size, has to run first.
    std::string body = Engine::FormatComposite(
        _wifiDialogBody, {Engine::FormatArg(FormattingUtilities::BytesToMegabytes(_totalFileSize))});
    // Turns a backslash followed by the letter n, as typed in scene text, into a real line break.
    // In a body where the pair sits at index 4, two characters become one and the search goes on
    // from index 5.
    for (size_t at = body.find("\\n"); at != std::string::npos; at = body.find("\\n", at + 1))
        body.replace(at, 2, "\n");
    if (!_wifiDialog)
        return;
    Activate(_wifiDialog, true);
    // ACCEPT starts the download and cancel quits the game; there is no way to play on without the
    // content.
    _wifiDialog->Initialize(
        _wifiDialogTitle, body, "ACCEPT", QuitGame, [this] { BeginAssetBundleDownload(); }, false, false,
        true);
    _wifiPopupOnScreen = true;
}

void Preloader::InitializeLoadingBars(int64_t totalBytes) {
    // Kept even when the scene has no bars, because the download popup reads it.
    _totalFileSize = totalBytes;
    for (LoadingBar* bar : _loadingBars)
        if (bar)
            bar->Initialize(totalBytes);
}

void Preloader::UpdateLoadingBars(int64_t bytes) {
    for (LoadingBar* bar : _loadingBars)
        if (bar)
            bar->SetFileProgress(bytes);
}

void Preloader::UpdateLoadingBars(float fraction, const std::string& text) {
    for (LoadingBar* bar : _loadingBars)
        if (bar)
            bar->SetProgressBar(fraction, text);
}

void Preloader::SetLoadingBarsFull() {
    for (LoadingBar* bar : _loadingBars)
        if (bar)
            bar->SetFileProgressFull();
}

void Preloader::SetLoadingBarsEmpty() {
    for (LoadingBar* bar : _loadingBars)
        if (bar)
            bar->SetFileProgressEmpty();
}

// Shows a tip, waits _tipRefreshTime, and repeats. The exit condition is tested once per round, so
// with the default of 5 seconds the routine may end up to 5 seconds after the condition turns
// true. An empty condition never ends it.
Engine::Routine Preloader::TipsSequence(std::function<bool()> exitCondition) {
    // The texts can't be read before localization is ready, so the first tip waits for that,
    // however long it takes.
    co_yield Engine::WaitForCondition{[] {
        DataManager* data = GameData();
        return data && data->isLocalizationInitialized();
    }};
    while (!(exitCondition && exitCondition())) {
        // Fetched again each round, since the data manager may have gone or changed during the
        // wait.
        DataManager* data = GameData();
        const UILocalizationSettings* texts = data ? data->uiLocalizationSettings() : nullptr;
        if (!_tipsTextExists || !data || !texts) {
            Engine::Log(
                Engine::LogType::Error,
                "#Preloader# an object of the tips routine is missing; the game resets when the player "
                "confirms",
                this);
            // Records that the tips have ended; the routine returns right after showing the
            // dialog, so the error is shown once and not every round.
            _exitTips = true;
            ShowDialog(
                "Error", "Something went wrong. Please close and reopen the app.", "ok", {},
                [owner = bootState().controller] {
                    // Captures the controller, not the preloader, and looks it up when OK is
                    // pressed. The test of isGameGoingToReset keeps this from asking for a second
                    // reset when one is already under way.
                    BaseGameController* controller = owner.Get();
                    if (controller && !controller->isGameGoingToReset)
                        controller->ResetGame();
                },
                false, true);
            co_return;
        }
        // A random tip, never the same one twice in a row (the list remembers its last pick).
        if (!texts->tips().strings().empty()) {
            _tipsText = texts->GetRandomTip();
            Engine::Log(Engine::LogType::Log, "[Preloader] tip: " + _tipsText);
        }
        co_yield Engine::WaitForSeconds{double(_tipRefreshTime)};
    }
}

// Counts quick taps and opens the support dialog at the threshold. Taps don't count while the
// canvas is off or before the user and the core configuration are there.
void Preloader::IncrementShowIdTap() {
    BaseGameController* controller = bootState().controller.Get();
    DataManager* data = GameData();
    if (!canvasEnabled || !_errorDialog || !controller || !controller->user || !data ||
        !data->coreConfigurationData())
        return;
    ++_showIdTapCount;
    // With the defaults, five taps within 3 seconds of the first open the dialog. Taps at 0, 1, 2,
    // 2.5 and 2.9 seconds do; if the fifth comes at 3.5, the count has gone back to 0 and that tap
    // is number one of a new try.
    if (_showIdTapCount >= _showIdTapThreshold) {
        _showIdTapCount = 0;
        // Stopped so that the old countdown can't wipe the count of taps that start a new try.
        if (_showIdRoutine)
            StopRoutine(_showIdRoutine);
        _showIdRoutine = {};
        ShowDialog(
            "CONTACT SUPPORT", "Sorry you are having trouble, tap below to contact support!", "CONTACT US",
            [this] { SetDialogInactive(); },
            [this, owner = bootState().controller] {
                SetDialogInactive();
                BaseGameController* c = owner.Get();
                const std::string url = c ? c->GetZenDeskUrl() : std::string();
                // No controller or an empty address closes the dialog without opening anything.
                if (!url.empty())
                    Engine::Application::OpenURL(url);
            },
            false, true);
        return;
    }
    // Started by the first tap and left running by the later ones, so the time is measured from
    // the first tap, not the last.
    if (!_showIdRoutine || _showIdRoutine.IsDone())
        _showIdRoutine = StartRoutine(ShowIdCountdown());
}

Engine::Routine Preloader::ShowIdCountdown() {
    co_yield Engine::WaitForSeconds{double(_showIdTime)};
    _showIdTapCount = 0;
}

// Meant to be called repeatedly: the first call starts the 60-second clock, and later calls report
// once it has run out. Reaching the limit only sets a flag, so the error appears at the next call,
// and not while another message is up.
void Preloader::CheckTimeout() {
    if (!_timeoutRoutine) {
        CancelTimeout();
        _didTimeout = false;
        _timeoutRoutine = StartRoutine(Timeout(TIME_OUT));
        return;
    }
    if (_didTimeout && !_errorDialogShowing)
        ShowErrorDialog(BootError{ErrorKind::IO, "Connection timeout"});
}

// Clears the handle too, which makes the next CheckTimeout start a full new wait instead of
// testing the old one.
void Preloader::CancelTimeout() {
    if (_timeoutRoutine)
        StopRoutine(_timeoutRoutine);
    _timeoutRoutine = {};
    _didTimeout = false;
}

Engine::Routine Preloader::Timeout(double seconds) {
    // Zero or a negative time skips the wait, and the timeout counts as reached at once.
    if (seconds > 0)
        co_yield Engine::WaitForSecondsRealtime{seconds};
    _didTimeout = true;
}
