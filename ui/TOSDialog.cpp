/*
 * Drives the gate from its opening to the player's answer. Awake binds the three buttons; Setup
 * turns the canvas off, fills in the texts and starts a routine that polls the wait condition,
 * runs the installed hide action and then turns the canvas on. That action is kept outside the
 * dialog, so it can be installed before a dialog exists. Accepting only runs onAccept; the handler
 * does not close the dialog itself.
 */
#include "ui/TOSDialog.h"

#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

namespace {

// Returned by reference, so SetPreloaderHide assigns into the same slot that WaitThenShow reads.
std::function<void()>& PreloaderHide() {
    return Engine::Wired<std::function<void()>, struct PreloaderHideTable>("ui");
}

void ShowTosText(const Engine::ComponentReference<Engine::RichText>& label, WidgetTexts::Property text) {
    Engine::RichText* field = label.Get();
    if (field == nullptr)
        return;
    if (std::string localized = WidgetTexts::Get(text); !localized.empty())
        field->SetText(std::move(localized));
}

}  // namespace

void TOSDialog::Awake() {
    _acceptClick = DialogParts::OnClick(_acceptButton, [this] { HandleAcceptPressed(); });
    _termsClick = DialogParts::OnClick(_termsButton, [this] { HandleTOSLinkPressed(); });
    _privacyClick = DialogParts::OnClick(_privacyButton, [this] { HandlePPLinkPressed(); });
}

void TOSDialog::SetPreloaderHide(std::function<void()> hide) {
    PreloaderHide() = std::move(hide);
}

void TOSDialog::Setup(const std::shared_ptr<AbstractCharacterData>&,
                      const std::shared_ptr<AbstractCharacterData>&, std::function<bool()> waitCondition) {
    _canvas = node()->GetComponent<Engine::Canvas>();
    // The canvas goes off before the routine starts. If the condition already holds, the routine
    // can turn the canvas on without waiting a frame, and switching it off after that would leave
    // the gate invisible.
    if (Engine::Canvas* canvas = _canvas.Get())
        canvas->SetEnabled(false);
    ShowTosText(_titleText, UiTexts::tosTitle);
    ShowTosText(_descriptionText, UiTexts::tosDescription);
    ShowTosText(_termsButtonText, UiTexts::tosTermsButton);
    ShowTosText(_privacyButtonText, UiTexts::tosPrivacyButton);
    ShowTosText(_acceptButtonText, UiTexts::tosAcceptButton);
    StartRoutine(WaitThenShow(std::move(waitCondition)));
}

// The condition is taken by value so that the coroutine's frame owns it; a reference to Setup's
// argument would dangle after the first yield.
Engine::Routine TOSDialog::WaitThenShow(std::function<bool()> waitCondition) {
    // Tested once a frame; a missing condition holds at once.
    while (waitCondition && !waitCondition())
        co_yield nullptr;
    // Run from a copy, so the installed action can be replaced or cleared while it runs. An empty
    // slot is skipped and the dialog shows all the same.
    if (const std::function<void()> hide = PreloaderHide())
        hide();
    // Resolved again here, because frames may have passed since Setup and the canvas may be gone
    // by now.
    if (Engine::Canvas* canvas = _canvas.Get())
        canvas->SetEnabled(true);
}

void TOSDialog::HandleAcceptPressed() {
    if (onAccept) {
        // The local copy keeps the callable alive if the action replaces onAccept or takes the
        // dialog down; no member is touched after the call.
        const std::function<void()> accept = onAccept;
        accept();
    }
}

void TOSDialog::HandleTOSLinkPressed() {
    Engine::Application::OpenURL(LegalLinks::TermsUrl());
}

void TOSDialog::HandlePPLinkPressed() {
    Engine::Application::OpenURL(LegalLinks::PrivacyPolicyUrl());
}

void TOSDialog::RegisterFields() {
    // The static's initialiser runs on the first call only, so calling RegisterFields again does
    // not register the type twice.
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<TOSDialog, Engine::SerializableComponent>(
            "TOSDialog", {F::Field("_headContainerL", &TOSDialog::_headContainerL),
                          F::Field("_headContainerR", &TOSDialog::_headContainerR),
                          F::Field("_titleText", &TOSDialog::_titleText),
                          F::Field("_descriptionText", &TOSDialog::_descriptionText),
                          F::Field("_termsButtonText", &TOSDialog::_termsButtonText),
                          F::Field("_privacyButtonText", &TOSDialog::_privacyButtonText),
                          F::Field("_acceptButtonText", &TOSDialog::_acceptButtonText),
                          F::Field("_acceptButton", &TOSDialog::_acceptButton),
                          F::Field("_termsButton", &TOSDialog::_termsButton),
                          F::Field("_privacyButton", &TOSDialog::_privacyButton)});
        return true;
    }();
    (void)once;
}
