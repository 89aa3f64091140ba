/*
 * Shows the coins earned on the offer wall and claims them once, however the dialog closes. Setup
 * and Show only fill the labels; the amount paid is what the claim hook returns, and that drives
 * the gem flight. The button calls Claim and then Close, while OnClosed calls Claim for the other
 * ways out, and _claimed turns a repeated call into nothing.
 */
#include "rewards/offers/OfferwallCompleteDialog.h"

#include <algorithm>
#include <cmath>

#include "characters/screens/ScreenServices.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Wiring.h"
#include "rewards/RewardTexts.h"
#include "rewards/credits/Credit.h"
#include "ui/DialogParts.h"

OfferwallCompleteDialog::Hooks& OfferwallCompleteDialog::hooks() {
    return Engine::Wired<Hooks>("rewards");
}

void OfferwallCompleteDialog::RegisterType() {
    using Engine::Fields;
    using D = OfferwallCompleteDialog;
    Fields::Register<D, Engine::SerializableComponent>(
        "OfferwallCompleteDialog",
        {Fields::Field("_title", &D::_title), Fields::Field("_content", &D::_content),
         Fields::Field("_amountText", &D::_amountText), Fields::Field("_okButtonText", &D::_okButtonText),
         Fields::Field("_okButton", &D::_okButton), Fields::Field("_icon", &D::_icon)});
}

void OfferwallCompleteDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
}

int32_t OfferwallCompleteDialog::GemsFor(double total) {
    if (!std::isfinite(total) || total <= 0)
        return 0;
    // The cap is applied first, then the rounding up, so a fraction such as 0.2 still gets one
    // gem.
    return static_cast<int32_t>(std::ceil(std::min<double>(total, MaxGemsAmountToSpawn)));
}

void OfferwallCompleteDialog::ShowTexts(int32_t amount) {
    const UILocalizationSettings* texts = ScreenServices::Current().texts;
    if (texts != nullptr) {
        DialogParts::SetLabel(_title, texts->Get(RewardTexts::offerwallCompleteDialogTitle).GetLocalized());
        DialogParts::SetLabel(_content,
                              texts->Get(RewardTexts::offerwallCompleteDialogContentFormat).GetLocalized());
        DialogParts::SetLabel(_okButtonText, texts->Get(RewardTexts::creditDialogOkButton).GetLocalized());
    }
    DialogParts::SetLabel(_amountText, std::to_string(amount));
}

void OfferwallCompleteDialog::Setup(int32_t totalRewardsAmount) {
    _totalRewardsAmount = std::max(0, totalRewardsAmount);
    ShowTexts(_totalRewardsAmount);
}

void OfferwallCompleteDialog::Show(const std::vector<std::shared_ptr<Credit>>& credits, const std::string&) {
    double shown = 0;
    for (const auto& credit : credits) {
        // The cast of a null credit is null too, so testing coins first protects the calls on
        // credit after it.
        const auto* coins = dynamic_cast<const CurrencyCredit*>(credit.get());
        if (coins == nullptr || !credit->isValid() || credit->source() != "trialPay" ||
            coins->currency() != UserDataCurrency::ZoltCoins)
            continue;
        // Summed with fractions and cut once at the end: 10.5 and 10.4 show 20.
        shown += coins->amount;
    }
    ShowTexts(static_cast<int32_t>(std::clamp<double>(shown, 0, 1e9)));
}

void OfferwallCompleteDialog::Claim() {
    if (_claimed)
        return;
    // Set before any hook runs, so a hook that closes the dialog cannot claim again through
    // OnClosed.
    _claimed = true;
    const Hooks given = hooks();
    const int32_t paid = given.claim ? given.claim() : 0;
    if (paid > 0 && given.flyGems) {
        // Stays at the origin when the icon or its rectangle is missing; otherwise it becomes the
        // icon's centre, so x 100 with width 40 gives 120.
        Engine::Vector3 from{};
        if (Engine::Node* icon = _icon.Get())
            if (const Engine::RectTransform* rect = Engine::RectTransform::Of(icon)) {
                const Engine::Rect bounds = rect->WorldBounds();
                from = {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, 0};
            }
        given.flyGems(paid, GemsFor(paid), from);
    }
    if (given.sendClaimAction)
        given.sendClaimAction();
}

void OfferwallCompleteDialog::HandleCloseButtonPress() {
    if (isClosed())
        return;
    // Claimed before the close, so the icon's bounds are read while the dialog is still open.
    Claim();
    Close();
}

void OfferwallCompleteDialog::OnClosed() {
    // Closed any other way (the back key, the stock close): the claim still happens, once.
    Claim();
    // Copied before the base class handles the close, so the call afterwards needs nothing from
    // this object.
    const std::function<void()> activate = hooks().activateRewardButton;
    BaseCreditDialog::OnClosed();
    if (activate)
        activate();
}
