/*
 * Fills the permission dialog and acts on the player's answer. Initialize stores the
 * notification's name and time function, picks the buttons from the saved preference, then writes
 * the texts and binds the clicks. The continue answer uses the stored values to schedule a local
 * notification if the service reports that it is registered, while the turn-on answer goes to the
 * settings page. Each answer ends in Close, and the two that do more than close first check that
 * the dialog is still open.
 */
#include "ui/NotificationPermissionsDialog.h"

#include <utility>

#include "analytics/ports/Telvar.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Prefs.h"
#include "platform/ports/NotificationService.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

namespace {

void LabelButton(const Engine::ComponentReference<Engine::Button>& button, WidgetTexts::Property text) {
    // The label is looked up among the button's child nodes; a missing button or label is skipped.
    if (Engine::Button* target = button.Get())
        if (auto* label = target->node()->GetComponentInChildren<Engine::RichText>())
            label->SetText(WidgetTexts::Get(text));
}

}  // namespace

void NotificationPermissionsDialog::Initialize(const std::string& content,
                                               const std::string& notificationName,
                                               std::function<int64_t()> notificationTimeFunc) {
    DialogParts::SetLabel(_contentText, content);
    _notificationName = notificationName;
    _notificationTimeFunc = std::move(notificationTimeFunc);

    // Read before the flag is written below, so this showing still goes by the old value. With 0
    // stored, continue is shown and the other two are hidden; with 1 it is the reverse.
    const bool shownBefore = Engine::Prefs::GetInt(kDisplayedNativePromptKey, 0) != 0;
    DialogParts::SetShown(_continueButton, !shownBefore);
    DialogParts::SetShown(_declineButton, shownBefore);
    DialogParts::SetShown(_turnOnNotificationButton, shownBefore);
    if (!shownBefore) {
        // Set on showing and not on answering, so a dialog that was never answered counts as shown
        // too.
        Engine::Prefs::SetInt(kDisplayedNativePromptKey, 1);
        Engine::Prefs::Save();
    }

    DialogParts::SetLabel(_titleText, WidgetTexts::Get(UiTexts::notificationDialogTitle));
    DialogParts::SetLabel(_contentText, WidgetTexts::Get(UiTexts::notificationDialogContent));
    DialogParts::SetLabel(_element1Text, WidgetTexts::Get(UiTexts::notificationDialogContentElement1));
    DialogParts::SetLabel(_element2Text, WidgetTexts::Get(UiTexts::notificationDialogContentElement2));
    DialogParts::SetLabel(_element3Text, WidgetTexts::Get(UiTexts::notificationDialogContentElement3));

    // Filling again replaces the listeners: one tap, one answer.
    _continueClick = DialogParts::OnClick(_continueButton, [this] { OnYesButtonClicked(); });
    _turnOnClick =
        DialogParts::OnClick(_turnOnNotificationButton, [this] { OnTurnOnNotificationButtonClicked(); });
    _declineClick = DialogParts::OnClick(_declineButton, [this] { OnDeclineButtonClicked(); });

    LabelButton(_continueButton, UiTexts::notificationDialogContinue);
    LabelButton(_declineButton, UiTexts::notificationDialogDecline);
    LabelButton(_turnOnNotificationButton, UiTexts::notificationDialogTurnOnNotifications);
}

void NotificationPermissionsDialog::OnYesButtonClicked() {
    // The back key lands here as well as the button, so the check keeps a second answer from
    // asking and reporting again.
    if (isClosed())
        return;
    NotificationService* notifications = NotificationService::instance();
    if (notifications != nullptr)
        notifications->RequestNotificationPermission(
            [] { Engine::Application::OpenURL("app-settings://Notifications/"); });
    // A missing service takes the denied branch, so one of the two events is sent for each answer
    // that gets this far.
    if (notifications != nullptr && notifications->IsRegisteredForRemoteNotifications()) {
        Telvar::Instance().SendEvent(
            GameActionEvent("Notification Permissions Granted", "NotificationPermissionsDialog"));
        // The time function runs only now, so the time counts from the answer and not from
        // Initialize. If it gives 3600 and a name is set, the notification is scheduled with 3600;
        // a result of 0, no function or an empty name schedules nothing.
        const int64_t seconds = _notificationTimeFunc ? _notificationTimeFunc() : 0;
        if (seconds > 0 && !_notificationName.empty())
            notifications->ScheduleNotification(_notificationName, seconds, kScheduleDelaySeconds);
    } else {
        Telvar::Instance().SendEvent(
            GameActionEvent("Notification Permissions Denied", "NotificationPermissionsDialog"));
    }
    Close();
}

void NotificationPermissionsDialog::OnTurnOnNotificationButtonClicked() {
    if (isClosed())
        return;
    // Without a service no settings page opens, but the dialog still closes.
    OpenAndroidSetting();
    Close();
}

void NotificationPermissionsDialog::OpenAndroidSetting() {
    if (NotificationService* notifications = NotificationService::instance())
        notifications->OpenApplicationSettings();
}

void NotificationPermissionsDialog::OnDeclineButtonClicked() {
    // Declining sends no event here and leaves the preference alone, so later showings offer the
    // same two buttons.
    Close();
}

void NotificationPermissionsDialog::RegisterType() {
    // Initialized once, so further calls leave the registration as it is.
    static const bool once = [] {
        using Engine::Fields;
        using D = NotificationPermissionsDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "NotificationPermissionsDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_contentText", &D::_contentText),
             Fields::Field("_element1Text", &D::_element1Text),
             Fields::Field("_element2Text", &D::_element2Text),
             Fields::Field("_element3Text", &D::_element3Text),
             Fields::Field("_continueButton", &D::_continueButton),
             Fields::Field("_turnOnNotificationButton", &D::_turnOnNotificationButton),
             Fields::Field("_declineButton", &D::_declineButton),
             Fields::Field("_notificationName", &D::_notificationName)});
        return true;
    }();
    (void)once;
}
