#pragma once
// AccountDeletionController: the player's request to delete the account, and
// the wait for the backend to carry it out. The status is kept in the device
// preference "accountDeletionStatus" (the member's name), so a deletion under
// way survives restarts; the game loads the player's data only while the status
// is STATUS_UNKNOWN.
//
//   UNDEFINED          never asked: ask the backend
//   STATUS_UNKNOWN     no deletion known: normal play
//   STATUS_IN_PROGRESS saving stops, the device's data is wiped, a message
//                      without buttons shows, and the status is asked every
//                      inProgressCallInterval seconds
//   STATUS_DONE        the device's preferences are wiped and a confirmation
//                      shows; its button forgets the deletion and quits
//   STATUS_ERROR       the last request failed: ask again after errorCallInterval
//
// A status reply without a status, or with one that names none, counts as a
// failed request. The status checks go on when the delete-account dialog
// closes; only the automatic resend of the request stops.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/records/BackendError.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Lifetime.h"
#include "engine/Object.h"

class BackendClient;
class DialogBase;

namespace Moorfield::Core {
class Task;
}

namespace Gorsk::Network {
enum class AccountDeletionStatus : int32_t {
    UNDEFINED = 0,
    STATUS_UNKNOWN = 1,
    STATUS_IN_PROGRESS = 2,
    STATUS_DONE = 3,
    STATUS_ERROR = 4,
};
}  // namespace Gorsk::Network

namespace Features::AccountDeletion {

using Gorsk::Network::AccountDeletionStatus;

// The texts of the three deletion dialogs (remote setting "AccountDeletion").
struct AccountDeletionSettings {
    bool enabled = false;
    std::string promptHeader = "Delete account", promptMessage = "All your progress will be deleted.";
    std::string confirmKeyword = "DELETE", confirmPromptText = "Type {0} to confirm";
    std::string confirmButtonText = "Delete", cancelButtonText = "Cancel";
    std::string inProgressHeader = "Deleting your account",
                inProgressMessage = "Your account is being deleted.";
    std::string completedHeader = "Account deleted", completedMessage = "Your account has been deleted.";
    std::string completedNextButtonText = "OK";

    // Reads the remote setting's JSON; missing or mistyped members keep their defaults.
    static AccountDeletionSettings FromJson(const Engine::Json& json);
};

// The keyword test of the delete-account dialog: the next button is enabled
// exactly when the typed text equals the keyword (case counts).
struct DeleteConfirmation {
    std::string textToMatch;
    bool textMatch = false;
    void OnTextUpdated(const std::string& text) { textMatch = text == textToMatch; }
};

class AccountDeletionController {
public:
    static constexpr const char* PREFERENCE_KEY = "accountDeletionStatus";
    static constexpr const char* SETTINGS_KEY = "AccountDeletion";

    struct Hooks {
        // Saving off (true) or on again.
        std::function<void(bool blocked)> blockSaving;
        // Quits the game (the confirmation's button).
        std::function<void()> quitGame;
        // The boot screen's message box while no screen manager exists: title,
        // message, button text (empty: no button) and its action. False when
        // there is no boot screen either.
        std::function<bool(const std::string&, const std::string&, const std::string&, std::function<void()>)>
            bootMessage;
    };
    struct Intervals {
        int32_t inProgressCallInterval = 7;
        int32_t errorCallInterval = 10;
    };

    AccountDeletionController(BackendClient& backend, Hooks hooks, Intervals intervals);
    ~AccountDeletionController();
    AccountDeletionController(const AccountDeletionController&) = delete;
    AccountDeletionController& operator=(const AccountDeletionController&) = delete;

    static AccountDeletionStatus GetAccountDeletionStatusFromPreferences();
    // A member's name (either case) or its decimal value; none for anything else.
    static std::optional<AccountDeletionStatus> ParseStatus(const std::string& text);
    static std::string StatusName(AccountDeletionStatus status);

    AccountDeletionStatus CurrentAccountDeletionStatus() const { return status_; }
    // The game loads the player's data only then.
    bool AcceptableToContinue() const { return status_ == AccountDeletionStatus::STATUS_UNKNOWN; }

    // Acts on the current status (the game controller calls it once at start).
    void OnStatusUpdated();
    void OnStatusReceived(AccountDeletionStatus status);
    void OnError(const BackendError& error);

    // The settings dialog's delete button.
    void OnDeleteButtonClicked();
    // The delete-account dialog's next button, once the keyword matched.
    void StartDeletionProcess();
    // The delete-account dialog closed.
    void OnDeleteDialogClosed();

    const AccountDeletionSettings& settings() const { return settings_; }
    bool statusCheckPending() const;
    bool resendPending() const;

private:
    void FetchSettings();
    void SaveDeletionStatus(AccountDeletionStatus status);
    void RequestStatus();
    void MakeDeletionRequest();
    void CheckStatusWithDelay(double seconds);
    void SendDeletionRequestWithDelay(double seconds);
    void StopRoutines();
    void WipeDeviceData();
    void ShowLoading();
    void CloseLoading();
    void ShowTryLaterDialog();
    void CloseTryLaterDialog();
    void ShowInProgressDialog();
    void ShowAccountDeletedConfirmation();
    void CloseAccDeletedConfirmationDialog();

    BackendClient& backend_;
    Hooks hooks_;
    Intervals intervals_;
    AccountDeletionSettings settings_;
    AccountDeletionStatus status_ = AccountDeletionStatus::UNDEFINED;
    std::unique_ptr<Moorfield::Core::Task> statusCheck_;
    std::unique_ptr<Moorfield::Core::Task> resend_;
    Engine::Ref<DialogBase> activityDialog_, tryLaterDialog_, inProgressDialog_;
    bool inProgressShown_ = false;
    bool tryLaterShown_ = false;
    Engine::Subscription deleteClicked_;
    Engine::Lifetime lifetime_;
};

}  // namespace Features::AccountDeletion
