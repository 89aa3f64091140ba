/*
 * Shows the message dialogs for the social connection and runs the friends dialog's closing,
 * overlay and back button. ShowErrorDialog picks a message by error kind; one-button messages go
 * through Basic and yes/no ones through Question, and both use Ready for the ready and closed
 * callbacks. The friends dialog passes such callbacks so that its overlay is up while an error
 * shows and it closes along with the message.
 */
#include "backend/FacebookFriendsDialog.h"

#include "backend/BackendTexts.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Wiring.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Action = FacebookFriendsDialogUtilities::Action;
using Kind = FacebookConnectServiceError::FacebookConnectError;

const FacebookFriendsConfigurationData* SettingsFacebookFriendsDialog() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->facebookFriendsConfigurationData.get() : nullptr;
}

const UILocalizationSettings* Texts() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

// Falls back both when there are no settings and when the localized text is empty, so a button or
// title is not left blank.
std::string Ui(UiTextKey property, const char* fallback) {
    const UILocalizationSettings* texts = Texts();
    const std::string text = texts != nullptr ? texts->Get(property).GetLocalized() : std::string();
    return text.empty() ? fallback : text;
}

// ready runs at once, even for a null dialog; closed is tied to the dialog and runs only when it
// closes.
void Ready(DialogBase* dialog, const Action& ready, const Action& closed) {
    if (ready)
        ready();
    if (dialog != nullptr && closed)
        (void)dialog->onClosed.Subscribe([closed](DialogBase*) { closed(); }).Release();
}

void Basic(const std::string& title, const std::string& content, bool redButton, Action ready,
           Action closed) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Moorfield::Core::Debug::LogError("[Facebook] No screen manager for \"" + title + "\".");
        return;
    }
    // Captures copies, since the dialog arrives through a callback and this function's arguments
    // may be gone by then.
    screens->ShowDialogAsync("BasicDialog", true, false, [=](Engine::Component* component) {
        auto* dialog = dynamic_cast<BasicDialog*>(component);
        if (dialog == nullptr)
            return;
        Ready(dialog, ready, closed);
        dialog->Initialize(title, content, Ui(DataTexts::okButton, "OK"), {}, {}, true, redButton, true);
    });
}

void Question(const std::string& title, const std::string& content, const std::string& yes,
              const std::string& no, std::function<void()> onYes, Action ready, Action closed) {
    auto& ask = FacebookFriendsDialogUtilities::yesNo();
    if (!ask) {
        Moorfield::Core::Debug::LogError("[Facebook] No yes/no dialog for \"" + title + "\".");
        return;
    }
    ask(title, content, yes, no, std::move(onYes),
        [ready, closed](DialogBase* dialog) { Ready(dialog, ready, closed); });
}

}  // namespace

// --- the message dialogs -----------------------------------------------------------------

FacebookFriendsDialogUtilities::YesNo& FacebookFriendsDialogUtilities::yesNo() {
    // Returned by reference so that the yes/no dialog can be assigned from outside; Question
    // checks that it is filled before calling it.
    return Engine::Wired<YesNo, struct YesNoTable>("backend");
}

void FacebookFriendsDialogUtilities::ShowFacebookErrorDialog(Action ready, Action closed) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookFriendsDialog();
    Basic(settings ? settings->facebookErrorTitle() : "", settings ? settings->facebookErrorMessage() : "",
          true, std::move(ready), std::move(closed));
}

void FacebookFriendsDialogUtilities::ShowFacebookLogoutDialog(Action ready, Action closed) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookFriendsDialog();
    Question(
        settings ? settings->logoutDialogTitle() : "", settings ? settings->logoutDialogContent() : "",
        Ui(BackendTexts::yes, "Yes"), Ui(BackendTexts::no, "No"),
        [] {
            // Looked up on the press, as the service may have gone or been replaced since the
            // dialog opened.
            if (FacebookConnectService* service = FacebookConnectService::instance())
                service->LogOut();
        },
        std::move(ready), std::move(closed));
}

void FacebookFriendsDialogUtilities::ShowFacebookNotAvailableDialog(Action ready, Action closed) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookFriendsDialog();
    Basic(settings ? settings->facebookNotAvailableTitle().GetLocalized() : "",
          settings ? settings->facebookNotAvailableBody().GetLocalized() : "", false, std::move(ready),
          std::move(closed));
}

void FacebookFriendsDialogUtilities::ShowFacebookPermissionsMissingDialog(const std::string& description,
                                                                          Action ready, Action closed) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookFriendsDialog();
    Question(
        settings ? settings->permissionMissingTitle() : "", description,
        settings ? settings->permissionMissingYesButton() : "Yes",
        settings ? settings->permissionMissingNoButton() : "No",
        [] {
            // RequestLogIn would return at once for a player already logged in, without asking for
            // the missing permission; ForceLogIn opens the SDK log-in either way. With both
            // callbacks empty, a success is reported only through onLoggedIn.
            if (FacebookConnectService* service = FacebookConnectService::instance())
                service->ForceLogIn({}, {});
        },
        std::move(ready), std::move(closed));
}

void FacebookFriendsDialogUtilities::ShowBasicErrorDialog(const std::string& description, Action ready,
                                                          Action closed) {
    Basic(Ui(DataTexts::error, "Error"), description, false, std::move(ready), std::move(closed));
}

void FacebookFriendsDialogUtilities::ShowErrorDialog(const FacebookConnectServiceError* error,
                                                     const std::string& message, Action ready,
                                                     Action closed) {
    const FacebookFriendsConfigurationData* settings = SettingsFacebookFriendsDialog();
    // message is used only when error is null. An error of kind None with the text "x" shows "x";
    // for the other kinds error->message is not shown, and the wording comes from the settings.
    if (error == nullptr || error->facebookConnectError == Kind::None) {
        ShowBasicErrorDialog(error ? error->message : message, std::move(ready), std::move(closed));
        return;
    }
    switch (error->facebookConnectError) {
        case Kind::MissingPublicProfilePermission:
            ShowFacebookPermissionsMissingDialog(
                settings ? settings->profilePermissionMissingDescription() : "", std::move(ready),
                std::move(closed));
            return;
        case Kind::MissingUserFriendsPermission:
            ShowFacebookPermissionsMissingDialog(
                settings ? settings->friendsPermissionMissingDescription() : "", std::move(ready),
                std::move(closed));
            return;
        case Kind::FacebookNotInitialized:
            ShowFacebookNotAvailableDialog(std::move(ready), std::move(closed));
            return;
        case Kind::LoginCanceled:
            ShowBasicErrorDialog(settings ? settings->facebookLoginCancelledMessage() : "", std::move(ready),
                                 std::move(closed));
            return;
        case Kind::FailedLogin:
        case Kind::PagingError:
        case Kind::FailedToRetrieveProfile:
        // The default sends a kind added later to the general error dialog too.
        default:
            ShowFacebookErrorDialog(std::move(ready), std::move(closed));
            return;
    }
}

// --- the friends dialog ----------------------------------------------------------------

void FacebookFriendsDialog::Setup() {
    // Cleared first, so a second Setup without a service does not keep a subscription to an old
    // one.
    _loggedOut = {};
    if (FacebookConnectService* service = FacebookConnectService::instance())
        _loggedOut = service->onLoggedOut.Subscribe([this] {
            if (!isClosed())
                Close();
        });
    Engine::Button* close = _closeButton.Get();
    // The isClosed test keeps a press that arrives after a log-out closed the dialog from closing
    // it twice. With no button, an empty subscription replaces the former one.
    _closeClick = close != nullptr ? close->onClick.Subscribe([this] {
        if (!isClosed())
            HandleCloseButtonPress();
    })
                                   : Engine::Subscription();
}

// Counts requests so that overlapping ones share one overlay: from 0, two shows and one hide leave
// 1 and it stays up; the second hide reaches 0 and takes it down. The count changes even without
// an overlay node, as the back button depends on it.
void FacebookFriendsDialog::ShowOverlay() {
    ++_numOfOverlayRequests;
    if (_numOfOverlayRequests > 0)
        if (Engine::Node* overlay = _overlay.Get())
            overlay->SetActive(true);
}

// Needs an earlier ShowOverlay to pair with: an extra hide takes the count from 0 to -1, and the
// next show only brings it back to 0, which does not raise the overlay.
void FacebookFriendsDialog::HideOverlay() {
    --_numOfOverlayRequests;
    if (_numOfOverlayRequests <= 0)
        if (Engine::Node* overlay = _overlay.Get())
            overlay->SetActive(false);
}

void FacebookFriendsDialog::OnLeaderboardError(const FacebookConnectServiceError* error,
                                               const std::string& message) {
    // Held as a Ref and not as this, because the dialog may be destroyed while the message is
    // still up; Get is checked for null in both callbacks.
    Engine::Ref<FacebookFriendsDialog> self(this);
    FacebookFriendsDialogUtilities::ShowErrorDialog(
        error, message,
        [self] {
            if (FacebookFriendsDialog* dialog = self.Get())
                dialog->ShowOverlay();
        },
        [self] {
            FacebookFriendsDialog* dialog = self.Get();
            if (dialog == nullptr)
                return;
            // Takes back the request made when the message was ready, then closes the dialog
            // unless something else, such as a log-out, already did.
            dialog->HideOverlay();
            if (!dialog->isClosed())
                dialog->Close();
        });
}

void FacebookFriendsDialog::HandleBackButtonPressed() {
    // Back is ignored while the overlay is requested, so the player can't leave the dialog from
    // under an open error message.
    if (_numOfOverlayRequests < 1)
        DialogBase::HandleBackButtonPressed();
}

void FacebookFriendsDialog::OnDestroy() {
    // Dropped before the base teardown because the handlers capture this.
    _loggedOut = {};
    _closeClick = {};
    DialogBase::OnDestroy();
}

void RegisterFacebookFriendsDialogTypes() {
    // The static's initializer runs once, so repeated calls don't register the type again.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<FacebookFriendsDialog, Engine::SerializableComponent>(
            "FacebookFriendsDialog",
            {Fields::Field("_closeButton", &FacebookFriendsDialog::_closeButton),
             Fields::Field("_overlay", &FacebookFriendsDialog::_overlay),
             Fields::Field("_numOfOverlayRequests", &FacebookFriendsDialog::_numOfOverlayRequests)});
        return true;
    }();
    (void)once;
}
