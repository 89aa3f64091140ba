/*
 * Fills the warning's labels and ties its two buttons to callbacks supplied by the opener. Awake
 * connects the clicks, Initialize stores texts and callbacks, and a press runs the matching
 * callback and then closes the dialog. The callbacks are looked up at press time, so Initialize
 * may follow Awake.
 */
#include "ui/AppTrackingWarningDialog.h"

#include "engine/Fields.h"
#include "ui/DialogParts.h"

void AppTrackingWarningDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleOkButtonPress(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCancelButtonPress(); });
}

void AppTrackingWarningDialog::Initialize(const std::string& title, const std::string& content,
                                          const std::string& okText, const std::string& cancelText,
                                          std::function<void()> onCancel, std::function<void()> onOk) {
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_content, content);
    DialogParts::SetLabel(_okButtonText, okText);
    DialogParts::SetLabel(_cancelButtonText, cancelText);
    _cancelButtonCallback = std::move(onCancel);
    _okButtonCallback = std::move(onOk);
}

// A press after closing is ignored, so the callback does not run again then.
void AppTrackingWarningDialog::HandleOkButtonPress() {
    if (isClosed())
        return;
    // The call runs on a local copy, so clearing the member meanwhile does not destroy the
    // function being run. An empty callback is skipped and the dialog still closes.
    if (auto callback = _okButtonCallback)
        callback();
    Close();
}

void AppTrackingWarningDialog::HandleCancelButtonPress() {
    if (isClosed())
        return;
    if (auto callback = _cancelButtonCallback)
        callback();
    Close();
}

// Dropping the callbacks releases whatever they captured.
void AppTrackingWarningDialog::OnDestroy() {
    _cancelButtonCallback = nullptr;
    _okButtonCallback = nullptr;
}

void AppTrackingWarningDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = AppTrackingWarningDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "AppTrackingWarningDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_content", &D::_content),
             Fields::Field("_okButton", &D::_okButton), Fields::Field("_okButtonText", &D::_okButtonText),
             Fields::Field("_cancelButton", &D::_cancelButton),
             Fields::Field("_cancelButtonText", &D::_cancelButtonText)});
        return true;
    }();
    (void)once;
}
