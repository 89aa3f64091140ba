/*
 * Everything hinges on textMatch, which OnTextUpdated recomputes from the typed text and
 * textToMatch and then mirrors onto the button, the colours and the check mark. Awake wires the
 * parts and starts in the unmatched state, Setup stores the keyword and judges the field again,
 * and edits of the input field run the same check. A click on next reaches onNextClicked only
 * while the flag is set.
 */
#include "ui/DeleteAccDialog.h"

#include "core/Debug.h"
#include "engine/Fields.h"
#include "engine/Node.h"

namespace Features::Dialogs::DeleteAcc {

namespace {

const Engine::Color kPlain{0.55f, 0.55f, 0.55f, 1};
const Engine::Color kRed{0.8f, 0.15f, 0.12f, 1};

void SetLabel(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* shown = label.Get())
        shown->SetText(text);
}

}  // namespace

void DeleteAccDialog::Awake() {
    // Only the title, the input field and the next button are reported when absent. The other
    // parts are skipped silently, and Awake carries on in either case.
    const auto missing = [](const char* name) {
        Moorfield::Core::Debug::LogError(std::string("#AccountDeletion# DeleteAccDialog has no ") + name);
    };
    if (!title.Get())
        missing("title");
    if (!_inputField.Get())
        missing("_inputField");
    if (!nextButton.Get())
        missing("nextButton");
    if (Engine::Button* next = nextButton.Get()) {
        next->SetInteractable(false);
        _next = next->onClick.Subscribe([this] { OnNextClicked(); });
    }
    if (Engine::Button* cancel = cancelButton.Get())
        _cancel = cancel->onClick.Subscribe([this] { HandleCloseButtonPress(); });
    if (Engine::Button* close = closeButton.Get())
        _close = close->onClick.Subscribe([this] { HandleCloseButtonPress(); });
    if (Engine::InputField* field = _inputField.Get())
        _typed = field->onValueChanged.Subscribe([this](const std::string& text) { OnTextUpdated(text); });
    // Empty text cannot match, so the dialog starts grey, disabled and without its check mark,
    // whatever state the blueprint left these parts in.
    OnTextUpdated("");
}

void DeleteAccDialog::Setup(const Texts& texts) {
    SetLabel(title, texts.header);
    SetLabel(body, texts.message);
    // The keyword must be stored before the OnTextUpdated call below, which compares against it.
    textToMatch = texts.keyword;
    std::string prompt = texts.confirmPromptText;
    // Only the first {0} is filled: with the keyword DELETE, "Type {0} to confirm" becomes "Type
    // DELETE to confirm". A prompt without the placeholder stays as it is.
    if (const size_t at = prompt.find("{0}"); at != std::string::npos)
        prompt.replace(at, 3, texts.keyword);
    SetLabel(deleteMessageTitle, prompt);
    SetLabel(nextButtonText, texts.confirmButtonText);
    SetLabel(cancelButtonText, texts.cancelButtonText);
    // Text typed earlier is judged against the new keyword, so a match with a previous keyword
    // does not keep the button enabled.
    OnTextUpdated(_inputField.Get() ? _inputField->text() : std::string());
}

void DeleteAccDialog::OnTextUpdated(const std::string& text) {
    // An empty keyword never matches: the request needs a word typed.
    textMatch = !textToMatch.empty() && text == textToMatch;
    if (Engine::Image* button = nextButtonImage.Get())
        button->color = textMatch ? kRed : kPlain;
    if (Engine::Image* mark = exclamationMarkImage.Get())
        mark->color = textMatch ? kRed : kPlain;
    if (Engine::Image* check = checkMarkImage.Get())
        check->node()->SetActive(textMatch);
    if (Engine::Button* next = nextButton.Get())
        next->SetInteractable(textMatch);
}

void DeleteAccDialog::OnNextClicked() {
    // The flag is checked here as well as on the button, because this public method can be called
    // without a click.
    if (!textMatch)
        return;
    onNextClicked.Invoke();
}

void DeleteAccDialog::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        using D = DeleteAccDialog;
        F::Register<D, Engine::SerializableComponent>(
            "DeleteAccDialog",
            {F::Field("title", &D::title), F::Field("body", &D::body),
             F::Field("deleteMessageTitle", &D::deleteMessageTitle),
             F::Field("nextButtonText", &D::nextButtonText),
             F::Field("cancelButtonText", &D::cancelButtonText), F::Field("cancelButton", &D::cancelButton),
             F::Field("closeButton", &D::closeButton), F::Field("nextButton", &D::nextButton),
             F::Field("_inputField", &D::_inputField), F::Field("nextButtonImage", &D::nextButtonImage),
             F::Field("checkMarkImage", &D::checkMarkImage),
             F::Field("exclamationMarkImage", &D::exclamationMarkImage)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Dialogs::DeleteAcc
