#pragma once
// PreloaderDialog: the boot's message box (registered for blueprints as
// "PreloaderDialog"): a title, a text, an OK button and an optional cancel
// button. Unlike the stock dialog it is reused: the preloader fills the same
// box again for its next message, so a press runs the button's callback and
// then hides the box, unless the callback filled it again (the next message
// came) or took it away.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/BasicDialog.h"

class PreloaderDialog : public BasicDialog {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _okButtonText, _cancelButtonText;
    Engine::ComponentReference<Engine::Button> _okButton, _cancelButton;

    void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                    std::function<void()> onCancel = {}, std::function<void()> onOk = {},
                    bool hideCancel = false, bool useRedButton = false, bool useOkButton = true) override;

    void HandleOkButtonPress();
    void HandleCancelButtonPress();
    // The cancel button's label for the message shown now; the next Initialize puts back the usual one.
    void SetCancelText(const std::string& text);
    // The back key is cancel while cancel is shown; the boot's boxes never close by themselves.
    void HandleBackButtonPressed() override;

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Press(const std::function<void()>& callback);

    std::function<void()> _onOk, _onCancel;
    bool _cancelShown = false;
    // The cancel label of the blueprint ("CANCEL" when it has none), read at the first message.
    std::string _defaultCancelText;
    // Counts fillings, so a press can tell whether its callback filled the box again.
    uint64_t _filling = 0;
    Engine::Subscription _okClick, _cancelClick;
};
