#pragma once
// YesNoDialog: the stock yes/no question. Yes and no each run their callback,
// when given, and then close the dialog; the back key closes it without a
// callback. Filling it again replaces the callbacks: one tap runs one callback.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class YesNoDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _content, _yesButtonText, _noButtonText;
    Engine::ComponentReference<Engine::Button> _yesButton, _noButton;

    void Initialize(const std::string& title, const std::string& content, const std::string& yesText,
                    const std::string& noText, std::function<void()> onYes, std::function<void()> onNo);
    void HandleYesButtonPress();
    void HandleNoButtonPress();

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::function<void()> _yesButtonCallback, _noButtonCallback;
    Engine::Subscription _yesClick, _noClick;
};
