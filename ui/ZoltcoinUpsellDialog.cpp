/*
 * Offers the ways to get ZoltCoins that the installed hooks support. Awake connects the buttons,
 * and Setup fills the labels and shows or hides the two offers, called either by the opener or by
 * Start. Each offer's handler reads the hooks again when tapped, so a change since Setup is
 * respected.
 */
#include "ui/ZoltcoinUpsellDialog.h"

#include "analytics/ports/Telvar.h"
#include "engine/Fields.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

ZoltcoinUpsellDialog::Hooks& ZoltcoinUpsellDialog::hooks() {
    return Engine::Wired<Hooks>("ui");
}

void ZoltcoinUpsellDialog::Awake() {
    _buyClick = DialogParts::OnClick(_buyButton, [this] { HandleBuyButtonPressed(); });
    _freeClick = DialogParts::OnClick(_freeButton, [this] { HandleFreeButtonPressed(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void ZoltcoinUpsellDialog::Start() {
    // An opener that has already called Setup is not overridden; the flag is tested only here, so
    // calling Setup again refreshes the dialog.
    if (!_isSetUp)
        Setup();
}

void ZoltcoinUpsellDialog::Setup() {
    _isSetUp = true;
    DialogParts::SetLabel(_title, WidgetTexts::Get(UiTexts::zoltcoinUpsellTitle));
    DialogParts::SetLabel(_buyButtonText, WidgetTexts::Get(UiTexts::zoltcoinUpsellGetZoltcoins));
    DialogParts::SetLabel(_freeButtonText, WidgetTexts::Get(UiTexts::zoltcoinUpsellFreeZoltcoins));
    const Hooks& ways = hooks();
    DialogParts::SetShown(_buyButton, static_cast<bool>(ways.openStoreAtZoltcoins));
    // The order matters: both hooks are tested before offerwallAvailable is called, since calling
    // an empty std::function throws. With showOfferwall set but offerwallAvailable empty, the
    // button stays hidden.
    DialogParts::SetShown(_freeButton,
                          ways.showOfferwall && ways.offerwallAvailable && ways.offerwallAvailable());
}

void ZoltcoinUpsellDialog::HandleBuyButtonPressed() {
    // A local copy keeps the function alive while it runs, even if the hooks are replaced
    // meanwhile.
    const std::function<void()> open = hooks().openStoreAtZoltcoins;
    if (!open)
        return;
    open();
    // Close may destroy this dialog's node, and the event below is a member, so it is raised only
    // if the dialog is still there. Listeners of onClosed therefore run before those of this
    // event.
    Engine::Ref<ZoltcoinUpsellDialog> self(this);
    Close();
    if (self.Get() != nullptr)
        onBuyZoltcoinsButtonPressed.Invoke();
}

void ZoltcoinUpsellDialog::HandleFreeButtonPressed() {
    const Hooks ways = hooks();
    // Offers may have run out since the button was shown, so the tap asks again and does nothing
    // without any.
    if (!ways.showOfferwall || !ways.offerwallAvailable || !ways.offerwallAvailable())
        return;
    // Closes first, so the offer wall opens after this dialog's closing step. From here on only
    // the local copy of the hooks is used, no member.
    Close();
    Telvar::Instance().SendEvent(GameActionEvent("offerWall", "needGemsDialog"));
    ways.showOfferwall();
}

void ZoltcoinUpsellDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = ZoltcoinUpsellDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "ZoltcoinUpsellDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_buyButtonText", &D::_buyButtonText),
             Fields::Field("_freeButtonText", &D::_freeButtonText),
             Fields::Field("_buyButton", &D::_buyButton), Fields::Field("_freeButton", &D::_freeButton),
             Fields::Field("_closeButton", &D::_closeButton)});
        return true;
    }();
    (void)once;
}
