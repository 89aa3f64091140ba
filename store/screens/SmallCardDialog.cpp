/*
 * Confirms and carries out the purchase of a single store card: a liquor pack, a ZoltCoins pack or
 * a time skip. Each Setup stores its card and clears the other two, so at most one is set, and the
 * drawing, the buy button and data() choose their branch by which one it is. Liquor and time skips
 * are checked, paid from the wallet and granted on the spot, with a negative display offset
 * holding the gain back until its animation is done. ZoltCoins packs are handed to the app-store
 * purchase instead, and nothing is credited here. After a press the dialog closes, whether or not
 * the purchase went through.
 */
#include "store/screens/SmallCardDialog.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "player/ports/CurrencyOffsets.h"
#include "rewards/offers/OfferDialogs.h"
#include "rewards/ports/LootExplosion.h"
#include "store/StoreCurrencyCards.h"
#include "store/StorePurchaseHelper.h"
#include "store/ports/StorePurchasing.h"
#include "store/ports/StoreScreenHost.h"
#include "store/screens/CurrencySectionTexts.h"
#include "store/screens/StoreSectionServices.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/ZoltcoinUpsellDialog.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

constexpr const char* kSmallCardTag = "[SmallCardDialog] ";

const char* SmallCardCurrencyName(UserDataCurrency currency) {
    switch (currency) {
        case UserDataCurrency::Cash:
            return "Cash";
        case UserDataCurrency::ZoltCoins:
            return "ZoltCoins";
        case UserDataCurrency::Liquor:
            return "Liquor";
        case UserDataCurrency::USD:
            return "USD";
        default:
            return "None";
    }
}

// Gives an empty string when the game data or its texts are not there, so callers can set the
// label without a check.
std::string SmallCardText(const StoreSectionServices& services, UiTextKey key) {
    const UILocalizationSettings* texts =
        services.data != nullptr ? services.data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}

// A count of purchases for the analytics: the nearest whole number, halves to even, held in range.
int32_t SmallCardWholeCount(double amount) {
    // NaN and the infinities count as 0, since they have no nearest whole number.
    if (!std::isfinite(amount))
        return 0;
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double rounded = std::nearbyint(amount);
    // Both bounds are tested before the cast, because converting a double outside the range of
    // int32_t is undefined in C++.
    if (rounded >= 2147483647.0)
        return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal either.
    if (rounded <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(rounded);
}

// The middle between corners 0 and 2: (100, 200) and (300, 400) give (200, 300). A node without a
// rect gives its transform's position, and one without either gives the zero vector.
Engine::Vector3 SmallCardCentre(Engine::Node* node) {
    if (const auto* rect = node->GetComponent<Engine::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                (corners[0].z + corners[2].z) / 2};
    }
    const Engine::Transform* transform = Engine::GetTransform(node);
    return transform != nullptr ? transform->position() : Engine::Vector3{};
}

// The services' clock wins when one is set, so the time skip is reckoned on the same time as the
// rest of the store; UTC is the fallback.
Engine::DateTime SmallCardNow(const StoreSectionServices& services) {
    if (services.now)
        return services.now();
    return Engine::DateTime::UtcNow();
}

}  // namespace

// Both handlers capture this, so their subscriptions are kept as members and dropped in OnClosed.
void SmallCardDialog::Awake() {
    _buyClick = DialogParts::OnClick(_buyButton, [this] { OnBuyButtonPressed(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCloseButtonPress(); });
}

void SmallCardDialog::SetButtonTexts(bool timeSkip) {
    const StoreSectionServices services = StoreSectionServices::Current();
    DialogParts::SetLabel(_buyText,
                          SmallCardText(services, timeSkip ? CurrencySectionTexts::timeSkipConfirmButtonText
                                                           : CurrencySectionTexts::buyNow));
    DialogParts::SetLabel(_cancelText, SmallCardText(services, UiTexts::fuckOff));
}

// The other two cards are cleared before Refresh, which tests liquor first, then ZoltCoins, then
// the time skip; a card left from an earlier Setup could otherwise be drawn and sold in place of
// the new one.
void SmallCardDialog::Setup(std::shared_ptr<StoreLiquorCardData> liquorCard) {
    _liquorCardData = std::move(liquorCard);
    _zoltCoinsCardData = nullptr;
    _timeSkipData = nullptr;
    SetButtonTexts(false);
    Refresh();
}

void SmallCardDialog::Setup(std::shared_ptr<ZoltCoinsCardData> zoltCoinsCard) {
    _zoltCoinsCardData = std::move(zoltCoinsCard);
    _liquorCardData = nullptr;
    _timeSkipData = nullptr;
    SetButtonTexts(false);
    Refresh();
}

void SmallCardDialog::Setup(std::shared_ptr<TimeSkipCardData> timeSkipCard) {
    _timeSkipData = std::move(timeSkipCard);
    _liquorCardData = nullptr;
    _zoltCoinsCardData = nullptr;
    const StoreSectionServices services = StoreSectionServices::Current();
    // Reset first, because without a card or a timeSkipReward service the block below is passed
    // over and an earlier card's payout would remain.
    _skipAheadReward = 0;
    if (_timeSkipData != nullptr && services.timeSkipReward) {
        // The service is asked for the payout up to a finish time: a 4-hour skip set up at 10:00
        // asks for 14:00. The result is fixed here, and OnBuyTimeSkip pays this very number
        // however long the dialog stays open.
        const Engine::DateTime finish =
            SmallCardNow(services) + Engine::TimeSpan::FromHours(_timeSkipData->timeSkipRewardLength());
        _skipAheadReward = services.timeSkipReward(finish);
        // isfinite is needed beside the sign test, since NaN < 0 is false and NaN would pass as a
        // payout.
        if (!std::isfinite(_skipAheadReward) || _skipAheadReward < 0) {
            Debug::LogError(std::string(kSmallCardTag) + "the time skip " + _timeSkipData->dataName() +
                            " would pay " + std::to_string(_skipAheadReward) +
                            ", which is no amount; it pays 0");
            _skipAheadReward = 0;
        }
    }
    std::string quantity = "0";
    // A payout that cannot be formatted leaves the label at "0" and the dialog usable;
    // _skipAheadReward itself is not changed.
    try {
        quantity = FormattingUtilities::FormatDoubles(_skipAheadReward, true, true, 2, true, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string(kSmallCardTag) + "the payout cannot be written: " + error.what());
    }
    DialogParts::SetLabel(_rewardQuantity, quantity);
    DialogParts::SetLabel(_confirmAmountTitle,
                          SmallCardText(services, CurrencySectionTexts::timeSkipConfirmDialogText));
    SetButtonTexts(true);
    Refresh();
}

// Draws the card that is set, and with none set changes nothing. A time skip only gets its picture
// here, as its Setup has already written the amount.
void SmallCardDialog::Refresh() {
    const StoreSectionServices services = StoreSectionServices::Current();
    const CoreConfigurationData* core =
        services.data != nullptr ? services.data->coreConfigurationData() : nullptr;
    Engine::Image* image = _rewardImage.Get();
    if (_liquorCardData != nullptr) {
        if (image != nullptr)
            image->SetSprite(_liquorCardData->iconSprite());
        DialogParts::SetLabel(_rewardQuantity,
                              Engine::Format("x{0}", _liquorCardData->liquorRewardQuantity()));
    } else if (_zoltCoinsCardData != nullptr) {
        if (image != nullptr && core != nullptr)
            image->SetSprite(
                core->GetCurrencySpriteFromCurrency(UserDataCurrency::ZoltCoins, services.content, nullptr));
        const double quantity =
            StoreCurrencyCards::RewardQuantity(*_zoltCoinsCardData, services.zoltCoinsTestGroup);
        DialogParts::SetLabel(_rewardQuantity, Engine::Format("x{0}", quantity));
        // Stays false unless the whole chain holds: a store, a product id, a product for that id
        // and a non-empty localized price.
        bool priced = false;
        if (services.store != nullptr) {
            const auto* pack = dynamic_cast<const StoreZoltCoinsCardData*>(_zoltCoinsCardData.get());
            // A StoreZoltCoinsCardData gets its id through StoreCurrencyCards; other ZoltCoins
            // cards look it up by their store product name.
            const std::string id = pack != nullptr
                                       ? StoreCurrencyCards::GetProductID(*pack, *services.store)
                                       : services.store->GetProductID(_zoltCoinsCardData->storeProductName());
            const auto product = id.empty() ? nullptr : services.store->GetProductByID(id);
            priced = product != nullptr && !product->metadata().localizedPriceString.empty();
        }
        // Without a price to show, the buy button's animator gets its "Disabled" trigger; a button
        // without an animator is left as it is.
        if (!priced)
            if (Engine::Button* button = _buyButton.Get())
                if (auto* animator = button->node()->GetComponent<Engine::Animator>())
                    animator->SetTrigger("Disabled");
    } else if (_timeSkipData != nullptr) {
        if (image != nullptr && core != nullptr)
            image->SetSprite(
                core->GetAltCurrencySpriteFromCurrency(UserDataCurrency::Cash, services.content, nullptr));
    }
}

// Returns the reason as the tail of a log line, and an empty string when the price can be paid.
// Real money is tested first to get its own wording. A price of 0 is accepted; NaN, infinities and
// negative prices are not.
std::string SmallCardDialog::PriceRefusal(UserDataCurrency currency, double price) {
    if (currency == UserDataCurrency::USD)
        return "it is priced in real money, which only the app store takes";
    if (currency != UserDataCurrency::Cash && currency != UserDataCurrency::ZoltCoins &&
        currency != UserDataCurrency::Liquor)
        return std::string("it is priced in ") + SmallCardCurrencyName(currency) + ", which no balance pays";
    if (!std::isfinite(price) || price < 0)
        return "its price " + std::to_string(price) + " is no finite amount of 0 or more";
    return {};
}

// Runs before any balance is touched. A price that cannot be charged or a missing wallet is logged
// and refused without a dialog; a balance that is too small opens the upsell dialog, whichever
// currency is short. A price equal to the balance passes: 50 against 50 is sold.
bool SmallCardDialog::PassesAffordability(const StoreSectionServices& services, UserDataCurrency currency,
                                          double price, const std::string& what) {
    if (const std::string why = PriceRefusal(currency, price); !why.empty()) {
        Debug::LogError(std::string(kSmallCardTag) + what + " is not sold: " + why);
        return false;
    }
    if (services.wallet == nullptr) {
        Debug::LogError(std::string(kSmallCardTag) + what + " is not sold: no player's balance to pay from");
        return false;
    }
    // The exact price that is removed, against the stored balance.
    if (price <= services.wallet->GetCurrencyQuantity(currency))
        return true;
    if (services.screens != nullptr)
        services.screens->ShowDialogAsync(ZoltcoinUpsellDialog::kLookupKey, true, false,
                                          [](Engine::Component* dialog) {
                                              if (auto* upsell = dynamic_cast<ZoltcoinUpsellDialog*>(dialog))
                                                  upsell->Setup();
                                          });
    return false;
}

void SmallCardDialog::OnBuyButtonPressed() {
    // A further tap on a dialog that is already closed must not buy a second time.
    if (isClosed())
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    // The purchase runs callbacks and opens dialogs, which may close or destroy this one. The
    // reference is therefore asked again afterwards, and Close is called only on a dialog that
    // still exists and is still open.
    Engine::Ref<SmallCardDialog> self(this);
    if (_liquorCardData != nullptr)
        OnBuyLiquor(services);
    else if (_zoltCoinsCardData != nullptr)
        OnBuyZoltCoins(services);
    else if (_timeSkipData != nullptr)
        OnBuyTimeSkip(services);
    if (SmallCardDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
        dialog->Close();
}

void SmallCardDialog::OnBuyLiquor(const StoreSectionServices& services) {
    // The local copy keeps the pack alive to the end of the purchase, even if a callback below
    // changes the member.
    const std::shared_ptr<StoreLiquorCardData> pack = _liquorCardData;
    const std::string what = "the liquor pack " + pack->dataName();
    const UserDataCurrency currency = pack->purchaseCurrency();
    const double price = pack->purchasePrice();
    // The whole number is what the wallet receives; the double is what the offset, the flying loot
    // and the analytics count use.
    const int32_t liquor = pack->liquorRewardQuantity();
    const double shown = pack->rewardQuantity();
    // Both amounts are checked before any payment. The sign and isfinite tests on the double also
    // keep NaN out of the offset.
    if (!(liquor > 0) || !std::isfinite(shown) || shown < 0) {
        Debug::LogError(std::string(kSmallCardTag) + what + " is not sold: it gives " +
                        std::to_string(shown) + " liquor, which is no amount above 0");
        return;
    }
    if (!PassesAffordability(services, currency, price, what))
        return;
    PlayConfiguredSound(&AudioConfigurationData::purchase);

    CurrencyChangeOptions pay;
    // A ZoltCoins payment is reported with item type, name and count, and apart for a time-limited
    // event, where the event's id is the sub-source. Payments in other currencies carry only
    // "Store" and the pack's name.
    if (currency == UserDataCurrency::ZoltCoins) {
        const bool event = services.content == UserDataContent::TimeLimitedEvent;
        pay.source = event ? "Bought Event Liquor" : "Bought Liquor";
        pay.subSource = event ? services.eventId : std::string();
        pay.itemType = event ? "event_liquor" : "liquor";
        pay.itemName = pack->dataName();
        pay.numPurchases = SmallCardWholeCount(shown);
    } else {
        pay.source = "Store";
        pay.subSource = pack->dataName();
    }
    // Takes exactly the price that PassesAffordability compared with the balance, without
    // rounding.
    services.wallet->RemoveCurrency(currency, price, pay);
    CurrencyChangeOptions grant;
    grant.source = "Store";
    grant.subSource = pack->dataName();
    services.wallet->AddCurrency(UserDataCurrency::Liquor, liquor, grant);
    // Called after both wallet changes, so a listener finds the price gone and the liquor added.
    if (services.softCurrencyPurchased)
        services.softCurrencyPurchased(*pack);

    // -1 stands for no offset group. With 100 liquor and a pack of 30 the wallet already holds
    // 130, while the offset of -30 keeps the display at 100 until the group is cleared.
    int32_t group = -1;
    if (services.offsets != nullptr)
        group = services.offsets->AddCurrencyOffset(UserDataCurrency::Liquor, -shown, -1);
    CurrencyOffsets* offsets = services.offsets;
    // Captures the offsets and the group by value and not this, because the dialog is closed right
    // after the purchase and the loot may land later.
    const auto clear = [offsets, group] {
        if (offsets != nullptr && group >= 0)
            offsets->ClearCurrencyOffset(group);
    };
    // The loot gets clear as its callback. Without a loot service it runs at once, or the new
    // liquor would stay hidden.
    if (LootExplosion* loot = services.loot)
        loot->Explode(LootExplosion::LootType::liquor, shown, SmallCardCentre(node()), "Products", group,
                      clear);
    else
        clear();
}

void SmallCardDialog::OnBuyTimeSkip(const StoreSectionServices& services) {
    const std::shared_ptr<TimeSkipCardData> skip = _timeSkipData;
    const std::string what = "the time skip " + skip->dataName();
    const UserDataCurrency currency = skip->purchaseCurrency();
    const double price = skip->purchasePrice();
    // The payout worked out in Setup, the same number the player saw formatted in the dialog.
    const double reward = _skipAheadReward;
    const double hours = skip->timeSkipRewardLength();
    // Written as a negated comparison so that NaN hours are refused along with 0 and negative
    // ones.
    if (!(hours > 0)) {
        Debug::LogError(std::string(kSmallCardTag) + what + " is not sold: it skips " +
                        std::to_string(hours) + " hours");
        return;
    }
    if (!PassesAffordability(services, currency, price, what))
        return;
    PlayConfiguredSound(&AudioConfigurationData::purchase);

    CurrencyChangeOptions pay;
    if (currency == UserDataCurrency::ZoltCoins) {
        const bool event = services.content == UserDataContent::TimeLimitedEvent;
        pay.source = event ? "Bought Event Time Skip" : "Bought Time Skip";
        pay.subSource = event ? services.eventId : std::string();
        pay.itemType = "time_skip";
        pay.itemName = skip->dataName();
    } else {
        pay.source = "Store";
        pay.subSource = skip->dataName();
    }
    services.wallet->RemoveCurrency(currency, price, pay);
    CurrencyChangeOptions grant;
    grant.source = "Time Skip";
    grant.subSource = skip->dataName();
    // A payout of 0 adds no cash and no offset, but the price is still taken and the time is still
    // skipped.
    if (reward > 0)
        services.wallet->AddCurrency(UserDataCurrency::Cash, reward, grant);
    int32_t group = -1;
    if (services.offsets != nullptr && reward > 0)
        group = services.offsets->AddCurrencyOffset(UserDataCurrency::Cash, -reward, -1);
    // Runs after the cash is credited; the payout was reckoned from the time before the skip.
    if (services.skipTime)
        services.skipTime(hours);
    // Comes after the payment, the payout and the skip, so that the save is asked for with all
    // three done.
    if (services.saveRemote)
        services.saveRemote();

    if (services.screens == nullptr) {
        // Nothing shows the payout fly in, so nothing would ever clear its offset.
        if (services.offsets != nullptr && group >= 0)
            services.offsets->ClearCurrencyOffset(group);
        return;
    }
    const auto icon = skip->displaySprite();
    // The callback captures values only, since this dialog may be gone when the next one opens.
    services.screens->ShowDialogAsync(
        TimeSkipLaterDialog::DIALOG_NAME, true, false,
        [hours, icon, reward, group, offsets = services.offsets](Engine::Component* dialog) {
            if (auto* later = dynamic_cast<TimeSkipLaterDialog*>(dialog)) {
                // The offset group goes along with the payout, so from here the cash is held back
                // until that dialog releases it.
                later->Setup(hours, icon, reward, group);
            } else if (offsets != nullptr && group >= 0) {
                // A null or different dialog cannot take over the group, so it is cleared here and
                // the cash, already in the wallet, becomes visible.
                Debug::LogError(std::string(kSmallCardTag) +
                                "the time skip's dialog did not open; its cash shows at once");
                offsets->ClearCurrencyOffset(group);
            }
        });
}

// Involves no wallet and no affordability test, since the price is real money. It needs the
// installed store screen for the purchase arguments and only logs an error without one.
void SmallCardDialog::OnBuyZoltCoins(const StoreSectionServices& services) {
    const std::shared_ptr<ZoltCoinsCardData> card = _zoltCoinsCardData;
    StoreScreenHost* host = StoreScreenHost::Installed();
    if (host == nullptr) {
        Debug::LogError(std::string(kSmallCardTag) + "no store screen to start the purchase of " +
                        card->dataName() + " from");
        return;
    }
    const double quantity = StoreCurrencyCards::RewardQuantity(*card, services.zoltCoinsTestGroup);
    // The fraction is cut off, so 1200.9 becomes 1200. NaN, amounts of 0 or less and amounts from
    // 2147483647 up become 0, which also keeps the cast within range.
    const int32_t whole = std::isfinite(quantity) && quantity > 0 && quantity < 2147483647.0
                              ? static_cast<int32_t>(quantity)
                              : 0;
    const PurchaseArgs args = host->GetPurchaseArgs(whole);
    const PurchaseConfigurationData* purchases =
        services.data != nullptr ? services.data->purchaseConfigurationData.get() : nullptr;
    // The helper gets a plain pointer; the local shared pointer keeps the card alive for the
    // length of the call. The purchase data may be null here.
    Features::Screens::StorePurchaseHelper::PurchaseZoltCoinsUSD(
        card.get(), args, services.store, purchases, services.zoltCoinsTestGroup,
        [](const Moorfield::Services::Telvar::GameActionEvent& event) {
            Moorfield::Services::Telvar::Telvar::Instance().SendEvent(event);
        });
}

void SmallCardDialog::HandleCloseButtonPress() {
    DialogBase::HandleCloseButtonPress();
}

// Back is ignored while the animator is still in the first pass of its state. The cancel button
// calls HandleCloseButtonPress directly and does not wait.
void SmallCardDialog::HandleBackButtonPressed() {
    if (IsReadyToDuplicate())
        HandleCloseButtonPress();
}

bool SmallCardDialog::IsReadyToDuplicate() const {
    const auto* animator = const_cast<SmallCardDialog*>(this)->node()->GetComponent<Engine::Animator>();
    // normalizedTime counts passes of the current state: 0.6 is still playing, 1 is played through
    // once. A dialog without an animator is ready at once.
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo().normalizedTime >= 1;
}

// The address of the card that is set, untyped and without ownership; it lasts only as long as
// something holds the card.
const void* SmallCardDialog::data() const {
    if (_liquorCardData != nullptr)
        return _liquorCardData.get();
    if (_zoltCoinsCardData != nullptr)
        return _zoltCoinsCardData.get();
    if (_timeSkipData != nullptr)
        return _timeSkipData.get();
    return nullptr;
}

// Compares addresses, not contents: an equal copy of the card does not match. A null card gives
// false, even when the dialog holds no ZoltCoins card, because the cast of null is null.
bool SmallCardDialog::CompareData(const ZoltCoinsCardData* card) const {
    // Only a store pack is what a premium-currency card of the store stands for.
    return dynamic_cast<const StoreZoltCoinsCardData*>(card) != nullptr && card == _zoltCoinsCardData.get();
}

Engine::Node* SmallCardDialog::buyButtonObject() const {
    Engine::Button* button = _buyButton.Get();
    return button != nullptr ? button->node() : nullptr;
}

// The click subscriptions go before the base class closes up, so no tap reaches the handlers from
// then on.
void SmallCardDialog::OnClosed() {
    _buyClick = {};
    _cancelClick = {};
    DialogBase::OnClosed();
}

// Ties each field name to its member. The static initialiser makes repeated calls register the
// type only once.
void SmallCardDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = SmallCardDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "SmallCardDialog",
            {Fields::Field("_confirmAmountTitle", &D::_confirmAmountTitle),
             Fields::Field("_rewardImage", &D::_rewardImage),
             Fields::Field("_rewardQuantity", &D::_rewardQuantity), Fields::Field("_buyText", &D::_buyText),
             Fields::Field("_cancelText", &D::_cancelText), Fields::Field("_buyButton", &D::_buyButton),
             Fields::Field("_cancelButton", &D::_cancelButton)});
        return true;
    }();
    (void)once;
}
