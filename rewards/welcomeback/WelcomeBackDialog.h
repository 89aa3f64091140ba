#pragma once
// WelcomeBackDialog: tells a returning player how long they were away and how
// much cash their automated businesses earned meanwhile (lookup key
// "WelcomeBackDialog"). The cash was credited before the dialog opened; the
// dialog shows that amount and pays nothing. Its button (and the stock close
// and back key) closes it.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/TimeSpan.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class WelcomeBackDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "WelcomeBackDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _youWereGoneText, _youEarnedText,
        _whileYouWereAwayText, _awayTimeText, _cashAmountText, _confirmButtonText;
    Engine::ComponentReference<Engine::Button> _confirmButton;

    // Fills the texts: the time away (empty when the player was never active
    // before) and the cash as the game writes amounts.
    void Show(Engine::TimeSpan timeAway, double cash);
    void Confirm();

    static void RegisterType();

    // The texts the dialog writes, for the dialog and its tests.
    static std::string AwayTimeText(Engine::TimeSpan timeAway);
    static std::string CashText(double cash);

protected:
    void Awake() override;

private:
    Engine::Subscription _confirmClick;
};
