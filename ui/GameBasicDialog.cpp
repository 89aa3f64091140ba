/*
 * Connects the buttons in Awake and leaves their texts, visibility and callbacks to Initialize.
 * The OK and red buttons share one handler, and the cancel button shares its handler with the back
 * key. Both handlers ignore presses once the dialog is closed.
 */
#include "ui/GameBasicDialog.h"

#include "engine/Fields.h"
#include "ui/DialogParts.h"

void GameBasicDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleOkButtonPress(); });
    _redClick = DialogParts::OnClick(_redButton, [this] { HandleOkButtonPress(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCancelButtonPress(); });
}

void GameBasicDialog::OnDestroy() {
    // Releases whatever the callbacks captured, even if the dialog was destroyed without a button
    // press.
    _cancelButtonCallback = nullptr;
    _okButtonCallback = nullptr;
}

void GameBasicDialog::Initialize(const std::string& title, const std::string& content,
                                 const std::string& okText, std::function<void()> onCancel,
                                 std::function<void()> onOk, bool hideCancel, bool useRedButton,
                                 bool useOkButton) {
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_content, content);
    DialogParts::SetLabel(_okButtonText, okText);
    _cancelButtonCallback = std::move(onCancel);
    _okButtonCallback = std::move(onOk);
    // Remembered as well as shown, because the back key reaches HandleCancelButtonPress without
    // going through the hidden button.
    _isCancelButtonEnabled = !hideCancel;
    DialogParts::SetShown(_cancelButton, _isCancelButtonEnabled);
    DialogParts::SetShown(_okButton, useOkButton);
    // useRedButton wins over useOkButton: with both true only the red one shows, carrying okText.
    if (useRedButton) {
        // The red button stands in for OK; a blueprint without one shows no OK at all.
        DialogParts::SetShown(_okButton, false);
        DialogParts::SetShown(_redButton, true);
        DialogParts::SetLabel(_redButtonText, okText);
    } else {
        DialogParts::SetShown(_redButton, false);
    }
}

void GameBasicDialog::HandleOkButtonPress() {
    if (isClosed())
        return;
    // Runs a copy, so the function stays alive if the callback calls Initialize again and replaces
    // the member. The dialog is still open while the callback runs.
    if (auto callback = _okButtonCallback)
        callback();
    Close();
}

void GameBasicDialog::HandleCancelButtonPress() {
    if (!_isCancelButtonEnabled || isClosed())
        return;
    if (auto callback = _cancelButtonCallback)
        callback();
    Close();
}

void GameBasicDialog::RegisterType() {
    // The static's initializer runs once, so repeated calls register the type a single time.
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<GameBasicDialog, Engine::SerializableComponent>(
            "BasicDialog", {Fields::Field("_title", &GameBasicDialog::_title),
                            Fields::Field("_content", &GameBasicDialog::_content),
                            Fields::Field("_okButton", &GameBasicDialog::_okButton),
                            Fields::Field("_okButtonText", &GameBasicDialog::_okButtonText),
                            Fields::Field("_redButton", &GameBasicDialog::_redButton),
                            Fields::Field("_redButtonText", &GameBasicDialog::_redButtonText),
                            Fields::Field("_cancelButton", &GameBasicDialog::_cancelButton)});
        return true;
    }();
    (void)once;
}
