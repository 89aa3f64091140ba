#pragma once
// GameBasicDialog: the stock message box (the BasicDialog port), registered
// for blueprints as "BasicDialog": a title, a message, an OK button (or a red
// variant of it) and an optional cancel button. Each button runs its callback,
// when given, and then closes the dialog; the back key works as cancel, and
// does nothing while cancel is hidden.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/BasicDialog.h"

class GameBasicDialog : public BasicDialog {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _okButtonText, _redButtonText;
    Engine::ComponentReference<Engine::Button> _okButton, _redButton, _cancelButton;

    void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                    std::function<void()> onCancel = {}, std::function<void()> onOk = {},
                    bool hideCancel = false, bool useRedButton = false, bool useOkButton = true) override;

    void HandleOkButtonPress();
    void HandleCancelButtonPress();
    void HandleBackButtonPressed() override { HandleCancelButtonPress(); }

    bool isCancelButtonEnabled() const { return _isCancelButtonEnabled; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _isCancelButtonEnabled = true;
    std::function<void()> _cancelButtonCallback;
    std::function<void()> _okButtonCallback;
    Engine::Subscription _okClick, _redClick, _cancelClick;
};
