#pragma once
// FTUEDialog: the tutorial message whose OK button shows up only after a
// delay on the game clock. Until then neither OK, the full-dialog button
// behind the content nor the back key closes it; afterwards all three do.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class FTUEDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _okButtonText;
    Engine::ComponentReference<Engine::Button> _okButton, _overlayButton;

    void Initialize(const std::string& title, const std::string& content, const std::string& okText,
                    float buttonDelaySeconds);
    void OnButtonTriggerComplete();
    void HandleBackButtonPressed() override;

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Subscription _okClick, _overlayClick;
};
