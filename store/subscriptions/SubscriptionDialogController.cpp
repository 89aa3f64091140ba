/*
 * Turns subscription events into a filled SubscriptionDialog. Each handler first has
 * PrepareDialogData store the repeater, the product and the texts made from them, then calls
 * ShowDialog with the member function that fills that form. The screens hand over the loaded
 * dialog through a callback, and only then does the fill function read the stored members. The
 * purchase form chooses between a lapsed and a free-trial text by the saved first-unlock date,
 * while the two active forms show dates and the collect reward.
 */
#include "store/subscriptions/SubscriptionDialogController.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/RepeaterData.h"
#include "engine/Wiring.h"
#include "player/records/SubscriptionSavedData.h"
#include "store/records/PlatformProduct.h"
#include "store/subscriptions/IUnlockableProduct.h"
#include "store/subscriptions/SubscriptionTexts.h"
#include "store/subscriptions/SubscriptionUtilities.h"
#include "store/subscriptions/dialogs/SubscriptionDialog.h"
#include "ui/ConfiguredSounds.h"

namespace Moorfield::Subscriptions::Scripts {

namespace {

using Dialogs::SubscriptionDialog;
using Moorfield::Core::Debug;
using Services::Event::SubscriptionEvents;
using Utilities::SubscriptionUtilities;

// The longest period a store report may say is left: anything longer is not a real period.
constexpr int64_t kLongestPeriodMs = int64_t(10) * 366 * 24 * 3600 * 1000;

std::string Write(const UILocalizationSettings* texts, UiTextKey key,
                  std::vector<Engine::FormatArg> args = {}) {
    return SubscriptionUtilities::Text(texts, key, args);
}

}  // namespace

SubscriptionDialogController::Sources& SubscriptionDialogController::sources() {
    return Engine::Wired<Sources>("store");
}

// Created on the first call and shared from then on. Nothing locks the creation, so calls must
// come from one thread.
SubscriptionDialogController& SubscriptionDialogController::Instance() {
    if (_instance == nullptr)
        _instance = std::make_unique<SubscriptionDialogController>();
    return *_instance;
}

// The old handles are cleared before the new ones are added, so a second Initialize does not leave
// an earlier set in the list beside the new one.
void SubscriptionDialogController::Initialize() {
    const Sources& from = sources();
    _localizationSettings = from.texts ? from.texts() : nullptr;
    _events.clear();
    _events.push_back(SubscriptionEvents::mapRepeaterActiveInfoDialogRequest.Subscribe(
        [this](const RepeaterPtr& repeater, const ProductPtr& product) {
            OnMapRepeaterActiveInfoDialogRequest(repeater, product);
        }));
    _events.push_back(SubscriptionEvents::storeRepeaterPurchaseDialogRequest.Subscribe(
        [this](const RepeaterPtr& repeater, const ProductPtr& product) {
            OnStoreRepeaterPurchaseDialogRequest(repeater, product);
        }));
    _events.push_back(SubscriptionEvents::onRepeaterUnlocked.Subscribe([this] { OnOnRepeaterUnlocked(); }));
}

// The settings kept by Initialize come first. If there were none then, the source is asked on
// every call without storing the answer, so texts that arrive later are still found.
const UILocalizationSettings* SubscriptionDialogController::Texts() const {
    if (_localizationSettings != nullptr)
        return _localizationSettings;
    const Sources& from = sources();
    return from.texts ? from.texts() : nullptr;
}

// The data must be prepared before the dialog is requested, because SetupActiveDialog reads it
// from the members when the dialog arrives.
void SubscriptionDialogController::OnMapRepeaterActiveInfoDialogRequest(const RepeaterPtr& repeaterData,
                                                                        const ProductPtr& product) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    PrepareDialogData(repeaterData, product);
    ShowDialog(&SubscriptionDialogController::SetupActiveDialog);
}

void SubscriptionDialogController::OnStoreRepeaterPurchaseDialogRequest(const RepeaterPtr& repeaterData,
                                                                        const ProductPtr& product) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    PrepareDialogData(repeaterData, product);
    ShowDialog(&SubscriptionDialogController::SetupPurchaseDialog);
}

// The event is handled without arguments, so the repeater and product of the last prepared dialog
// are taken as the unlocked ones. If either is missing, both are replaced by the configured pair,
// and if that is incomplete too, no dialog opens.
void SubscriptionDialogController::OnOnRepeaterUnlocked() {
    RepeaterPtr repeater = _repeaterData;
    ProductPtr product = _unlockableProduct;
    if (repeater == nullptr || product == nullptr) {
        // A purchase handed over at start-up, before any dialog was asked for.
        const Sources& from = sources();
        if (from.onlyConfiguredSubscription)
            std::tie(repeater, product) = from.onlyConfiguredSubscription();
    }
    if (repeater == nullptr || product == nullptr) {
        Debug::LogError(
            std::string(kLogTag) +
            "a subscription repeater was unlocked but no subscription is known to show: no dialog");
        return;
    }
    // The reward and the cooldown may have changed with the purchase.
    PrepareDialogData(repeater, product);
    ShowDialog(&SubscriptionDialogController::SetupFirstTimePurchaseDialog);
}

void SubscriptionDialogController::OnRestorePurchasesClicked() {
    SubscriptionEvents::restorePurchasesRequested.Invoke();
}

// The texts are cleared first, so a null repeater leaves them empty and does not show those of an
// earlier dialog. The price is likewise empty when the product or its store record is missing.
void SubscriptionDialogController::PrepareDialogData(const RepeaterPtr& repeaterData,
                                                     const ProductPtr& product) {
    _repeaterData = repeaterData;
    _unlockableProduct = product;
    _rewardAmount.clear();
    _collectTimeInHours.clear();
    _formattedCollectTimeFull.clear();
    if (repeaterData != nullptr) {
        _rewardAmount = SubscriptionUtilities::GetRewardAmount(*repeaterData);
        _collectTimeInHours = SubscriptionUtilities::GetCollectTimeInHours(*repeaterData);
        Engine::TimeSpan collect = repeaterData->baseCollectTime();
        // A negative collect time is shown as zero; a value of -30 seconds becomes an empty time
        // span before formatting.
        if (collect.TotalSeconds() < 0)
            collect = Engine::TimeSpan();
        _formattedCollectTimeFull = FormattingUtilities::GetShortFormattedFriendlyTimeWithMinutes(collect);
    }
    const std::shared_ptr<PlatformProduct> store = product != nullptr ? product->IAPProduct() : nullptr;
    _price = store != nullptr ? store->metadata().localizedPriceString : std::string();
}

// Takes the fill step as a member function pointer, so the three forms share one way of opening,
// checking and reporting.
void SubscriptionDialogController::ShowDialog(
    void (SubscriptionDialogController::*fill)(SubscriptionDialog&)) {
    const Sources& from = sources();
    if (!from.showDialog) {
        Debug::LogError(std::string(kLogTag) + "no screens to open the subscription dialog on");
        return;
    }
    const std::weak_ptr<bool> alive = _alive;
    // The callback may come after this controller is gone, so it tests the token before it touches
    // any member. The cast covers both a null component and one of another type, and either is
    // logged without filling anything.
    from.showDialog(SubscriptionDialog::kDialogKey, [this, alive, fill](Engine::Component* component) {
        if (alive.expired())
            return;
        auto* dialog = dynamic_cast<SubscriptionDialog*>(component);
        if (dialog == nullptr) {
            Debug::LogError(std::string(kLogTag) + "the subscription dialog did not load");
            return;
        }
        (this->*fill)(*dialog);
    });
}

// A saved date means this product was unlocked at some time before. Without a product, a
// saved-data source or saved data the answer is false, which sends the player down the free-trial
// branch.
bool SubscriptionDialogController::HasFirstUnlockDate() const {
    if (_unlockableProduct == nullptr)
        return false;
    const Sources& from = sources();
    const std::shared_ptr<SubscriptionSavedData> saved = from.savedData ? from.savedData() : nullptr;
    return saved != nullptr &&
           saved->TryGetFirstUnlockedDate(_unlockableProduct->StrippedProductID()).has_value();
}

// The dialog is passed in because the icon depends on the sprite asset that this dialog uses for
// its texts.
std::string SubscriptionDialogController::CurrencyIcon(const SubscriptionDialog& dialog) const {
    return _repeaterData != nullptr
               ? SubscriptionUtilities::GetRewardCurrencyIcon(*_repeaterData, dialog.spriteAsset())
               : std::string();
}

// With a reward amount of "50" the result is the icon followed by " x50". Without a repeater the
// icon and the amount are both empty and only " x" remains.
std::string SubscriptionDialogController::AmountText(const SubscriptionDialog& dialog) const {
    return CurrencyIcon(dialog) + " x" + _rewardAmount;
}

std::string SubscriptionDialogController::IntervalText() const {
    return std::string("<sprite name=Timer>") + " " + _formattedCollectTimeFull;
}

// Fills the texts first, then reports the view, then connects the buttons. The choice of form
// rests on the saved unlock date and not on the store's report.
void SubscriptionDialogController::SetupPurchaseDialog(SubscriptionDialog& dialog) {
    if (HasFirstUnlockDate())
        SetupDialogWithDescriptionForLapsedVersion(dialog);
    else
        SetupDialogWithDescriptionForFirstTimePurchaseFreeTrial(dialog);
    const Sources& from = sources();
    const std::string productId =
        _unlockableProduct != nullptr ? _unlockableProduct->StrippedProductID() : std::string();
    // An unfilled currentScreenIsMap counts as not being on the map, so the view is then reported
    // as coming from the store.
    if (from.sendActionEvent) {
        const bool onMap = from.currentScreenIsMap && from.currentScreenIsMap();
        from.sendActionEvent("viewPromo", onMap ? "mainGame" : "store", productId, SUBCRIPTION_PROMO_NAME);
    }
    // The listener holds its own pointer to the product, so the button buys what this dialog was
    // filled for even if a later request replaces _unlockableProduct. Without a product no buy
    // listener is added.
    if (const ProductPtr product = _unlockableProduct)
        dialog.AddBuyButtonListener([product](const std::string& place) { product->Buy(place); });
    const std::weak_ptr<bool> alive = _alive;
    // The dialog may outlive this controller, hence the token test before the click is passed on.
    dialog.AddRestorePurchasesListener([this, alive] {
        if (!alive.expired())
            OnRestorePurchasesClicked();
    });
}

// The lapsed form passes false and an empty string where the trial form passes true and the text
// with the price after the trial; its button carries the price instead.
void SubscriptionDialogController::SetupDialogWithDescriptionForLapsedVersion(SubscriptionDialog& dialog) {
    const UILocalizationSettings* texts = Texts();
    const std::string icon = CurrencyIcon(dialog);
    dialog.SetupWithDescription(
        Write(texts, SubscriptionTexts::lapsedSubscriptionFirstDescription,
              {Engine::FormatArg(_rewardAmount), Engine::FormatArg(icon),
               Engine::FormatArg(_collectTimeInHours)}),
        Write(texts, SubscriptionTexts::lapsedSubscriptionButtonText, {Engine::FormatArg(_price)}),
        GetPaymentInformation(false), true, false, std::string());
}

void SubscriptionDialogController::SetupDialogWithDescriptionForFirstTimePurchaseFreeTrial(
    SubscriptionDialog& dialog) {
    const UILocalizationSettings* texts = Texts();
    const std::string icon = CurrencyIcon(dialog);
    // Worked out from the two prepared texts and not from the repeater's own values, so it relies
    // on PrepareDialogData having run.
    const int64_t trialReward = SubscriptionUtilities::FreeTrialReward(_collectTimeInHours, _rewardAmount);
    // The arguments follow the order of the text's placeholders. The icon is given twice, once
    // after the reward amount and once after the trial reward.
    dialog.SetupWithDescription(
        Write(texts, SubscriptionTexts::subscribePromptTrialDescription,
              {Engine::FormatArg(_rewardAmount), Engine::FormatArg(icon),
               Engine::FormatArg(_collectTimeInHours), Engine::FormatArg(trialReward),
               Engine::FormatArg(icon)}),
        Write(texts, SubscriptionTexts::subscribeFreeTrialButtonText), GetPaymentInformation(true), true,
        true,
        Write(texts, SubscriptionTexts::beforeActivatedFreeTrialSinceText, {Engine::FormatArg(_price)}));
}

void SubscriptionDialogController::SetupDialogWithDescriptionForFirstTimePurchase(
    SubscriptionDialog& dialog) {
    const UILocalizationSettings* texts = Texts();
    const std::string icon = CurrencyIcon(dialog);
    dialog.SetupWithDescription(
        Write(texts, SubscriptionTexts::subscribePromptFirstDescription,
              {Engine::FormatArg(_rewardAmount), Engine::FormatArg(icon),
               Engine::FormatArg(_collectTimeInHours)}),
        Write(texts, SubscriptionTexts::subscribePromptButtonText, {Engine::FormatArg(_price)}),
        GetPaymentInformation(false), true, false, std::string());
}

// The two texts take different arguments: the trial text takes the price, the other takes the
// store account name, which is itself a localized text and so has to be written first.
std::string SubscriptionDialogController::GetPaymentInformation(bool freeTrial) const {
    const UILocalizationSettings* texts = Texts();
    if (freeTrial)
        return Write(texts, SubscriptionTexts::subscriptionFreeTrialInfoText, {Engine::FormatArg(_price)});
    return Write(texts, SubscriptionTexts::subscriptionInfoText,
                 {Engine::FormatArg(Write(texts, SubscriptionTexts::googleStoreAccountName))});
}

void SubscriptionDialogController::SetupActiveDialog(SubscriptionDialog& dialog) {
    const UILocalizationSettings* texts = Texts();
    dialog.SetTimerTitle(Write(texts, SubscriptionTexts::activeSubscriptionTimerTitle));
    dialog.SetupWithCollectInfo(_repeaterData, AmountText(dialog), IntervalText(),
                                Write(texts, SubscriptionTexts::activeSubscriptionButtonText), false,
                                GetSubscribedSinceDate(), GetNextSubscriptionPaymentDate());
}

// Shows the same amount, interval and dates as the active form, and adds a description that names
// the collect time in hours.
void SubscriptionDialogController::SetupFirstTimePurchaseDialog(SubscriptionDialog& dialog) {
    const UILocalizationSettings* texts = Texts();
    dialog.SetTimerTitle(Write(texts, SubscriptionTexts::activeSubscriptionTimerTitle));
    dialog.SetupFirstTimePurchase(_repeaterData, AmountText(dialog), IntervalText(),
                                  Write(texts, SubscriptionTexts::subscriptionFirstTimePurchaseButtonText),
                                  Write(texts, SubscriptionTexts::subscriptionFirstTimePurchaseDescription,
                                        {Engine::FormatArg(_collectTimeInHours)}),
                                  false, GetSubscribedSinceDate(), GetNextSubscriptionPaymentDate());
}

// Empty when there is no product, no saved data or no saved date. The lookup uses the stripped id,
// the key that UnlockProduct sets on a product whose stripped id was empty.
std::string SubscriptionDialogController::GetSubscribedSinceDate() const {
    if (_unlockableProduct == nullptr)
        return {};
    const Sources& from = sources();
    const std::shared_ptr<SubscriptionSavedData> saved = from.savedData ? from.savedData() : nullptr;
    const std::optional<Engine::DateTime> since =
        saved != nullptr ? saved->TryGetFirstUnlockedDate(_unlockableProduct->StrippedProductID())
                         : std::nullopt;
    if (!since)
        return {};
    return Write(Texts(), SubscriptionTexts::activeSubscriptionSubscribedSinceText,
                 {Engine::FormatArg(SubscriptionUtilities::FormatDate(*since))});
}

std::string SubscriptionDialogController::GetNextSubscriptionPaymentDate() const {
    if (_unlockableProduct == nullptr)
        return {};
    const Sources& from = sources();
    // The product is looked up again by its stripped id, and the report is read from that result,
    // not from the stored pointer. Without the source, the product or a report the line stays
    // empty.
    const ProductPtr product =
        from.productById ? from.productById(_unlockableProduct->StrippedProductID()) : nullptr;
    if (product == nullptr || !product->SubscriptionReport())
        return {};
    // Keeps the sum below within a plausible range. A remaining time of -5000 becomes 0 and gives
    // the present moment; the upper limit is 10 * 366 days, or 316,224,000,000 ms, which needs the
    // 64-bit arithmetic of the constant.
    const int64_t remainingMs =
        std::clamp<int64_t>(product->SubscriptionReport()->remainingMs, 0, kLongestPeriodMs);
    try {
        const Engine::DateTime now = from.utcNow ? from.utcNow() : Engine::DateTime::UtcNow();
        // The sum is made in UTC and converted last, so the date is the player's local day: an end
        // at 23:30 UTC falls on the following day for a player two hours ahead.
        const Engine::DateTime end =
            (now + Engine::TimeSpan::FromMilliseconds(double(remainingMs))).ToLocalTime();
        return Write(Texts(), SubscriptionTexts::activeSubscriptionPaymentInformation,
                     {Engine::FormatArg(SubscriptionUtilities::FormatDate(end))});
    } catch (const std::exception& error) {
        // A failure in the date arithmetic or the formatting costs only this one line of the
        // dialog; the rest is still filled.
        Debug::LogError(std::string(kLogTag) +
                        "the end of the subscription's period is not a date: " + error.what());
        return {};
    }
}

}  // namespace Moorfield::Subscriptions::Scripts
