/*
 * Fills the question's labels, keeps one callback for each answer and routes the two buttons to
 * their handlers. A handler runs its callback while the dialog is still open, then closes it
 * through DialogBase.
 */
#include "ui/YesNoDialog.h"

#include "engine/Fields.h"
#include "ui/DialogParts.h"

void YesNoDialog::Initialize(const std::string& title, const std::string& content, const std::string& yesText,
                             const std::string& noText, std::function<void()> onYes,
                             std::function<void()> onNo) {
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_content, content);
    DialogParts::SetLabel(_yesButtonText, yesText);
    DialogParts::SetLabel(_noButtonText, noText);
    // An empty function is allowed: the handler skips it and just closes.
    _yesButtonCallback = std::move(onYes);
    _noButtonCallback = std::move(onNo);
    // A second fill replaces the listeners of the first rather than adding to them.
    _yesClick = DialogParts::OnClick(_yesButton, [this] { HandleYesButtonPress(); });
    _noClick = DialogParts::OnClick(_noButton, [this] { HandleNoButtonPress(); });
}

void YesNoDialog::HandleYesButtonPress() {
    // A tap that arrives after the dialog has closed must not run the answer again.
    if (isClosed())
        return;
    // Runs a copy, because the callback may call Initialize again and so replace the member while
    // it is still executing.
    if (auto callback = _yesButtonCallback)
        callback();
    // Harmless when the callback has already closed the dialog: Close returns at once the second
    // time.
    Close();
}

void YesNoDialog::HandleNoButtonPress() {
    if (isClosed())
        return;
    // Copied for the same reason as the yes callback.
    if (auto callback = _noButtonCallback)
        callback();
    Close();
}

// Releases whatever the callbacks captured as soon as the dialog is destroyed; neither of them is
// run here.
void YesNoDialog::OnDestroy() {
    _yesButtonCallback = nullptr;
    _noButtonCallback = nullptr;
}

void YesNoDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<YesNoDialog, Engine::SerializableComponent>(
            "YesNoDialog",
            {Fields::Field("_title", &YesNoDialog::_title), Fields::Field("_content", &YesNoDialog::_content),
             Fields::Field("_yesButton", &YesNoDialog::_yesButton),
             Fields::Field("_yesButtonText", &YesNoDialog::_yesButtonText),
             Fields::Field("_noButton", &YesNoDialog::_noButton),
             Fields::Field("_noButtonText", &YesNoDialog::_noButtonText)});
        return true;
    }();
    (void)once;
}
