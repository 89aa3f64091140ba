#pragma once
// AppTrackingWarningDialog: the warning shown when tracking is not allowed,
// with OK (usually: open the game's settings page) and cancel. Each button
// runs its callback, when given, then closes; the back key works as cancel.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AppTrackingWarningDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _okButtonText, _cancelButtonText;
    Engine::ComponentReference<Engine::Button> _okButton, _cancelButton;

    void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                    const std::string& cancelText, std::function<void()> onCancel,
                    std::function<void()> onOk);
    void HandleOkButtonPress();
    void HandleCancelButtonPress();
    void HandleBackButtonPressed() override { HandleCancelButtonPress(); }

    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::function<void()> _cancelButtonCallback, _okButtonCallback;
    Engine::Subscription _okClick, _cancelClick;
};
