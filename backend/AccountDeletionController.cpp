/*
 * Drives account deletion as a state machine whose state lives in status_ and is mirrored in a
 * device preference. Status replies and failures set the state and lead back to OnStatusUpdated,
 * which acts on it and, where waiting is needed, starts a timer for the next status request. The
 * deletion request has its own loop: MakeDeletionRequest repeats itself through a second timer
 * until the backend accepts, then hands over to the status loop. The constructor only loads state,
 * so nothing is asked of the backend until OnStatusUpdated is called or the player confirms a
 * deletion.
 */
#include "backend/AccountDeletionController.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <utility>

#include "backend/BackendClient.h"
#include "core/Debug.h"
#include "core/files/PlayerID.h"
#include "core/tasks/TaskManager.h"
#include "data/ports/RemoteConfigService.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "ui/DeleteAccDialog.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/DeleteAccEvent.h"
#include "ui/ports/DialogBase.h"
#include "ui/ports/ScreenManager.h"

namespace Features::AccountDeletion {

using Features::Dialogs::DeleteAcc::DeleteAccDialog;

namespace {

// The device's own identity (on a phone, the device's id, which no wipe of
// the game's data takes): kept, so the status asked after the wipe is still
// the deleted account's, not a new player's.
void KeepDeviceIdentity(const std::string& id) {
    // With an empty id nothing is written, so after a wipe the key stays absent instead of holding
    // an empty text.
    if (!id.empty())
        Engine::Prefs::SetString(Moorfield::Services::PlayerID::PlayerID::DEVICE_ID_PREF_KEY, id);
}

// Used in both directions: StatusName writes these names to the preference and ParseStatus reads
// them back. A renamed entry would make statuses saved earlier unreadable, and they would then
// load as UNDEFINED. The names must be upper case, because ParseStatus raises its input before
// comparing. A new enum member needs a row here and a larger array size.
constexpr std::array<std::pair<AccountDeletionStatus, const char*>, 5> kStatusNames = {{
    {AccountDeletionStatus::UNDEFINED, "UNDEFINED"},
    {AccountDeletionStatus::STATUS_UNKNOWN, "STATUS_UNKNOWN"},
    {AccountDeletionStatus::STATUS_IN_PROGRESS, "STATUS_IN_PROGRESS"},
    {AccountDeletionStatus::STATUS_DONE, "STATUS_DONE"},
    {AccountDeletionStatus::STATUS_ERROR, "STATUS_ERROR"},
}};

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Leaves the target untouched unless the member exists and is a string, which is how the defaults
// survive a partial setting. An empty string does count and replaces the default.
void ReadText(const Engine::Json& json, const char* name, std::string& into) {
    if (const Engine::Json* value = Engine::JsonMember(json, name); value && value->is_string())
        into = value->get<std::string>();
}

// The action is taken by value so that the coroutine keeps its own copy. The callers pass
// temporary lambdas, and a reference to one would dangle during the wait.
Engine::Routine AfterSeconds(double seconds, std::function<void()> then) {
    co_yield Engine::WaitForSeconds{seconds};
    then();
}

}  // namespace

// Starts from the defaults and overwrites member by member. For example, {"prompt":
// {"ConfirmPromptKeyword": "ERASE"}} changes the keyword and leaves the other texts as they were.
// The enabled flag takes a real JSON boolean only, so the string "true" leaves it false.
AccountDeletionSettings AccountDeletionSettings::FromJson(const Engine::Json& json) {
    AccountDeletionSettings settings;
    if (const Engine::Json* enabled = Engine::JsonMember(json, "enabled"); enabled && enabled->is_boolean())
        settings.enabled = enabled->get<bool>();
    if (const Engine::Json* prompt = Engine::JsonMember(json, "prompt")) {
        ReadText(*prompt, "HeaderText", settings.promptHeader);
        ReadText(*prompt, "MessageText", settings.promptMessage);
        ReadText(*prompt, "ConfirmPromptKeyword", settings.confirmKeyword);
        ReadText(*prompt, "ConfirmPromptText", settings.confirmPromptText);
        ReadText(*prompt, "ConfirmButtonText", settings.confirmButtonText);
        ReadText(*prompt, "CancelButtonText", settings.cancelButtonText);
    }
    if (const Engine::Json* inProgress = Engine::JsonMember(json, "inProgress")) {
        ReadText(*inProgress, "HeaderText", settings.inProgressHeader);
        ReadText(*inProgress, "MessageText", settings.inProgressMessage);
    }
    if (const Engine::Json* completed = Engine::JsonMember(json, "completed")) {
        ReadText(*completed, "HeaderText", settings.completedHeader);
        ReadText(*completed, "MessageText", settings.completedMessage);
        ReadText(*completed, "NextButtonText", settings.completedNextButtonText);
    }
    return settings;
}

AccountDeletionController::AccountDeletionController(BackendClient& backend, Hooks hooks, Intervals intervals)
    : backend_(backend), hooks_(std::move(hooks)), intervals_(intervals) {
    // Restores what an earlier run saved but does not act on it yet.
    status_ = GetAccountDeletionStatusFromPreferences();
    FetchSettings();
    deleteClicked_ =
        DeleteAccEvent::OnDeleteAccSettingsClicked().Subscribe([this] { OnDeleteButtonClicked(); });
}

// The flow's texts: the remote setting as it stands (defaults while none is there).
void AccountDeletionController::FetchSettings() {
    // When no setting is found, settings_ keeps what it had. A setting that is found replaces the
    // whole struct, so members it lacks return to the defaults and not to previously fetched
    // texts.
    if (auto* remote = Services::RemoteConfig::RemoteConfigService::instance)
        if (const auto json = remote->FindSettings(SETTINGS_KEY))
            settings_ = AccountDeletionSettings::FromJson(*json);
}

AccountDeletionController::~AccountDeletionController() {
    // The click subscription goes first, so no new flow starts during teardown. Ending the
    // lifetime then makes late callbacks that check their watch return early. StopRoutines covers
    // only the resend timer, so the status timer is stopped separately.
    deleteClicked_ = {};
    lifetime_.End();
    StopRoutines();
    if (statusCheck_)
        statusCheck_->Stop();
}

// Tries the text as a name first, then as a whole decimal number. Both "status_done" and "3" give
// STATUS_DONE, while "7", "3x" and " 3" give none.
std::optional<AccountDeletionStatus> AccountDeletionController::ParseStatus(const std::string& text) {
    const std::string upper = Upper(text);
    for (const auto& [status, name] : kStatusNames)
        if (upper == name)
            return status;
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end pointer must reach the
    // end of the text; otherwise "3x" would pass as 3. A number too large for int32_t is reported
    // through error.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size())
        for (const auto& [status, name] : kStatusNames)
            if (static_cast<int32_t>(status) == value)
                return status;
    return std::nullopt;
}

std::string AccountDeletionController::StatusName(AccountDeletionStatus status) {
    for (const auto& [member, name] : kStatusNames)
        if (member == status)
            return name;
    // Reached only by a value without a row in the table. A 9 would be saved as "9", which
    // ParseStatus turns down, so it would load as UNDEFINED.
    return std::to_string(static_cast<int32_t>(status));
}

AccountDeletionStatus AccountDeletionController::GetAccountDeletionStatusFromPreferences() {
    if (!Engine::Prefs::HasKey(PREFERENCE_KEY))
        return AccountDeletionStatus::UNDEFINED;
    // Stored text that cannot be read counts as never asked, so the next OnStatusUpdated asks the
    // backend again.
    return ParseStatus(Engine::Prefs::GetString(PREFERENCE_KEY)).value_or(AccountDeletionStatus::UNDEFINED);
}

// Writes the preference only. Callers keep status_ equal to it themselves, because the next start
// knows nothing but the preference.
void AccountDeletionController::SaveDeletionStatus(AccountDeletionStatus status) {
    Engine::Prefs::SetString(PREFERENCE_KEY, StatusName(status));
    Engine::Prefs::Save();
}

bool AccountDeletionController::statusCheckPending() const {
    // The task object stays in place after it has finished, so its existence alone does not mean
    // that a check is pending.
    return statusCheck_ && statusCheck_->Running();
}

bool AccountDeletionController::resendPending() const {
    return resend_ && resend_->Running();
}

void AccountDeletionController::RequestStatus() {
    // The reply can arrive after the controller is destroyed. Both handlers carry this watch by
    // value and test it before they touch any member.
    auto alive = lifetime_.Watch();
    backend_.RequestAccountDeletionStatus(
        [this, alive](const Engine::Json& reply) {
            if (!alive)
                return;
            const Engine::Json* value = Engine::JsonMember(reply, "status");
            if (!value) {
                Moorfield::Core::Debug::LogError("#AccountDeletion# Response data doesn't have status");
                OnError(BackendError(BackendError::BackendErrorTypeKey::MALFORMED_RESPONSE, "no status"));
                return;
            }
            // A status sent as a JSON number is written out as text first, so 2 becomes "2" and
            // parses to STATUS_IN_PROGRESS just as the name does.
            const std::string text =
                value->is_string() ? value->get<std::string>() : Engine::WriteJson(*value);
            // UNDEFINED and STATUS_ERROR parse but are refused below. An accepted UNDEFINED would
            // make OnStatusUpdated send the next request at once, with no delay between rounds.
            const auto status = ParseStatus(text);
            // A decimal that names no member, or any other text, is no status.
            if (!status || status == AccountDeletionStatus::UNDEFINED ||
                status == AccountDeletionStatus::STATUS_ERROR) {
                Moorfield::Core::Debug::LogError("#AccountDeletion# Response status is not a known status: " +
                                                 text);
                OnError(
                    BackendError(BackendError::BackendErrorTypeKey::MALFORMED_RESPONSE, "unknown status"));
                return;
            }
            OnStatusReceived(*status);
        },
        [this, alive](const BackendError& error) {
            if (alive)
                OnError(error);
        });
}

void AccountDeletionController::OnStatusUpdated() {
    // Any earlier timer is stopped before the new state is handled; the states that need another
    // check start one themselves.
    if (statusCheck_)
        statusCheck_->Stop();
    switch (status_) {
        case AccountDeletionStatus::UNDEFINED:
            RequestStatus();
            break;
        case AccountDeletionStatus::STATUS_UNKNOWN:
            // The resting state: no timer is started, so status polling ends here.
            break;
        case AccountDeletionStatus::STATUS_IN_PROGRESS:
            // This case runs again for each reply that still says in progress, and the flag keeps
            // those passes from opening another dialog.
            if (!inProgressShown_)
                ShowInProgressDialog();
            // Saving has to be off before the wipe, or a save could put the player's data back
            // into the folder just cleared.
            if (hooks_.blockSaving)
                hooks_.blockSaving(true);
            // Repeated on each pass, so files that appeared since the last reply are removed too.
            WipeDeviceData();
            CheckStatusWithDelay(intervals_.inProgressCallInterval);
            break;
        case AccountDeletionStatus::STATUS_DONE: {
            // DeleteAll takes the device id and the status with everything else, so the id is read
            // before it and both are written after it. Without the saved status, a restart before
            // the player confirms would load UNDEFINED.
            const std::string device =
                Engine::Prefs::GetString(Moorfield::Services::PlayerID::PlayerID::DEVICE_ID_PREF_KEY);
            Engine::Prefs::DeleteAll();
            KeepDeviceIdentity(device);
            SaveDeletionStatus(AccountDeletionStatus::STATUS_DONE);
            if (DialogBase* dialog = inProgressDialog_.Get())
                dialog->Close();
            inProgressDialog_ = nullptr;
            // Cleared together with the reference, so a later deletion in the same run can show
            // its dialog again.
            inProgressShown_ = false;
            ShowAccountDeletedConfirmation();
            break;
        }
        case AccountDeletionStatus::STATUS_ERROR:
            // Also reached when the saved status is STATUS_ERROR at start: the first request then
            // waits the error interval, 10 seconds by default, instead of going out at once.
            CheckStatusWithDelay(intervals_.errorCallInterval);
            break;
    }
}

void AccountDeletionController::OnStatusReceived(AccountDeletionStatus status) {
    // OnStatusUpdated switches on status_, so it must be set first. Saving before acting means
    // that a restart in the middle of the action resumes from the new status.
    status_ = status;
    SaveDeletionStatus(status);
    OnStatusUpdated();
}

void AccountDeletionController::OnError(const BackendError&) {
    // A failed check while the backend deletes the account does not forget
    // the deletion (the start would load the player's data): asked again later.
    if (status_ == AccountDeletionStatus::STATUS_IN_PROGRESS) {
        // Starts only the timer and does not go through OnStatusUpdated, so a failed check causes
        // no further wipe. With the default intervals the next request comes after 10 seconds
        // instead of 7.
        CheckStatusWithDelay(intervals_.errorCallInterval);
        return;
    }
    // The error is saved as well, so AcceptableToContinue stays false, even after a restart, until
    // a reply brings STATUS_UNKNOWN.
    status_ = AccountDeletionStatus::STATUS_ERROR;
    SaveDeletionStatus(status_);
    OnStatusUpdated();
}

void AccountDeletionController::WipeDeviceData() {
    const std::string device =
        Engine::Prefs::GetString(Moorfield::Services::PlayerID::PlayerID::DEVICE_ID_PREF_KEY);
    Engine::Prefs::DeleteAll();
    // The status survives the wipe, so the next start goes on waiting.
    KeepDeviceIdentity(device);
    SaveDeletionStatus(AccountDeletionStatus::STATUS_IN_PROGRESS);
    const std::string folder = Engine::Application::persistentDataPath();
    std::error_code error;
    // Paths are collected first and removed afterwards, because it is unspecified whether a
    // running directory_iterator notices entries deleted under it.
    std::vector<std::filesystem::path> files, folders;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // A symlink to a directory is sorted with the files, so only the link is removed and the
        // contents of its target stay.
        std::error_code kind;
        (entry.is_directory(kind) && !entry.is_symlink(kind) ? folders : files).push_back(entry.path());
    }
    // The error_code overloads let the loop go on past an entry that cannot be removed. What
    // remains is tried again on the next in-progress reply.
    for (const auto& file : files)
        std::filesystem::remove(file, error);
    for (const auto& sub : folders)
        std::filesystem::remove_all(sub, error);
    // The preferences file went with the folder: write the status back.
    KeepDeviceIdentity(device);
    SaveDeletionStatus(AccountDeletionStatus::STATUS_IN_PROGRESS);
}

void AccountDeletionController::CheckStatusWithDelay(double seconds) {
    auto alive = lifetime_.Watch();
    // abs turns a negative interval into a wait of the same length, so -7 waits 7 seconds.
    statusCheck_ = std::make_unique<Moorfield::Core::Task>(AfterSeconds(std::abs(seconds), [this, alive] {
        if (alive)
            RequestStatus();
    }));
}

void AccountDeletionController::SendDeletionRequestWithDelay(double seconds) {
    auto alive = lifetime_.Watch();
    // The retry calls MakeDeletionRequest directly, not StartDeletionProcess, so automatic resends
    // do not bring up the loading dialog.
    resend_ = std::make_unique<Moorfield::Core::Task>(AfterSeconds(std::abs(seconds), [this, alive] {
        if (alive)
            MakeDeletionRequest();
    }));
}

void AccountDeletionController::StopRoutines() {
    if (resend_)
        resend_->Stop();
}

// ---- the request -------------------------------------------------------------------

void AccountDeletionController::OnDeleteButtonClicked() {
    ScreenManager* screens = ScreenManager::instance();
    if (!screens)
        return;
    // Fetched at each opening, so a remote setting that became available after construction still
    // reaches the prompt.
    FetchSettings();
    screens->ShowDialogAsync("DeleteAccDialog", true, false,
                             [this, alive = lifetime_.Watch()](Engine::Component* c) {
                                 // The dialog is delivered through a callback, so by then the
                                 // controller may be gone or the component may not be a dialog; in
                                 // either case nothing is wired up.
                                 auto* dialog = dynamic_cast<DialogBase*>(c);
                                 if (!alive || !dialog)
                                     return;
                                 if (auto* prompt = dynamic_cast<DeleteAccDialog*>(c)) {
                                     prompt->Setup({settings_.promptHeader, settings_.promptMessage,
                                                    settings_.confirmKeyword, settings_.confirmPromptText,
                                                    settings_.confirmButtonText, settings_.cancelButtonText});
                                     (void)prompt->onNextClicked
                                         .Subscribe([this, alive] {
                                             // These subscriptions are released and not held in a
                                             // member like deleteClicked_, so the destructor
                                             // cannot drop them. The watch is what makes a late
                                             // event do nothing.
                                             if (alive)
                                                 StartDeletionProcess();
                                         })
                                         .Release();
                                 }
                                 (void)dialog->onClosed
                                     .Subscribe([this, alive](DialogBase*) {
                                         if (alive)
                                             OnDeleteDialogClosed();
                                     })
                                     .Release();
                             });
}

void AccountDeletionController::StartDeletionProcess() {
    ShowLoading();
    MakeDeletionRequest();
}

void AccountDeletionController::MakeDeletionRequest() {
    // A request started by the player replaces a resend still waiting, so the timer does not send
    // a second one soon after.
    if (resend_)
        resend_->Stop();
    auto alive = lifetime_.Watch();
    backend_.RequestAccountDeletion(
        [this, alive](const Engine::Json&) {
            if (!alive)
                return;
            CloseLoading();
            CloseTryLaterDialog();
            // The status is set and saved before OnStatusUpdated starts the wipe, so a restart
            // from here on goes back to waiting for the backend.
            status_ = AccountDeletionStatus::STATUS_IN_PROGRESS;
            SaveDeletionStatus(status_);
            OnStatusUpdated();
        },
        [this, alive](const BackendError& error) {
            if (!alive)
                return;
            // Unlike OnError, this leaves status_ and the preference alone: the backend has not
            // accepted anything, so the account's state is unchanged. The cycle repeats until a
            // request succeeds or the resend is stopped.
            Moorfield::Core::Debug::LogError("#AccountDeletion# Backend Response: " +
                                             BackendError::TypeName(error.errorType));
            CloseLoading();
            ShowTryLaterDialog();
            SendDeletionRequestWithDelay(intervals_.errorCallInterval);
        });
}

void AccountDeletionController::OnDeleteDialogClosed() {
    // Only the resend stops: a deletion the backend accepted is still followed.
    StopRoutines();
}

// ---- dialogs -----------------------------------------------------------------------

void AccountDeletionController::ShowLoading() {
    // activityDialog_ can follow only one dialog. Overwriting it while an indicator is open would
    // leave that one with nothing here to close it.
    CloseLoading();
    if (ScreenManager* screens = ScreenManager::instance())
        screens->ShowDialogAsync("ActivityIndicatorDialog", true, false,
                                 [this, alive = lifetime_.Watch()](Engine::Component* c) {
                                     if (alive)
                                         activityDialog_ = dynamic_cast<DialogBase*>(c);
                                 });
}

void AccountDeletionController::CloseLoading() {
    if (DialogBase* dialog = activityDialog_.Get())
        dialog->Close();
    activityDialog_ = nullptr;
}

void AccountDeletionController::ShowTryLaterDialog() {
    // Each failed resend comes here again, about every 10 seconds by default, and a message that
    // is still up is kept. If the reference no longer gives a dialog, the flag alone does not
    // block a new one.
    if (tryLaterShown_ && tryLaterDialog_.Get())
        return;
    ScreenManager* screens = ScreenManager::instance();
    if (!screens)
        return;
    tryLaterShown_ = true;
    screens->ShowDialogAsync(
        "BasicDialog", true, false, [this, alive = lifetime_.Watch()](Engine::Component* c) {
            if (!alive)
                return;
            auto* dialog = dynamic_cast<BasicDialog*>(c);
            tryLaterDialog_ = dialog;
            if (dialog) {
                // Passed to Initialize twice, so both of the dialog's actions end the automatic
                // resend and let the message show again after a later failure.
                auto stop = [this, alive] {
                    if (alive) {
                        StopRoutines();
                        tryLaterShown_ = false;
                    }
                };
                dialog->Initialize("Error", "We cannot contact the server. Please try again later.", "OK",
                                   stop, stop, false, false, true);
            }
        });
}

void AccountDeletionController::CloseTryLaterDialog() {
    if (DialogBase* dialog = tryLaterDialog_.Get())
        dialog->Close();
    tryLaterDialog_ = nullptr;
    // Cleared here too, so an accepted request resets the flag without depending on the dialog's
    // own actions.
    tryLaterShown_ = false;
}

void AccountDeletionController::ShowInProgressDialog() {
    FetchSettings();
    // Set before the dialog is delivered, because another in-progress reply could arrive in
    // between and open a second one.
    inProgressShown_ = true;
    if (ScreenManager* screens = ScreenManager::instance()) {
        screens->ShowDialogAsync(
            "DeleteAccInProgress", true, false, [this, alive = lifetime_.Watch()](Engine::Component* c) {
                if (!alive)
                    return;
                inProgressDialog_ = dynamic_cast<DialogBase*>(c);
                if (auto* dialog = dynamic_cast<BasicDialog*>(c))
                    dialog->Initialize(settings_.inProgressHeader, settings_.inProgressMessage, "", {}, {},
                                       true, false, false);
            });
        return;
    }
    // Covers a start with a deletion already under way, when the message may be due before a
    // screen manager exists.
    if (hooks_.bootMessage)
        hooks_.bootMessage(settings_.inProgressHeader, settings_.inProgressMessage, "", {});
}

void AccountDeletionController::ShowAccountDeletedConfirmation() {
    FetchSettings();
    // One action serves both the dialog and the boot message, so confirming ends the deletion in
    // the same way on either route.
    auto close = [this, alive = lifetime_.Watch()] {
        if (alive)
            CloseAccDeletedConfirmationDialog();
    };
    if (ScreenManager* screens = ScreenManager::instance()) {
        screens->ShowDialogAsync("DeleteAccConfirm", true, false, [this, close](Engine::Component* c) {
            if (auto* dialog = dynamic_cast<BasicDialog*>(c))
                dialog->Initialize(settings_.completedHeader, settings_.completedMessage,
                                   settings_.completedNextButtonText, {}, close, true, false, true);
        });
        return;
    }
    if (hooks_.bootMessage)
        hooks_.bootMessage(settings_.completedHeader, settings_.completedMessage,
                           settings_.completedNextButtonText, close);
}

void AccountDeletionController::CloseAccDeletedConfirmationDialog() {
    // Saved before quitting, so the next start finds STATUS_UNKNOWN and may load player data. With
    // STATUS_DONE left in place, it would wipe the preferences and show the confirmation again.
    status_ = AccountDeletionStatus::STATUS_UNKNOWN;
    SaveDeletionStatus(status_);
    // For STATUS_UNKNOWN this does no more than stop a status timer that may be left.
    OnStatusUpdated();
    if (hooks_.quitGame)
        hooks_.quitGame();
}

}  // namespace Features::AccountDeletion
