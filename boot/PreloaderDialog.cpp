/*
 * Fills one message box again and again and routes its two buttons and the back key to the
 * callbacks of the latest message. Initialize stores the texts and callbacks and counts the
 * filling; Press, which OK and cancel share, runs the stored callback and compares that count to
 * decide whether the box may be hidden. SetCancelText has to follow Initialize, which writes the
 * cancel label anew.
 */
#include "boot/PreloaderDialog.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "ui/DialogParts.h"

void PreloaderDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleOkButtonPress(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCancelButtonPress(); });
}

void PreloaderDialog::OnDestroy() {
    _onOk = nullptr;
    _onCancel = nullptr;
}

void PreloaderDialog::Initialize(const std::string& title, const std::string& content,
                                 const std::string& okText, std::function<void()> onCancel,
                                 std::function<void()> onOk, bool hideCancel, bool /*useRedButton*/,
                                 bool useOkButton) {
    ++_filling;
    DialogParts::SetLabel(_title, title);
    DialogParts::SetLabel(_content, content);
    DialogParts::SetLabel(_okButtonText, okText.empty() ? std::string("OK") : okText);
    // Read once, at the first filling, so a text that SetCancelText later puts in for one message
    // can't become the default.
    if (_defaultCancelText.empty()) {
        _defaultCancelText = DialogParts::LabelOf(_cancelButtonText);
        if (_defaultCancelText.empty())
            _defaultCancelText = "CANCEL";
    }
    DialogParts::SetLabel(_cancelButtonText, _defaultCancelText);
    _onOk = std::move(onOk);
    _onCancel = std::move(onCancel);
    _cancelShown = !hideCancel;
    DialogParts::SetShown(_okButton, useOkButton);
    DialogParts::SetShown(_cancelButton, _cancelShown);
}

void PreloaderDialog::SetCancelText(const std::string& text) {
    DialogParts::SetLabel(_cancelButtonText, text);
}

void PreloaderDialog::HandleOkButtonPress() {
    Press(_onOk);
}

void PreloaderDialog::HandleCancelButtonPress() {
    // With cancel hidden, the back key, which also comes through here, does nothing.
    if (_cancelShown)
        Press(_onCancel);
}

void PreloaderDialog::HandleBackButtonPressed() {
    HandleCancelButtonPress();
}

void PreloaderDialog::Press(const std::function<void()>& callback) {
    if (node() == nullptr || !node()->activeInHierarchy())
        return;
    const uint64_t filling = _filling;
    // The callback may destroy the box (a reset takes the preloader away).
    Engine::Ref<Engine::Node> self(node());
    // Runs a copy, because callback refers to _onOk or _onCancel, and a callback that calls
    // Initialize replaces that member while it is still running.
    if (const std::function<void()> run = callback)
        run();
    Engine::Node* still = self.Get();
    // Say the press began at filling 3: if the callback showed another message, the count is now 4
    // and the box stays up; if it is still 3, the box hides.
    if (still != nullptr && !still->IsDestroyRequested() && _filling == filling)
        still->SetActive(false);
}

void PreloaderDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<PreloaderDialog, Engine::SerializableComponent>(
            "PreloaderDialog", {Fields::Field("_title", &PreloaderDialog::_title),
                                Fields::Field("_content", &PreloaderDialog::_content),
                                Fields::Field("_okButton", &PreloaderDialog::_okButton),
                                Fields::Field("_okButtonText", &PreloaderDialog::_okButtonText),
                                Fields::Field("_cancelButton", &PreloaderDialog::_cancelButton),
                                Fields::Field("_cancelButtonText", &PreloaderDialog::_cancelButtonText)});
        return true;
    }();
    (void)once;
}
