#pragma once
// RateLaterDialog: offers to ask for a rating later (the reminder stays) or
// never (the reminder is cleared).
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class RateLaterDialog : public DialogBase {
public:
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::RichText> _contentText;
    Engine::ComponentReference<Engine::Button> _laterButton;
    Engine::ComponentReference<Engine::Button> _neverButton;

    void OnLaterButtonClicked() { Close(); }
    void OnNeverButtonClicked();

    static void RegisterFields();

protected:
    void Awake() override;

private:
    Engine::Subscription _later;
    Engine::Subscription _never;
};
