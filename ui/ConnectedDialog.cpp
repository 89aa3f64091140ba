/*
 * Initialize fills the labels, stores the two callbacks and subscribes the buttons, so these
 * handlers are wired to no button before the dialog is filled. The two action handlers share one
 * sequence: ignore the press if the dialog is closed, run the stored callback if there is one,
 * then close.
 */
#include "ui/ConnectedDialog.h"

#include "engine/Fields.h"
#include "ui/DialogParts.h"

void ConnectedDialog::Initialize(const std::string& title, const std::string& content,
                                 const std::string& signOutText, const std::string& achievementsText,
                                 std::function<void()> onSignOut, std::function<void()> onAchievements) {
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_content, content);
    DialogParts::SetLabel(_signOutButtonText, signOutText);
    DialogParts::SetLabel(_achievementsButtonText, achievementsText);
    _signOutButtonCallback = std::move(onSignOut);
    _achievementsButtonCallback = std::move(onAchievements);
    // Assigning the returned subscription replaces the previous one, so a second Initialize leaves
    // one handler per button instead of two. A missing button yields an empty subscription.
    _signOutClick = DialogParts::OnClick(_signOutButton, [this] { HandleSignOutButtonPress(); });
    _achievementsClick =
        DialogParts::OnClick(_achievementsButton, [this] { HandleAchievementsButtonPress(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void ConnectedDialog::HandleSignOutButtonPress() {
    // A press that arrives after the dialog has closed must not run the callback again.
    if (isClosed())
        return;
    // Runs a copy, so a callback that fills the dialog again or clears the member does not destroy
    // the function while it is executing.
    if (auto callback = _signOutButtonCallback)
        callback();
    Close();
}

void ConnectedDialog::HandleAchievementsButtonPress() {
    if (isClosed())
        return;
    if (auto callback = _achievementsButtonCallback)
        callback();
    Close();
}

void ConnectedDialog::OnDestroy() {
    // Releases whatever the callbacks captured as soon as the dialog is destroyed.
    _signOutButtonCallback = nullptr;
    _achievementsButtonCallback = nullptr;
}

void ConnectedDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<ConnectedDialog, Engine::SerializableComponent>(
            "ConnectedDialog",
            {Fields::Field("_title", &ConnectedDialog::_title),
             Fields::Field("_content", &ConnectedDialog::_content),
             Fields::Field("_signOutButton", &ConnectedDialog::_signOutButton),
             Fields::Field("_signOutButtonText", &ConnectedDialog::_signOutButtonText),
             Fields::Field("_achievementsButton", &ConnectedDialog::_achievementsButton),
             Fields::Field("_achievementsButtonText", &ConnectedDialog::_achievementsButtonText),
             Fields::Field("_closeButton", &ConnectedDialog::_closeButton)});
        return true;
    }();
    (void)once;
}
