/*
 * Fills a purchase dialog from a store offer, then checks, charges and opens the crate when the
 * buy button is pressed. Setup stores the offer and writes the labels; the button handlers read
 * that stored offer later, so Setup has to come before a press that is meant to sell something. A
 * press goes through RefusalOf, the balance check, the payment and the opening. The balance,
 * payment, opening and upsell steps each use a hook from services() when one is set, and otherwise
 * the game's own objects reached through ScreenServices or the helpers at the top.
 */
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <utility>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Wiring.h"
#include "player/records/CratesOpened.h"
#include "rewards/RewardTexts.h"
#include "rewards/crates/GachaOddsDialog.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/ZoltcoinUpsellDialog.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Crates::Dialog {

namespace {

// Looked up anew on each call instead of being kept, and it may be null, so callers test it before
// use.
const DataManager* Data() {
    return ScreenServices::Current().data;
}

// The lambda takes unsigned char because std::toupper is undefined for negative values, which
// plain char can hold for bytes above 127. It works byte by byte, so it never changes the length
// of the text.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The formatter may throw on an amount it cannot write. The exception stops here and the label
// shows "0", so one bad number does not abort the rest of Setup.
std::string Number(double amount, int32_t decimals) {
    try {
        return FormattingUtilities::FormatDoubles(amount, true, false, decimals, false, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[TrunkConfirmDialog] an amount cannot be written: ") + error.what());
        return "0";
    }
}

UserDataContent Mode() {
    return ScreenServices::Current().Content();
}

// Without core configuration neither the name nor the picture is touched, and a currency without a
// sprite keeps the picture already set. The name and sprite are asked for in the current content
// mode.
void ShowCurrency(const Engine::ComponentReference<Engine::RichText>& name,
                  const Engine::ComponentReference<Engine::Image>& image, UserDataCurrency currency) {
    const DataManager* data = Data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (core == nullptr)
        return;
    DialogParts::SetLabel(
        name, core->GetCurrencyNameFromCurrency(currency, Mode(), nullptr, data->uiLocalizationSettings()));
    if (Engine::Image* target = image.Get())
        if (auto sprite = core->GetCurrencySpriteFromCurrency(currency, Mode(), nullptr))
            target->SetSprite(sprite);
}

void Open(const std::shared_ptr<CrateData>& crate) {
    CrateOpening opening;
    opening.source = "Store";
    opening.rewardSource = "Crate Reward";
    RewardAndShowCrateDialog(crate, std::move(opening));
}

// The two branches differ in how the spending is labelled, not in what is taken. ZoltCoins carry
// the crate's type and name as an item; another currency is booked under "Store" with the crate
// name as the sub-source.
void Pay(UserDataCurrency currency, double price, const std::string& crateName, CrateType type) {
    Wallet* player = ScreenServices::Current().wallet;
    if (player == nullptr)
        return;
    CurrencyChangeOptions options;
    if (currency == UserDataCurrency::ZoltCoins) {
        options.source = "Bought Trunk";
        options.itemType = CratesOpened::CrateTypeName(type);
        options.itemName = crateName;
    } else {
        options.source = "Store";
        options.subSource = crateName;
    }
    player->RemoveCurrency(currency, price, options);
}

}  // namespace

// Returns a reference to shared hooks, so a function assigned through it is seen by every later
// press of any of these dialogs.
TrunkConfirmDialog::Services& TrunkConfirmDialog::services() {
    return Engine::Wired<Services>("rewards");
}

void TrunkConfirmDialog::Awake() {
    // The handlers capture this, so the subscriptions are kept as members and do not outlive the
    // dialog object.
    _buyClick = DialogParts::OnClick(_buyButton, [this] { OnBuyButtonPressed(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCancelButtonPressed(); });
    _infoClick = DialogParts::OnClick(_infoButton, [this] { HandleInfoButtonPressed(); });
}

// Safe to call with parts absent: each block tests what it needs (crate, texts, core data, hint)
// and skips its own labels when that is null, leaving the others filled.
void TrunkConfirmDialog::Setup(StoreCrateOffer offer, std::function<void(const CrateData&)> callback) {
    _offer = std::move(offer);
    _callback = std::move(callback);
    const DataManager* data = Data();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    // A raw view into _offer, which keeps the crate alive for the length of this method.
    const CrateData* crate = _offer.crateData.get();
    if (crate != nullptr) {
        // A crate without chest art shows no trunk rather than a blank.
        if (Engine::Image* trunk = _trunkImage.Get()) {
            auto sprite = core != nullptr ? core->GetChestIconForType(crate->crateArtType(), true) : nullptr;
            trunk->SetSprite(sprite);
            trunk->SetEnabled(sprite != nullptr);
        }
        DialogParts::SetLabel(_titleText, crate->displayName());
    }
    // The button shows the price without decimals, while the check on a press uses the stored
    // value unrounded.
    DialogParts::SetLabel(_buyButtonText, Number(_offer.purchasePrice, 0));
    if (texts != nullptr) {
        DialogParts::SetLabel(_messageText,
                              texts->Get(RewardTexts::crateConfirmDialogMessage).GetLocalized());
        DialogParts::SetLabel(_cancelButtonText, texts->Get(UiTexts::fuckOff).GetLocalized());
        DialogParts::SetLabel(_infoButtonText, texts->Get(RewardTexts::rewardOdds).GetLocalized());
    }
    // Liquor and cash are what the crate can give. They are shown whatever currency the crate is
    // paid in.
    ShowCurrency(_liquorNameText, _liquorImage, UserDataCurrency::Liquor);
    ShowCurrency(_cashNameText, _cashImage, UserDataCurrency::Cash);
    if (crate != nullptr && texts != nullptr) {
        DialogParts::SetLabel(_liquorAmountText,
                              Engine::Format(texts->Get(RewardTexts::crateConfirmLiquorAmount).GetLocalized(),
                                             crate->GetMaxLiquor()));
        // The cast is needed because maximumCashRewardValue is not a const method, while crate is
        // held here as a pointer to const.
        double cash = const_cast<CrateData*>(crate)->maximumCashRewardValue();
        // NaN, infinity and negative maxima become 0 before both calls below, so the number and
        // its symbol are made from the same usable value.
        if (!std::isfinite(cash) || cash < 0)
            cash = 0;
        std::string symbol;
        try {
            symbol = FormattingUtilities::GetSymbol(cash, true);
        } catch (const std::exception&) {
            // No symbol for an amount the formats cannot name.
        }
        DialogParts::SetLabel(_cashAmountText,
                              Engine::Format(texts->Get(RewardTexts::crateConfirmCashAmount).GetLocalized(),
                                             Number(cash, 2), symbol));
    }
    // A business counts as owned and has no rarity: its rarity label is emptied, the backing
    // hidden and the new badge never shown. For other hints the badge and the card amount exclude
    // each other: a locked character shows the badge and no amount, an unlocked one the amount and
    // no badge.
    if (const IProgressData* hint = _offer.hint.get(); hint != nullptr && texts != nullptr) {
        const bool business = hint->GetAssociatedUpgradeableType() == UpgradeableType::Business;
        DialogParts::SetLabel(_cardNameText, Upper(hint->GetDisplayName()));
        if (Engine::Image* image = _cardImage.Get())
            if (auto icon = hint->GetDisplayIcon())
                image->SetSprite(icon);
        DialogParts::SetLabel(_rarityText,
                              business ? std::string() : texts->GetRarityString(hint->GetRarity()));
        DialogParts::SetShown(_rarityBacking, !business);
        const bool owned = business || hint->IsUnlocked();
        // This is the maximum for the whole crate, not for the hinted card alone; without a crate
        // it is 0.
        const double cards = crate != nullptr ? crate->GetMaximumCardRewardCount() : 0;
        DialogParts::SetLabel(_cardAmountText,
                              Engine::Format(texts->Get(RewardTexts::crateConfirmCardAmount).GetLocalized(),
                                             Number(std::max(cards, 0.0), 0)));
        DialogParts::SetShown(_cardAmountText, owned);
        DialogParts::SetShown(_newBadge, !owned && !business);
    }
}

// The order matters: the null test comes first because the later tests read the crate. A price of
// 0 passes, so a free crate can be opened through the same path. The text returned is meant for
// the log, not for the player.
std::string TrunkConfirmDialog::RefusalOf(const StoreCrateOffer& offer) {
    if (offer.crateData == nullptr)
        return "the offer holds no crate";
    if (offer.purchaseCurrency == UserDataCurrency::USD)
        return "a real-money crate is bought through the store's purchase, not here";
    if (!std::isfinite(offer.purchasePrice) || offer.purchasePrice < 0)
        return "the price is no amount";
    const CrateData& crate = *offer.crateData;
    if (!crate.CanGiveCrate(false))
        return "the crate cannot give its rewards now";
    // A crate that promises a rarity needs at least one valid row of that rarity or better, or the
    // promise could not be met. With a guarantee of 0 rewards the rows are not looked at.
    if (crate.numberOfGuaranteedRarityRewards() > 0) {
        bool reaches = false;
        // Rows without a weight or an item do not count towards the guarantee.
        for (const auto& row : crate.GetValidContents(false))
            reaches = reaches || (row.weight != nullptr && row.item != nullptr &&
                                  row.item->IsRarityEqualOrBetter(crate.guaranteedRarity()));
        if (!reaches)
            return "no row of the crate reaches its guaranteed rarity";
    }
    return {};
}

void TrunkConfirmDialog::OnBuyButtonPressed() {
    // A second press that arrives after closing must not pay again.
    if (isClosed())
        return;
    // Offer and hooks are copied because the calls below can run code that closes or destroys this
    // dialog; after that the members may no longer be read.
    const StoreCrateOffer offer = _offer;
    const Services hooks = services();
    // Refusals are tested before the balance, so a crate that cannot be sold never leads the
    // player to the upsell.
    if (const std::string why = RefusalOf(offer); !why.empty()) {
        Debug::LogError("[TrunkConfirmDialog] the crate is not sold: " + why);
        Close();
        return;
    }
    const double owned = hooks.owned ? hooks.owned(offer.purchaseCurrency) : [&] {
        return ScreenServices::Current().Held(offer.purchaseCurrency);
    }();
    // Used instead of this after the hooks have run: Get() is tested for null, so Close is not
    // called on a dialog that is already gone.
    Engine::Ref<TrunkConfirmDialog> self(this);
    // Written as a negated >= so that a NaN balance counts as too little. Holding exactly the
    // price is enough: 500 held for a price of 500 goes on to payment.
    if (!(owned >= offer.purchasePrice)) {
        if (hooks.openUpsell) {
            hooks.openUpsell();
        } else if (ScreenManager* screens = ScreenServices::Current().screens) {
            screens->ShowDialogAsync(ZoltcoinUpsellDialog::kLookupKey, true, false,
                                     [](Engine::Component* dialog) {
                                         if (auto* upsell = dynamic_cast<ZoltcoinUpsellDialog*>(dialog))
                                             upsell->Setup();
                                     });
        }
        if (TrunkConfirmDialog* dialog = self.Get())
            dialog->Close();
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::purchase);
    const std::string crateName = offer.crateData->crateName();
    // Payment comes before opening, so the balance is already reduced when the rewards are handed
    // out. Swapping the two would let the crate's own cash or currency arrive before the price is
    // taken.
    if (hooks.pay)
        hooks.pay(offer.purchaseCurrency, offer.purchasePrice);
    else
        Pay(offer.purchaseCurrency, offer.purchasePrice, crateName, offer.crateData->crateType());
    if (hooks.openCrate)
        hooks.openCrate(offer.crateData);
    else
        Open(offer.crateData);
    // Closing comes last, once the opening has been started.
    if (TrunkConfirmDialog* dialog = self.Get())
        dialog->Close();
}

void TrunkConfirmDialog::HandleCancelButtonPressed() {
    Close();
}

void TrunkConfirmDialog::HandleInfoButtonPressed() {
    ScreenManager* screens = ScreenServices::Current().screens;
    const std::shared_ptr<CrateData> crate = _offer.crateData;
    if (screens == nullptr || crate == nullptr)
        return;
    // The callback captures the shared pointer by value, not this, so the crate stays alive until
    // the odds dialog is ready even if this dialog has closed by then. A result of another type,
    // or null, is ignored.
    screens->ShowDialogAsync(GachaOddsDialog::kDialogKey, true, false, [crate](Engine::Component* dialog) {
        if (auto* odds = dynamic_cast<GachaOddsDialog*>(dialog))
            odds->Setup(*crate);
    });
}

// The buy subscription is dropped before the base class does its own closing, so a late click has
// no handler to reach.
void TrunkConfirmDialog::OnClosed() {
    _buyClick = {};
    DialogBase::OnClosed();
}

void TrunkConfirmDialog::RegisterType() {
    // The initializer of a function-local static runs once, so repeated calls register the type a
    // single time. The strings are the names the fields are known by in the registration and must
    // stay in step with blueprints that use them.
    static const bool once = [] {
        using Engine::Fields;
        using D = TrunkConfirmDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "TrunkConfirmDialog", {Fields::Field("_titleText", &D::_titleText),
                                   Fields::Field("_messageText", &D::_messageText),
                                   Fields::Field("_buyButtonText", &D::_buyButtonText),
                                   Fields::Field("_cancelButtonText", &D::_cancelButtonText),
                                   Fields::Field("_liquorNameText", &D::_liquorNameText),
                                   Fields::Field("_liquorAmountText", &D::_liquorAmountText),
                                   Fields::Field("_cardNameText", &D::_cardNameText),
                                   Fields::Field("_rarityText", &D::_rarityText),
                                   Fields::Field("_cardAmountText", &D::_cardAmountText),
                                   Fields::Field("_cashNameText", &D::_cashNameText),
                                   Fields::Field("_cashAmountText", &D::_cashAmountText),
                                   Fields::Field("_infoButtonText", &D::_infoButtonText),
                                   Fields::Field("_trunkImage", &D::_trunkImage),
                                   Fields::Field("_liquorBacking", &D::_liquorBacking),
                                   Fields::Field("_liquorImage", &D::_liquorImage),
                                   Fields::Field("_rarityBacking", &D::_rarityBacking),
                                   Fields::Field("_cardBacking", &D::_cardBacking),
                                   Fields::Field("_cardImage", &D::_cardImage),
                                   Fields::Field("_newBadge", &D::_newBadge),
                                   Fields::Field("_cashBacking", &D::_cashBacking),
                                   Fields::Field("_cashImage", &D::_cashImage),
                                   Fields::Field("_buyButton", &D::_buyButton),
                                   Fields::Field("_cancelButton", &D::_cancelButton),
                                   Fields::Field("_infoButton", &D::_infoButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Crates::Dialog
