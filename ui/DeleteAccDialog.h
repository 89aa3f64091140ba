#pragma once
// DeleteAccDialog: the player's request to delete the account. The player
// types the keyword the prompt names; only the exact keyword (case counts)
// enables the next button, turns it and the exclamation mark red and shows
// the check mark. Next raises onNextClicked (the deletion's flow closes the
// dialog when it is done with it); the close and cancel buttons close it.
//
// Threading: main thread.

#include <string>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

namespace Features::Dialogs::DeleteAcc {

class DeleteAccDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "DeleteAccDialog";

    // The prompt's texts.
    struct Texts {
        std::string header, message, keyword, confirmPromptText, confirmButtonText, cancelButtonText;
    };

    Engine::ComponentReference<Engine::RichText> title, body, deleteMessageTitle, nextButtonText,
        cancelButtonText;
    Engine::ComponentReference<Engine::Button> cancelButton, closeButton, nextButton;
    Engine::ComponentReference<Engine::InputField> _inputField;
    Engine::ComponentReference<Engine::Image> nextButtonImage, checkMarkImage, exclamationMarkImage;

    std::string textToMatch;
    bool textMatch = false;
    Engine::Event<> onNextClicked;

    void Setup(const Texts& texts);
    void OnTextUpdated(const std::string& text);
    void OnNextClicked();

    static void RegisterFields();

protected:
    void Awake() override;

private:
    Engine::Subscription _next, _cancel, _close, _typed;
};

}  // namespace Features::Dialogs::DeleteAcc
