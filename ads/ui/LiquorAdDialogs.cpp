/*
 * Fills, wires and closes the two liquor-video dialogs from data reached through the Sources
 * object wired under "ads". Small helpers turn those sources into localized strings and an amount,
 * with an empty text or 0 where a source or record is absent, so a dialog can still be filled.
 * Awake ties the buttons to their handlers, while Initialize supplies the labels and, for the
 * offer, the callbacks. The offer's handlers share one path: stop if already closed, run the
 * caller's callback, then close.
 */
#include "ads/ui/LiquorAdDialogs.h"

#include <cmath>

#include "ads/AdTexts.h"
#include "core/Debug.h"
#include "core/text/LocalizableString.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"

namespace {

using Moorfield::Core::Debug;

// Null when no data source is wired, when that source returns null, or when the data has no UI
// texts. Nothing is cached, so changed game data is seen the next time a label is filled.
const UILocalizationSettings* LiquorTexts() {
    const DataManager* data = LiquorAdDialogs::GameData();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

std::string LiquorText(UiTextKey key) {
    const UILocalizationSettings* texts = LiquorTexts();
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}

// A wired function wins even if it returns an empty name. Only without one is the core
// configuration asked, for the name of permanent liquor.
std::string LiquorName() {
    const auto& name = LiquorAdDialogs::sources().liquorName;
    if (name)
        return name();
    const DataManager* data = LiquorAdDialogs::GameData();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    return core != nullptr ? core->GetCurrencyNameFromCurrency(
                                 UserDataCurrency::Liquor, UserDataContent::Permanent, nullptr, LiquorTexts())
                           : std::string();
}

std::string WithLiquor(UiTextKey key) {
    const UILocalizationSettings* texts = LiquorTexts();
    return texts != nullptr ? texts->Get(key).FormatLocalized(LiquorName()) : std::string();
}

// The source's value is passed on unchecked; AmountText() does the range check.
double Reward() {
    const auto& reward = LiquorAdDialogs::sources().reward;
    return reward ? reward() : 0.0;
}

}  // namespace

namespace LiquorAdDialogs {

Sources& sources() {
    return Engine::Wired<Sources>("ads");
}

const DataManager* GameData() {
    const auto& data = sources().data;
    return data ? data() : nullptr;
}

std::string AmountText(double reward) {
    // NaN needs the isfinite test, as NaN < 0 is false. A reward of 20 gives x20, while -5 and NaN
    // are logged and give x0.
    if (!std::isfinite(reward) || reward < 0) {
        Debug::LogErrorFormat("[LiquorAd] the video's reward {0} is no amount; 0 is shown", reward);
        reward = 0;
    }
    // The limit bounds the label's length: 1e300 would otherwise be written with some three
    // hundred digits.
    return Engine::Format("x{0:F0}", std::min(reward, 1e15));
}

void RegisterTypes() {
    // The static's initializer runs on the first call alone, so calling RegisterTypes() again does
    // not register the dialogs twice.
    static const bool once = [] {
        using Engine::Fields;
        using C = LiquorAdConfirmDialog;
        Fields::Register<C, Engine::SerializableComponent>(
            C::DIALOG_NAME,
            {Fields::Field("_titleText", &C::_titleText), Fields::Field("_offerText", &C::_offerText),
             Fields::Field("_watchVideoText", &C::_watchVideoText),
             Fields::Field("_watchButtonText", &C::_watchButtonText),
             Fields::Field("_cancelButtonText", &C::_cancelButtonText),
             Fields::Field("_amountText", &C::_amountText), Fields::Field("_watchButton", &C::_watchButton),
             Fields::Field("_cancelButton", &C::_cancelButton)});
        using S = LiquorAdSuccessfulDialog;
        Fields::Register<S, Engine::SerializableComponent>(
            S::DIALOG_NAME,
            {Fields::Field("_titleText", &S::_titleText), Fields::Field("_awardedText", &S::_awardedText),
             Fields::Field("_heresLiquorText", &S::_heresLiquorText),
             Fields::Field("_okButtonText", &S::_okButtonText), Fields::Field("_amountText", &S::_amountText),
             Fields::Field("_okButton", &S::_okButton)});
        return true;
    }();
    (void)once;
}

}  // namespace LiquorAdDialogs

void LiquorAdConfirmDialog::Awake() {
    // The handlers capture this, so their subscriptions are members and go away with the dialog.
    _clicks.push_back(DialogParts::OnClick(_watchButton, [this] { HandleWatchButtonPressed(); }));
    _clicks.push_back(DialogParts::OnClick(_cancelButton, [this] { HandleCancelButtonPressed(); }));
}

void LiquorAdConfirmDialog::Initialize(std::function<void()> onWatch, std::function<void()> onDecline,
                                       std::function<void()> onClose, bool forced) {
    _onWatch = std::move(onWatch);
    _onDecline = std::move(onDecline);
    _onClose = std::move(onClose);
    DialogParts::SetLabel(_titleText, WithLiquor(AdTexts::liquorVideoAdsDialogTitle));
    DialogParts::SetLabel(_offerText, WithLiquor(AdTexts::liquorVideoAdsGetLiquor));
    DialogParts::SetLabel(_watchVideoText, LiquorText(AdTexts::liquorVideoAdsWatchVideo));
    DialogParts::SetLabel(_watchButtonText, LiquorText(AdTexts::liquorVideoAdsWatchNow));
    DialogParts::SetLabel(_cancelButtonText, LiquorText(UiTexts::liquorVideoAdsCancel));
    DialogParts::SetLabel(_amountText, LiquorAdDialogs::AmountText(Reward()));
    // Must stay last: the press runs _onWatch, which has to be stored by now, and closes the
    // dialog before Initialize returns.
    if (forced)
        HandleWatchButtonPressed();
}

void LiquorAdConfirmDialog::HandleWatchButtonPressed() {
    if (isClosed())
        return;
    // A copy keeps the running function alive even if the callback calls Initialize again and
    // replaces _onWatch.
    const std::function<void()> watch = _onWatch;
    if (watch)
        watch();
    Close();
}

void LiquorAdConfirmDialog::HandleCancelButtonPressed() {
    if (isClosed())
        return;
    const std::function<void()> decline = _onDecline;
    if (decline)
        decline();
    // Close() rather than HandleCloseButtonPress(), so cancelling runs _onDecline and does not go
    // through the handler that runs _onClose.
    Close();
}

void LiquorAdConfirmDialog::HandleCloseButtonPress() {
    if (isClosed())
        return;
    const std::function<void()> close = _onClose;
    if (close)
        close();
    DialogBase::HandleCloseButtonPress();
}

void LiquorAdSuccessfulDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
}

void LiquorAdSuccessfulDialog::Initialize() {
    DialogParts::SetLabel(_titleText, WithLiquor(AdTexts::liquorVideoAdsDialogTitle));
    DialogParts::SetLabel(_awardedText, LiquorText(AdTexts::liquorVideoAdsAwarded));
    DialogParts::SetLabel(_heresLiquorText, WithLiquor(AdTexts::liquorVideoAdsHeresLiquor));
    DialogParts::SetLabel(_okButtonText, LiquorText(AdTexts::liquorVideoAdsOkButton));
    // The reward is read afresh from the source, not carried over from the offer, and nothing is
    // granted here.
    DialogParts::SetLabel(_amountText, LiquorAdDialogs::AmountText(Reward()));
}
