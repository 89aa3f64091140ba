/*
 * Sells the season's store crates through two views, TrunkCardDialog and StoreDialogCrate, on top
 * of shared helpers for paying, opening, the upsell and the balance. Each of those helpers uses a
 * hook from services() when one is set and otherwise falls back to the game's own wallet, crate
 * opening or screens. Both views check in the same order: RefusalOf first, then the exact balance,
 * then payment. After paying, the dialog opens the crate itself and closes, while StoreDialogCrate
 * hands the crate to its callback.
 */
#include "store/screens/StoreCratePurchases.h"

#include <cmath>
#include <exception>
#include <utility>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "player/records/CratesOpened.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"
#include "rewards/records/CrateData.h"
#include "store/screens/StoreCrateTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/ZoltcoinUpsellDialog.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace StoreCratePurchases {

namespace {

// The four texts are bookkeeping for the purchase and have the same type, so swapping two of them
// compiles without a word; keep the order source, subSource, itemType, itemName.
void CratePurchasePay(UserDataCurrency currency, double price, const std::string& source,
                      const std::string& subSource, const std::string& itemType,
                      const std::string& itemName) {
    if (services().pay) {
        services().pay(currency, price, source, subSource, itemType, itemName);
        return;
    }
    Wallet* wallet = ScreenServices::Current().wallet;
    if (wallet == nullptr) {
        Debug::LogError("[StoreCrate] there is no wallet to take the crate's price from");
        return;
    }
    CurrencyChangeOptions options;
    options.source = source;
    options.subSource = subSource;
    options.itemType = itemType;
    options.itemName = itemName;
    wallet->RemoveCurrency(currency, price, options);
}

// The crate must not be null: the fallback reads its name without a check. A hook takes over the
// whole opening, including the source texts set below.
void CratePurchaseOpen(const std::shared_ptr<CrateData>& crate) {
    if (services().openCrate) {
        services().openCrate(crate);
        return;
    }
    Features::Crates::Dialog::CrateOpening opening;
    opening.source = "Store";
    opening.itemName = crate->crateName();
    opening.rewardSource = "Crate Reward";
    Features::Crates::Dialog::RewardAndShowCrateDialog(crate, std::move(opening));
}

void CratePurchaseUpsell() {
    if (services().openUpsell) {
        services().openUpsell();
        return;
    }
    if (ScreenManager* screens = ScreenServices::Current().screens)
        screens->ShowDialogAsync(
            ZoltcoinUpsellDialog::kLookupKey, true, false,
            [](Engine::Component* dialog) {
                // Set up only if the dialog that arrives really is the upsell; a null or different
                // component is ignored.
                if (auto* upsell = dynamic_cast<ZoltcoinUpsellDialog*>(dialog))
                    upsell->Setup();
            },
            -1);
}

// Null when there is no data manager, so callers test the result before they read a text from it.
const UILocalizationSettings* CratePurchaseTexts() {
    const DataManager* data = ScreenServices::Current().data;
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

const CoreConfigurationData* CratePurchaseCore() {
    const DataManager* data = ScreenServices::Current().data;
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

}  // namespace

// Returns a reference to the shared object, so hooks set through it take effect for both views
// from the next call on.
Services& services() {
    return Engine::Wired<Services>("store");
}

// The balance that prices are compared with. A hook replaces the answer completely, so one that
// sets its own balance should normally set pay as well, or the two would refer to different
// purses.
double Owned(UserDataCurrency currency) {
    if (services().owned)
        return services().owned(currency);
    return ScreenServices::Current().Held(currency);
}

// Gives the reason why a crate cannot be sold, or an empty text when it can. The entry is first
// put into the form of the trunk confirmation's offer and judged by that dialog's rules, whose
// reason takes precedence; the currency test comes after.
std::string RefusalOf(const SeasonData::SeasonalStoreCrateData& entry) {
    Features::Crates::Dialog::StoreCrateOffer offer;
    offer.crateData = entry.crateData();
    offer.purchasePrice = entry._purchasePrice;
    offer.purchaseCurrency = entry._purchaseCurrency;
    std::string why = Features::Crates::Dialog::TrunkConfirmDialog::RefusalOf(offer);
    if (!why.empty())
        return why;
    const UserDataCurrency currency = entry._purchaseCurrency;
    // Narrows the choice to the three currencies that are paid from a balance. A crate priced in
    // USD is turned down here if the shared rules let it through.
    if (currency != UserDataCurrency::Cash && currency != UserDataCurrency::ZoltCoins &&
        currency != UserDataCurrency::Liquor)
        return "the crate is priced in no currency a player holds";
    return {};
}

}  // namespace StoreCratePurchases

// --- TrunkCardDialog ---

void TrunkCardDialog::Awake() {
    _buyClick = DialogParts::OnClick(_buyButton, [this] { OnBuyButtonPressed(); });
    _cancelClick = DialogParts::OnClick(_cancelButton, [this] { HandleCloseButtonPress(); });
}

// Keeps its own copy of the entry, so the caller's may go away. The flag records that there is
// one, since the entry is held by value and has no null state.
void TrunkCardDialog::Setup(const SeasonData::SeasonalStoreCrateData& data, CrateCallback callback) {
    _seasonalStoreCrateData = data;
    _hasEntry = true;
    _callback = std::move(callback);
    Refresh();
}

void TrunkCardDialog::Refresh() {
    const CoreConfigurationData* core = StoreCratePurchases::CratePurchaseCore();
    const std::shared_ptr<CrateData> crate = _hasEntry ? _seasonalStoreCrateData.crateData() : nullptr;
    // The pictures need both the crate and the core configuration; without either they stay as the
    // blueprint has them, and the button texts below are still set.
    if (crate != nullptr && core != nullptr) {
        if (Engine::Image* chest = _trunkImage.Get())
            chest->SetSprite(core->GetChestIconForType(crate->crateArtType(), true));
        if (Engine::Image* back = _cardBackImage.Get())
            back->SetSprite(core->GetCharacterCardBackingMiniForCrateType(crate->crateType()));
    }
    if (const UILocalizationSettings* texts = StoreCratePurchases::CratePurchaseTexts()) {
        DialogParts::SetLabel(_buyButtonText, texts->Get(StoreCrateTexts::buyNow).GetLocalized());
        DialogParts::SetLabel(_cancelButtonText, texts->Get(UiTexts::fuckOff).GetLocalized());
    }
}

// Runs refusal, balance, payment and opening in that order, and closes the dialog at the end of
// each path that gets past the first check.
void TrunkCardDialog::OnBuyButtonPressed() {
    if (isClosed() || !_hasEntry)
        return;
    // Copied because paying and opening run other code, which could set the dialog up again or
    // destroy it; the rest of this method then works on the entry that was pressed.
    const SeasonData::SeasonalStoreCrateData entry = _seasonalStoreCrateData;
    // Taken before any outside call. After the upsell or the opening the dialog may no longer
    // exist, so it is closed through this reference and not through this.
    Engine::Ref<TrunkCardDialog> self(this);
    if (const std::string why = StoreCratePurchases::RefusalOf(entry); !why.empty()) {
        Debug::LogError("[TrunkCardDialog] the crate is not sold: " + why);
        Close();
        return;
    }
    // Written as a negated <= so that a NaN on either side counts as too little. A price of 100 is
    // paid from a balance of 100, while 99.5 leads to the upsell.
    if (!(entry._purchasePrice <= StoreCratePurchases::Owned(entry._purchaseCurrency))) {
        StoreCratePurchases::CratePurchaseUpsell();
        if (TrunkCardDialog* dialog = self.Get())
            dialog->Close();
        return;
    }
    const std::shared_ptr<CrateData> crate = entry.crateData();
    PlayConfiguredSound(&AudioConfigurationData::purchase, 1);
    // The two branches take the same price and differ in how the purchase is recorded: ZoltCoins
    // name the crate's type and name as the item, the other currencies put the crate's name in
    // subSource and leave the item empty.
    if (entry._purchaseCurrency == UserDataCurrency::ZoltCoins)
        StoreCratePurchases::CratePurchasePay(entry._purchaseCurrency, entry._purchasePrice, "Bought Trunk",
                                              "", CratesOpened::CrateTypeName(crate->crateType()),
                                              crate->crateName());
    else
        StoreCratePurchases::CratePurchasePay(entry._purchaseCurrency, entry._purchasePrice, "Store",
                                              crate->crateName(), "", "");
    // Follows the payment, so the price has been asked for before the reward is given.
    StoreCratePurchases::CratePurchaseOpen(crate);
    if (TrunkCardDialog* dialog = self.Get())
        dialog->Close();
}

void TrunkCardDialog::HandleCloseButtonPress() {
    // The voice line before the close is left out: no voice lines ship.
    Close();
}

// Back is ignored while the opening animation still runs, so an early press does not close a
// dialog that is just appearing.
void TrunkCardDialog::HandleBackButtonPressed() {
    if (IsReadyToDuplicate())
        HandleCloseButtonPress();
}

// normalizedTime is the played share of the current state: 0.6 is still opening, 1 or more has
// played through once. A dialog without an animator counts as ready at once.
bool TrunkCardDialog::IsReadyToDuplicate() const {
    const Engine::Animator* animator = node()->GetComponent<Engine::Animator>();
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo().normalizedTime >= 1;
}

// Clones the buy button under the same parent, so the copy gets the same layout context as the
// original. Null when the blueprint has no button.
Engine::Node* TrunkCardDialog::CreateVisualDuplicate() const {
    Engine::Node* button = buyButtonObject();
    return button != nullptr ? Engine::Documents::Clone(*button, button->parent()) : nullptr;
}

Engine::Node* TrunkCardDialog::buyButtonObject() const {
    Engine::Button* button = _buyButton.Get();
    return button != nullptr ? button->node() : nullptr;
}

void TrunkCardDialog::OnClosed() {
    // The handler captures this dialog, so a click after closing must no longer reach it.
    _buyClick = {};
    DialogBase::OnClosed();
}

void TrunkCardDialog::RegisterType() {
    using F = Engine::Fields;
    using D = TrunkCardDialog;
    F::Register<D, Engine::SerializableComponent>(
        "TrunkCardDialog",
        {F::Field("_trunkImage", &D::_trunkImage), F::Field("_cardBackImage", &D::_cardBackImage),
         F::Field("_buyButtonText", &D::_buyButtonText), F::Field("_cancelButtonText", &D::_cancelButtonText),
         F::Field("_buyButton", &D::_buyButton), F::Field("_cancelButton", &D::_cancelButton)});
}

// --- StoreDialogCrate ---

void StoreDialogCrate::Awake() {
    _buyClick = DialogParts::OnClick(_buyButton, [this] { HandleBuyButtonPressed(); });
}

// Stores the entry and shows its price. The button's state is a snapshot of the balance at this
// moment; HandleBuyButtonPressed compares again when it is pressed.
void StoreDialogCrate::Setup(const SeasonData::SeasonalStoreCrateData& data, CrateCallback onCratePurchased) {
    _seasonalCrateData = data;
    _hasEntry = true;
    _onCratePurchased = std::move(onCratePurchased);
    const UserDataCurrency currency = data._purchaseCurrency;
    const double price = data._purchasePrice;
    // Only ZoltCoins and Cash have an icon here. For another currency the pointer is null and the
    // block below, which also sets the button's state, is passed over.
    const Moorfield::Services::AssetManagement::AssetReferenceSprite* icon =
        currency == UserDataCurrency::ZoltCoins ? &_zoltCoinsIconSprite
        : currency == UserDataCurrency::Cash    ? &_cashIconSprite
                                                : nullptr;
    if (icon != nullptr) {
        // The sprite is replaced only if a path is assigned, so an unset icon field leaves the
        // blueprint's picture in place.
        if (Engine::Image* image = _buyButtonIcon.Get())
            if (icon->IsAssetPathAssigned())
                image->SetSprite(Moorfield::Services::AssetManagement::LoadedAsset(*icon));
        if (Engine::Button* button = _buyButton.Get())
            button->SetInteractable(price <= StoreCratePurchases::Owned(currency));
    }
    // Shown when the price is NaN or infinite, or when the formatter throws; the label then says
    // nothing about the real price, and a press still goes through RefusalOf.
    std::string text = "0";
    try {
        if (std::isfinite(price))
            text = FormattingUtilities::FormatDoubles(price, true, true, 3, true, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[StoreDialogCrate] the price cannot be written: ") + error.what());
    }
    DialogParts::SetLabel(_buyButtonText, text);
}

// Unlike the dialog above, a balance that falls short opens no upsell and is just logged.
void StoreDialogCrate::HandleBuyButtonPressed() {
    if (!_hasEntry)
        return;
    // Entry and callback are copied first because paying can run code that calls Setup or Cleanup
    // on this view, which would overwrite both the entry and the crate it names.
    const SeasonData::SeasonalStoreCrateData entry = _seasonalCrateData;
    const CrateCallback callback = _onCratePurchased;
    if (const std::string why = StoreCratePurchases::RefusalOf(entry); !why.empty()) {
        Debug::LogError("[StoreDialogCrate] the crate is not sold: " + why);
        return;
    }
    if (!(entry._purchasePrice <= StoreCratePurchases::Owned(entry._purchaseCurrency))) {
        Debug::Log("[StoreDialogCrate] the balance does not cover the crate's price; nothing is bought");
        return;
    }
    const std::shared_ptr<CrateData> crate = entry.crateData();
    StoreCratePurchases::CratePurchasePay(entry._purchaseCurrency, entry._purchasePrice, "Store",
                                          crate->crateName(), "", "");
    // Called after the payment with the crate that was paid for. Opening it is left to the
    // callback, as nothing here does so.
    if (callback)
        callback(*crate);
}

// Forgets the entry; until the next Setup a press returns at the first check.
void StoreDialogCrate::Cleanup() {
    _seasonalCrateData = {};
    _hasEntry = false;
}

void StoreDialogCrate::OnDestroy() {
    // Ends the click handler, which captures this view as a plain pointer.
    _buyClick = {};
}

void StoreDialogCrate::RegisterType() {
    using F = Engine::Fields;
    using S = StoreDialogCrate;
    // The two sprite fields are the icons Setup chooses from, so a new currency icon needs an
    // entry here as well as a branch there.
    F::Register<S, Engine::SerializableComponent>(
        "StoreDialogCrate",
        {F::Field("_icon", &S::_icon), F::Field("_buyButton", &S::_buyButton),
         F::Field("_buyButtonIcon", &S::_buyButtonIcon), F::Field("_buyButtonText", &S::_buyButtonText),
         F::Field("_cashIconSprite", &S::_cashIconSprite),
         F::Field("_zoltCoinsIconSprite", &S::_zoltCoinsIconSprite)});
}
