#pragma once
// ZoltcoinUpsellDialog ("ZoltcoinUpsellDialog"): tells the player a purchase
// needs more ZoltCoins than they hold, and offers the ways to get some: buy
// them in the store, or earn them on the offer wall. Each way shows only when
// the game has it (its hook is installed, and the offer wall says it has
// offers); the close button always closes. Openers call Setup when it is
// ready; one that does not gets it filled when the dialog starts.
//
// Threading: main thread.

#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ZoltcoinUpsellDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "ZoltcoinUpsellDialog";

    // What the dialog reaches of the store and the offer wall; none: the
    // button of that way is hidden.
    struct Hooks {
        std::function<void()> openStoreAtZoltcoins;
        std::function<bool()> offerwallAvailable;
        std::function<void()> showOfferwall;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _title, _buyButtonText, _freeButtonText;
    Engine::ComponentReference<Engine::Button> _buyButton, _freeButton, _closeButton;

    // Runs after the player chose to buy ZoltCoins (the opener closes itself).
    Engine::Event<> onBuyZoltcoinsButtonPressed;

    void Setup();
    void HandleBuyButtonPressed();
    void HandleFreeButtonPressed();

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    bool _isSetUp = false;
    Engine::Subscription _buyClick, _freeClick, _closeClick;
};
