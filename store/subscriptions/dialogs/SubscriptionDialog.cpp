/*
 * Fills the dialog's labels, switches its parts on and off for each form, and turns button presses
 * into events, opened addresses and closing. Awake reports missing blueprint references and finds
 * the sprite set that SetText later draws icons with; Start wires the buttons to the member
 * actions. Each Setup method begins by dropping the listeners of both events, so a caller has to
 * add its buy and restore listeners after the Setup call, not before it. The Sources functions are
 * looked up at the moment of use, and one that is not set is skipped or read as an empty string.
 */
#include "store/subscriptions/dialogs/SubscriptionDialog.h"

#include <stdexcept>
#include <utility>

#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "store/subscriptions/InlineSpriteSet.h"
#include "store/subscriptions/SubscriptionUtilities.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

namespace Moorfield::Subscriptions::Scripts::Dialogs {

namespace {

using Moorfield::Core::Debug;
using Utilities::SubscriptionUtilities;

// A reference that resolves to no node is passed over, so a blueprint may leave the part out.
void Show(const Engine::NodeReference& node, bool show) {
    if (Engine::Node* target = node.Get())
        target->SetActive(show);
}

// Switches the whole node the component sits on, not the component alone; an unset reference is
// passed over here too.
template <class T>
void Show(const Engine::ComponentReference<T>& part, bool show) {
    if (T* target = part.Get())
        target->node()->SetActive(show);
}

}  // namespace

// Returned by reference: what the boot assigns here is what the button actions read later.
SubscriptionDialog::Sources& SubscriptionDialog::sources() {
    return Engine::Wired<Sources>("store");
}

void SubscriptionDialog::Awake() {
    CheckDataForNull();
}

// Logs each gap as an exception object without throwing it, so one pass names every missing field
// of the table and the dialog still wakes. freeTrialBanner and restorePurchasesLink are not in the
// table, so leaving them unset is not reported.
void SubscriptionDialog::CheckDataForNull() {
    const auto missing = [this](const char* field) {
        Debug::LogException(
            std::runtime_error(std::string(kLogTag) + field + " is null for asset: " + node()->name() + "."));
    };
    const std::pair<const char*, bool> fields[] = {
        {"collectInfoNode", collectInfoNode.Get() != nullptr},
        {"description", description.Get() != nullptr},
        {"collectInfoAmountText", collectInfoAmountText.Get() != nullptr},
        {"collectInfoTimeIntervalText", collectInfoTimeIntervalText.Get() != nullptr},
        {"mainButtonText", mainButtonText.Get() != nullptr},
        {"subscriptionDate", subscriptionDate.Get() != nullptr},
        {"dialogButton", dialogButton.Get() != nullptr},
        {"closeButton", closeButton.Get() != nullptr},
        {"PrivacyPolicyButton", PrivacyPolicyButton.Get() != nullptr},
        {"TermsConditionsButton", TermsConditionsButton.Get() != nullptr},
        {"ManageSubscriptionsButton", ManageSubscriptionsButton.Get() != nullptr},
        {"timerTitle", timerTitle.Get() != nullptr},
        {"timerDisplay", timerDisplay.Get() != nullptr},
        {"paymentInformation", paymentInformation.Get() != nullptr},
    };
    for (const auto& [field, set] : fields)
        if (!set)
            missing(field);
    // The sprite set is looked for on the description label's node, although SetText uses it for
    // the other labels too. A dialog without a description therefore logs two gaps, "description"
    // and "spriteAsset".
    Engine::RichText* text = description.Get();
    _spriteAsset = text != nullptr ? text->node()->GetComponent<Utilities::InlineSpriteSet>() : nullptr;
    if (_spriteAsset == nullptr)
        missing("spriteAsset");
}

void SubscriptionDialog::Start() {
    // The click handlers keep a reference that is resolved at press time instead of a plain this,
    // so a press that arrives after the dialog has gone does nothing.
    const Engine::Ref<SubscriptionDialog> self(this);
    const auto wire = [&](const Engine::ComponentReference<Engine::Button>& button,
                          void (SubscriptionDialog::*action)()) {
        // Kept apart from _listeners: RemoveAllListeners runs with each new form and must leave
        // the buttons wired.
        _buttonClicks.push_back(DialogParts::OnClick(button, [self, action] {
            if (SubscriptionDialog* dialog = self.Get())
                (dialog->*action)();
        }));
    };
    wire(dialogButton, &SubscriptionDialog::OnDialogButtonPressed);
    wire(closeButton, &SubscriptionDialog::HandleCloseButtonPress);
    wire(PrivacyPolicyButton, &SubscriptionDialog::OnPrivacyPolicyPressed);
    wire(TermsConditionsButton, &SubscriptionDialog::OnTermsPressed);
    wire(ManageSubscriptionsButton, &SubscriptionDialog::OnManageSubscriptionsPressed);
    wire(restorePurchasesLink, &SubscriptionDialog::HandleRestorePurchasesLinkPressed);
}

void SubscriptionDialog::AddBuyButtonListener(std::function<void(const std::string&)> listener) {
    // An empty function is not subscribed. The subscription goes into _listeners, which ties the
    // listener to this dialog and to the form now showing.
    if (listener)
        _listeners.push_back(onBuyButtonCliked.Subscribe(std::move(listener)));
}

void SubscriptionDialog::AddRestorePurchasesListener(std::function<void()> listener) {
    if (listener)
        _listeners.push_back(onRestorePurchasesClicked.Subscribe(std::move(listener)));
}

void SubscriptionDialog::RemoveAllListeners() {
    // Emptying _listeners lets go of what came through the two Add methods; the Clear calls also
    // reach listeners that were subscribed directly on the public events.
    _listeners.clear();
    onBuyButtonCliked.Clear();
    onRestorePurchasesClicked.Clear();
}

void SubscriptionDialog::SetText(const Engine::ComponentReference<Engine::RichText>& label,
                                 const std::string& text) {
    // Without a sprite set the text reaches the label unchanged, so a missing set costs the icons
    // but not the wording.
    DialogParts::SetLabel(label, _spriteAsset != nullptr ? _spriteAsset->Draw(text) : text);
}

void SubscriptionDialog::OnDialogButtonPressed() {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    const Sources& from = sources();
    // Without a currentScreenName source the place is an empty string and the event is still
    // raised. It is read before the event, because a listener may change the screen.
    const std::string place = from.currentScreenName ? from.currentScreenName() : std::string();
    // A listener may close or destroy the dialog: it is held until the close below.
    const Engine::Ref<SubscriptionDialog> self(this);
    onBuyButtonCliked.Invoke(place);
    if (SubscriptionDialog* dialog = self.Get())
        dialog->Close();
}

// The three address buttons share this path, so the one check below covers them; `which` serves
// only to name the address in the log. The sound comes before the check, so a refused press is
// still heard.
void SubscriptionDialog::OpenAddress(const char* which, const std::string& address) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    if (!SubscriptionUtilities::IsOpenableAddress(address)) {
        Debug::LogError(std::string(kLogTag) + "the " + which + " address \"" + address +
                        "\" is not an http, https or mailto address: not opened");
        return;
    }
    const Sources& from = sources();
    if (from.openUrl)
        from.openUrl(address);
}

void SubscriptionDialog::OnPrivacyPolicyPressed() {
    const Sources& from = sources();
    // An unset source is handed on as an empty string rather than skipped here, which leaves the
    // decision to the check in OpenAddress.
    OpenAddress("privacy policy", from.privacyPolicyUrl ? from.privacyPolicyUrl() : std::string());
}

void SubscriptionDialog::OnTermsPressed() {
    const Sources& from = sources();
    OpenAddress("terms", from.termsUrl ? from.termsUrl() : std::string());
}

void SubscriptionDialog::OnManageSubscriptionsPressed() {
    const Sources& from = sources();
    OpenAddress("manage subscriptions",
                from.manageSubscriptionUrl ? from.manageSubscriptionUrl() : std::string());
}

void SubscriptionDialog::HandleRestorePurchasesLinkPressed() {
    // Resolved again after the event, as for the main button: a restore listener may destroy the
    // dialog before Invoke returns.
    const Engine::Ref<SubscriptionDialog> self(this);
    onRestorePurchasesClicked.Invoke();
    if (SubscriptionDialog* dialog = self.Get())
        dialog->Close();
}

void SubscriptionDialog::ToggleFreeTrialBanner(bool show) {
    Show(freeTrialBanner, show);
}

void SubscriptionDialog::SetTimerTitle(const std::string& text) {
    SetText(timerTitle, text);
}

void SubscriptionDialog::SetupWithDescription(const std::string& descriptionText,
                                              const std::string& buttonText, const std::string& paymentText,
                                              bool showRestore, bool showFreeTrialBanner,
                                              const std::string& dateText) {
    (void)showRestore;
    // Comes first so that a listener of the previous form does not fire on this form's buttons.
    RemoveAllListeners();
    SetText(description, descriptionText);
    SetText(mainButtonText, buttonText);
    SetText(subscriptionDate, dateText);
    SetText(paymentInformation, paymentText);
    // An empty date hides its label. The payment text has no such test in this form and shows even
    // when empty.
    Show(subscriptionDate, !dateText.empty());
    Show(paymentInformation, true);
    Show(TermsConditionsButton, true);
    Show(PrivacyPolicyButton, true);
    // Parts that this form does not use are switched off explicitly, because the same dialog may
    // have shown another form before. A part added to one form needs a matching line in the
    // others.
    Show(ManageSubscriptionsButton, false);
    Show(restorePurchasesLink, true);
    Show(description, true);
    Show(collectInfoNode, false);
    ToggleFreeTrialBanner(showFreeTrialBanner);
    // The node is switched on last, when the texts and parts are already in place.
    node()->SetActive(true);
}

// The common part of the two info forms. It leaves the description, the collect-info block and the
// dialog's own node alone; the callers set those afterwards.
void SubscriptionDialog::SetupCollectInfoForms(const std::shared_ptr<RepeaterData>& repeaterData,
                                               const std::string& amountText, const std::string& intervalText,
                                               const std::string& buttonText, const std::string& dateText,
                                               const std::string& nextPaymentText) {
    RemoveAllListeners();
    SetText(mainButtonText, buttonText);
    SetText(subscriptionDate, dateText);
    Show(subscriptionDate, !dateText.empty());
    Show(TermsConditionsButton, false);
    Show(PrivacyPolicyButton, false);
    Show(ManageSubscriptionsButton, true);
    Show(restorePurchasesLink, false);
    SetText(collectInfoAmountText, amountText);
    SetText(collectInfoTimeIntervalText, intervalText);
    SetText(paymentInformation, nextPaymentText);
    Show(paymentInformation, !nextPaymentText.empty());
    const Sources& from = sources();
    // The countdown is bound only when the label, the repeater and the source are all there. With
    // a null repeater, for example, the rest of the form is still filled and only the binding is
    // left out.
    if (Engine::RichText* timer = timerDisplay.Get();
        timer != nullptr && repeaterData != nullptr && from.bindTimer)
        from.bindTimer(*timer->node(), repeaterData);
    // Switched off here because an earlier description form may have left the banner on.
    ToggleFreeTrialBanner(false);
}

void SubscriptionDialog::SetupWithCollectInfo(const std::shared_ptr<RepeaterData>& repeaterData,
                                              const std::string& amountText, const std::string& intervalText,
                                              const std::string& buttonText, bool showRestore,
                                              const std::string& dateText,
                                              const std::string& nextPaymentText) {
    (void)showRestore;
    // The shared part runs before the node is switched on, so the form appears already filled. The
    // two lines below choose the reward block over the description; none of the three forms shows
    // both.
    SetupCollectInfoForms(repeaterData, amountText, intervalText, buttonText, dateText, nextPaymentText);
    Show(description, false);
    Show(collectInfoNode, true);
    node()->SetActive(true);
}

void SubscriptionDialog::SetupFirstTimePurchase(
    const std::shared_ptr<RepeaterData>& repeaterData, const std::string& amountText,
    const std::string& intervalText, const std::string& buttonText, const std::string& descriptionText,
    bool showRestore, const std::string& dateText, const std::string& nextPaymentText) {
    (void)showRestore;
    // The amount and interval texts are filled here as well, although this form keeps their block
    // hidden and shows the description in its place.
    SetupCollectInfoForms(repeaterData, amountText, intervalText, buttonText, dateText, nextPaymentText);
    SetText(description, descriptionText);
    Show(description, true);
    Show(collectInfoNode, false);
    node()->SetActive(true);
}

void SubscriptionDialog::RegisterType() {
    using F = Engine::Fields;
    using D = SubscriptionDialog;
    // The strings are the names under which blueprints set the fields, so changing one here cuts
    // existing blueprints off from that field.
    F::Register<D, Engine::SerializableComponent>(
        "SubscriptionDialog",
        {F::Field("_secondaryDialogTextFontSize", &D::_secondaryDialogTextFontSize),
         F::Field("collectInfoNode", &D::collectInfoNode), F::Field("freeTrialBanner", &D::freeTrialBanner),
         F::Field("description", &D::description),
         F::Field("collectInfoAmountText", &D::collectInfoAmountText),
         F::Field("collectInfoTimeIntervalText", &D::collectInfoTimeIntervalText),
         F::Field("mainButtonText", &D::mainButtonText), F::Field("subscriptionDate", &D::subscriptionDate),
         F::Field("paymentInformation", &D::paymentInformation), F::Field("dialogButton", &D::dialogButton),
         F::Field("closeButton", &D::closeButton), F::Field("PrivacyPolicyButton", &D::PrivacyPolicyButton),
         F::Field("TermsConditionsButton", &D::TermsConditionsButton),
         F::Field("ManageSubscriptionsButton", &D::ManageSubscriptionsButton),
         F::Field("timerTitle", &D::timerTitle), F::Field("timerDisplay", &D::timerDisplay),
         F::Field("restorePurchasesLink", &D::restorePurchasesLink)});
}

// The field list is empty because the type has nothing for a blueprint to set; registering it
// still makes its name known.
void SubscriptionRepeaterDialog::RegisterType() {
    Engine::Fields::Register<SubscriptionRepeaterDialog, Engine::SerializableComponent>(
        "SubscriptionRepeaterDialog", {});
}

}  // namespace Moorfield::Subscriptions::Scripts::Dialogs
