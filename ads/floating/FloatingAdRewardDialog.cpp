/*
 * Shows a drawn reward and makes sure that one of two callbacks, declined or accepted, runs at
 * most once for each Setup. The buttons, the back key and a plain close all lead to Answer, where
 * the first one wins and later ones do nothing. Setup stores the callbacks and clears the answered
 * flag before it fills the labels, so it has to run before the player can answer. The dialog only
 * reports the choice; it neither pays the reward nor changes it.
 */
#include "ads/floating/FloatingAdRewardDialog.h"

#include <cmath>
#include <exception>

#include "ads/floating/FloatingAdTexts.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "core/text/LocalizableString.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"

namespace Features::FloatingAds {

FloatingAdRewardDialog::Sources& FloatingAdRewardDialog::sources() {
    return Engine::Wired<Sources>("ads");
}

void FloatingAdRewardDialog::RegisterType() {
    using Engine::Fields;
    using D = FloatingAdRewardDialog;
    // The strings are the registered names and stand apart from the members: renaming a member
    // does not rename its entry here.
    Fields::Register<D, Engine::SerializableComponent>(
        "FloatingAdRewardDialog",
        {Fields::Field("_titleText", &D::_titleText),
         Fields::Field("_CollectButtonText", &D::_CollectButtonText),
         Fields::Field("_CollectWithAdButtonText", &D::_CollectWithAdButtonText),
         Fields::Field("_rewardNameText", &D::_rewardNameText),
         Fields::Field("_rewardAmountText", &D::_rewardAmountText),
         Fields::Field("_rewardImage", &D::_rewardImage), Fields::Field("_collectButton", &D::_collectButton),
         Fields::Field("_collectWithAdButton", &D::_collectWithAdButton)});
}

void FloatingAdRewardDialog::Awake() {
    _collectClick = DialogParts::OnClick(_collectButton, [this] { CollectWithoutAd(); });
    _collectWithAdClick = DialogParts::OnClick(_collectWithAdButton, [this] { CollectWithAdWatch(); });
}

// Uses the reward's current amount, which is the base amount until the multiplier is enabled. A
// non-finite amount or a failed format shows as zero, "x0" for liquor, so a display problem can't
// stop the dialog.
std::string FloatingAdRewardDialog::AmountText(const FloatingAdReward& reward) {
    const double amount = reward.amount();
    std::string text;
    try {
        text = FormattingUtilities::FormatDoubles(std::isfinite(amount) ? amount : 0, true, true, 2, true,
                                                  false);
    } catch (const std::exception& error) {
        Moorfield::Core::Debug::LogException(error);
        text = "0";
    }
    return reward.currency() == UserDataCurrency::Cash ? text : "x" + text;
}

void FloatingAdRewardDialog::Setup(const FloatingAdReward& reward, std::function<void()> declined,
                                   std::function<void()> accepted) {
    onDeclineAdOffer = std::move(declined);
    onAcceptAdOffer = std::move(accepted);
    // Allows a fresh answer when the same dialog is set up again.
    _answered = false;
    const UILocalizationSettings* texts = sources().texts ? sources().texts() : nullptr;
    // Without texts the three labels keep what they have; name, amount and picture are still
    // filled below.
    if (texts != nullptr) {
        DialogParts::SetLabel(_titleText, texts->Get(FloatingAdTexts::floatingAdDialogTitle).GetLocalized());
        DialogParts::SetLabel(_CollectButtonText,
                              texts->Get(FloatingAdTexts::floatingAdCollectWithoutAdButton).GetLocalized());
        std::string withAd;
        // The multiplier is put into a localized text, which may fail to format. Catching that
        // here leaves this label empty but lets the rest of Setup run.
        try {
            withAd = texts->Get(FloatingAdTexts::floatingAdCollectWithAdButton)
                         .FormatLocalized(static_cast<double>(reward.adMultiplier()));
        } catch (const std::exception& error) {
            Moorfield::Core::Debug::LogException(error);
        }
        DialogParts::SetLabel(_CollectWithAdButtonText, withAd);
    }
    if (sources().currencyName)
        DialogParts::SetLabel(_rewardNameText, sources().currencyName(reward.currency()));
    DialogParts::SetLabel(_rewardAmountText, AmountText(reward));
    if (Engine::Image* image = _rewardImage.Get(); image != nullptr && sources().currencySprite)
        image->SetSprite(sources().currencySprite(reward.currency()));
}

void FloatingAdRewardDialog::Answer(bool withVideo) {
    if (_answered)
        return;
    // Set before the callback runs, so a callback that closes the dialog or answers again can't
    // trigger a second answer.
    _answered = true;
    // The answer may open the video over this dialog: keep it across the call.
    const std::function<void()> answer = withVideo ? onAcceptAdOffer : onDeclineAdOffer;
    if (answer)
        answer();
}

void FloatingAdRewardDialog::CollectWithoutAd() {
    if (isClosed())
        return;
    Answer(false);
    Close();
}

void FloatingAdRewardDialog::CollectWithAdWatch() {
    if (isClosed())
        return;
    // The accept has to be given before Close, because OnClosed declines whenever no answer exists
    // yet; in the other order the video choice could be lost.
    Answer(true);
    Close();
}

// After a button this call to Answer does nothing, since the flag is already set. It runs before
// the base class's handling, so the callback comes first.
void FloatingAdRewardDialog::OnClosed() {
    // Closed without an answer (the stock close): the reward as it is.
    Answer(false);
    DialogBase::OnClosed();
}

}  // namespace Features::FloatingAds
