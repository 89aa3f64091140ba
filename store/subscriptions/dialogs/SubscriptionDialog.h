#pragma once
// SubscriptionDialog ("SubscriptionDialog"): the one dialog of the store
// subscription, in three forms that SubscriptionDialogController fills:
//   - the description form (SetupWithDescription): the purchase offer, with
//     the free-trial ribbon for a first-time buyer, the terms and privacy
//     buttons and the restore-purchases link;
//   - the info form (SetupWithCollectInfo): the running repeater's reward,
//     cooldown and timer, member since, next payment, and the
//     manage-subscriptions button;
//   - the post-purchase form (SetupFirstTimePurchase): the info form's texts
//     with a description in place of the reward and cooldown block.
// The main button raises onBuyButtonCliked with the current screen's name
// and closes; in the info forms nobody listens, so it only closes. Every
// form first drops the listeners of both events.
//
// The privacy, terms and manage buttons open the core configuration's
// address in the browser only when it is an http, https or mailto address;
// any other is logged and nothing opens.
//
// What it needs of the game comes through Sources (the boot fills them).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class RepeaterData;

namespace Moorfield::Subscriptions::Scripts::Utilities {
class InlineSpriteSet;
}

namespace Moorfield::Subscriptions::Scripts::Dialogs {

class SubscriptionDialog : public DialogBase {
public:
    struct Sources {
        // Opens the address in the system's browser (Application::OpenURL).
        std::function<void(const std::string& address)> openUrl;
        // The core configuration's addresses: privacyPolicyUrl, tosUrl and
        // androidManageSubscriptionUrl; "" when not loaded.
        std::function<std::string()> privacyPolicyUrl;
        std::function<std::string()> termsUrl;
        std::function<std::string()> manageSubscriptionUrl;
        // The current screen's ScreenID name ("Map", "Store").
        std::function<std::string()> currentScreenName;
        // Makes the timer's node count down the repeater's cycle: a
        // RepeaterTimerDisplay on it, Setup without a completion callback.
        std::function<void(Engine::Node& timerNode, const std::shared_ptr<RepeaterData>& repeater)> bindTimer;
    };
    static Sources& sources();

    static constexpr const char* kDialogKey = "SubscriptionDialog";
    static constexpr const char* kLogTag = "#StoreSubscriptionBanner# ";

    // --- set in the blueprint ---
    int32_t _secondaryDialogTextFontSize = 0;
    Engine::NodeReference collectInfoNode;
    Engine::NodeReference freeTrialBanner;
    Engine::ComponentReference<Engine::RichText> description, collectInfoAmountText,
        collectInfoTimeIntervalText, mainButtonText, subscriptionDate, paymentInformation;
    Engine::ComponentReference<Engine::Button> dialogButton, closeButton, PrivacyPolicyButton,
        TermsConditionsButton, ManageSubscriptionsButton;
    Engine::ComponentReference<Engine::RichText> timerTitle;
    // The repeater timer's text; bindTimer puts the countdown on its node.
    Engine::ComponentReference<Engine::RichText> timerDisplay;
    // The restore link of the purchase form; shown with the description form only.
    Engine::ComponentReference<Engine::Button> restorePurchasesLink;

    // Raised by the main button with the place it was pressed from ("Map", "Store").
    Engine::Event<const std::string&> onBuyButtonCliked;
    Engine::Event<> onRestorePurchasesClicked;
    // Listeners that live as long as the dialog (or until the next form).
    void AddBuyButtonListener(std::function<void(const std::string&)> listener);
    void AddRestorePurchasesListener(std::function<void()> listener);

    void SetupWithDescription(const std::string& descriptionText, const std::string& buttonText,
                              const std::string& paymentText, bool showRestore, bool showFreeTrialBanner,
                              const std::string& dateText);
    void SetupWithCollectInfo(const std::shared_ptr<RepeaterData>& repeaterData,
                              const std::string& amountText, const std::string& intervalText,
                              const std::string& buttonText, bool showRestore, const std::string& dateText,
                              const std::string& nextPaymentText);
    void SetupFirstTimePurchase(const std::shared_ptr<RepeaterData>& repeaterData,
                                const std::string& amountText, const std::string& intervalText,
                                const std::string& buttonText, const std::string& descriptionText,
                                bool showRestore, const std::string& dateText,
                                const std::string& nextPaymentText);
    void ToggleFreeTrialBanner(bool show);
    // The title over the timer of the info form.
    void SetTimerTitle(const std::string& text);

    // The buttons' actions.
    void OnDialogButtonPressed();
    void OnPrivacyPolicyPressed();
    void OnTermsPressed();
    void OnManageSubscriptionsPressed();
    void HandleRestorePurchasesLinkPressed();

    Utilities::InlineSpriteSet* spriteAsset() const { return _spriteAsset; }

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    void CheckDataForNull();
    void RemoveAllListeners();
    // The texts, shown with their icons drawn.
    void SetText(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text);
    void OpenAddress(const char* which, const std::string& address);
    void SetupCollectInfoForms(const std::shared_ptr<RepeaterData>& repeaterData,
                               const std::string& amountText, const std::string& intervalText,
                               const std::string& buttonText, const std::string& dateText,
                               const std::string& nextPaymentText);

    Utilities::InlineSpriteSet* _spriteAsset = nullptr;
    std::vector<Engine::Subscription> _listeners;
    std::vector<Engine::Subscription> _buttonClicks;
};

// The dialog of a subscription repeater's unlock: nothing raises OnUnlock yet.
class SubscriptionRepeaterDialog : public DialogBase {
public:
    Engine::Event<> OnUnlock;

    static void RegisterType();
};

}  // namespace Moorfield::Subscriptions::Scripts::Dialogs
