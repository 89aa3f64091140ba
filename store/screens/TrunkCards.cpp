/*
 * Draws the store's two paid crate cards and opens the dialogs they lead to. Setup stores a copy
 * of the entry and then runs Refresh, which writes texts, sprites and hint slots and ends with the
 * affordability mark; Refresh does nothing until an entry with a crate is set. Both cards share
 * the file-local helpers, which look up the game's settings on each call and pass over blueprint
 * parts that are not set. A tap hands the stored entry and callback to the confirmation dialog, so
 * the cards themselves change no balance.
 */
#include "store/screens/TrunkCards.h"

#include <algorithm>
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
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "player/ports/PlayerCollection.h"
#include "rewards/crates/dialogs/CrateContentsDialog.h"
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"
#include "rewards/records/CrateData.h"
#include "store/records/PurchasePayload.h"
#include "store/screens/StoreCrateHints.h"
#include "store/screens/StoreCrateTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

using Entry = SeasonData::SeasonalStoreCrateData;

// Null without a data manager. Like the two lookups below, it returns a pointer the data manager's
// side owns, read afresh on each call so that it follows the current ScreenServices; callers must
// check it.
const UILocalizationSettings* TrunkCardTexts() {
    const DataManager* data = ScreenServices::Current().data;
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

// Null here makes the cards leave their sprites as they are, while the texts are still written.
const CoreConfigurationData* TrunkCardCore() {
    const DataManager* data = ScreenServices::Current().data;
    return data != nullptr ? data->coreConfigurationData() : nullptr;
}

// Hands out the raw pointer of a held reference, so use it at once and do not store it.
const StoreConfigurationData* TrunkCardStoreSettings() {
    const DataManager* data = ScreenServices::Current().data;
    return data != nullptr ? data->storeConfigurationData.get() : nullptr;
}

// The localized text of the key; the fallback where the settings lack it.
std::string TrunkCardText(UiTextKey key, const char* fallback) {
    const UILocalizationSettings* texts = TrunkCardTexts();
    // Missing settings and an empty translation end the same way, as an empty string, so one test
    // below covers both.
    std::string text = texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
    return text.empty() ? std::string(fallback) : text;
}

// An unset image reference is skipped, which lets a blueprint leave out parts of the card.
void TrunkCardSetSprite(const Engine::ComponentReference<Engine::Image>& image,
                        std::shared_ptr<const Engine::Sprite> sprite) {
    if (Engine::Image* target = image.Get())
        target->SetSprite(std::move(sprite));
}

// Switches the node that carries the image, so anything placed under that node appears and
// vanishes with it.
void TrunkCardShowImage(const Engine::ComponentReference<Engine::Image>& image, bool shown) {
    if (Engine::Image* target = image.Get())
        target->node()->SetActive(shown);
}

// The most cash of the crate's maximum-cash equation, as the card writes it.
std::string TrunkCardCash(const CrateData& crate) {
    // The finite test is needed besides the sign test because NaN compares false with 0 and would
    // slip through; NaN, infinity and negative results all become 0.
    double cash = CrateData::EvaluateOrZero(crate.maximumCashReward().get());
    if (!std::isfinite(cash) || cash < 0)
        cash = 0;
    std::string number;
    // A formatting failure costs only the number: it is logged, "0" takes its place, and the rest
    // of the card is still drawn.
    try {
        number = FormattingUtilities::FormatDoubles(cash, false, true, 2, true, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[TrunkCard] the crate's cash cannot be written: ") + error.what());
        number = "0";
    }
    // The number goes into the localized pattern, so with the fallback text a zero reads "Up to
    // 0", unlike UpToRewards, which writes a bare "0".
    return Engine::Format(TrunkCardText(StoreCrateTexts::storeTrunkUpTo, "Up to {0}"), number);
}

// Businesses use their small icon, other hints their display icon. The cast is made on the
// address, so a hint that is not a business gives null instead of throwing.
std::shared_ptr<const Engine::Sprite> TrunkCardHintHead(const IProgressData& hint) {
    if (const auto* business = dynamic_cast<const AbstractBusinessData*>(&hint))
        return business->smallIconSprite();
    return hint.GetDisplayIcon();
}

// Fills the hint slots: each slot after the first looks again, index by index
// and locked ones included, until its hint's name is new. The included list
// ends holding the names shown.
void TrunkCardFillHints(const Entry& entry, const std::vector<TrunkCard::UnlockableContent>& slots,
                        const Engine::NodeReference& unlockFrame,
                        const Engine::ComponentReference<Engine::RichText>& chanceText,
                        std::vector<std::string>& included, bool skipLockedAfterFirst) {
    // The list belongs to the card and survives between refreshes; names left from the last run
    // would make this run's hints look like duplicates.
    included.clear();
    const CoreConfigurationData* core = TrunkCardCore();
    const UserDataContent mode = ScreenServices::Current().Content();
    const PlayerCollection* collection = ScreenServices::Current().collection;
    int32_t filled = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int32_t index = int32_t(i);
        // The first slot accepts a locked hint on both cards; skipLockedAfterFirst matters from
        // the second slot on.
        StoreCrateHints::Hint hint =
            StoreCrateHints::GetHintCharacterOrBusiness(entry, index, skipLockedAfterFirst && i > 0);
        // Example with three slots, where index 0 and 1 both give A, 2 gives B and 3 gives C: slot
        // 0 shows A; slot 1 meets A again and moves on to index 2, B; slot 2 starts at its own
        // index 2, finds B taken and moves on to 3, C. A null hint ends the search, and then the
        // slot stays empty.
        if (i > 0) {
            for (int32_t next = index + 1;
                 hint != nullptr &&
                 std::find(included.begin(), included.end(), hint->GetDisplayName()) != included.end();
                 ++next)
                hint = StoreCrateHints::GetHintCharacterOrBusiness(entry, next, false);
        }
        const TrunkCard::UnlockableContent& slot = slots[i];
        // An empty slot is hidden in full, since an earlier refresh may have filled it. The loop
        // goes on, because the slots after it must be filled or hidden too.
        if (hint == nullptr) {
            TrunkCardShowImage(slot._headSprite, false);
            TrunkCardShowImage(slot._cardSprite, false);
            TrunkCardShowImage(slot._newSprite, false);
            continue;
        }
        const UpgradeableType type = hint->GetAssociatedUpgradeableType();
        const bool business = type == UpgradeableType::Business;
        // Shown again explicitly, because an earlier refresh may have hidden this slot.
        TrunkCardShowImage(slot._headSprite, true);
        TrunkCardShowImage(slot._cardSprite, true);
        TrunkCardSetSprite(slot._headSprite, TrunkCardHintHead(*hint));
        if (core != nullptr)
            TrunkCardSetSprite(slot._cardSprite,
                               core->GetCardBackingMiniForRarity(type, hint->GetRarity(), mode, nullptr));
        // A business counts as owned, so it gets no "new" mark. Other hints need the player's
        // collection to say so; without a collection they are marked as new.
        const bool owned = business || (collection != nullptr && collection->IsUnlocked(type, *hint));
        TrunkCardShowImage(slot._newSprite, !owned);
        // Recorded only for a filled slot, so the list can be shorter than the slots and its
        // positions need not match theirs.
        included.push_back(hint->GetDisplayName());
        ++filled;
    }
    // The frame and the chance caption appear together when at least one slot is filled. A card
    // without a frame leaves its caption untouched as well.
    if (unlockFrame.Get() != nullptr) {
        unlockFrame.Get()->SetActive(filled > 0);
        DialogParts::SetShown(chanceText, filled > 0);
    }
}

// Serves both card classes, which have no common base that offers this lookup.
Engine::RectTransform* TrunkCardRect(Engine::Component& card) {
    return card.node()->GetComponent<Engine::RectTransform>();
}

}  // namespace

namespace StoreTrunkCards {

std::string UpToRewards(int32_t amount) {
    // Amounts below 1 skip the localized phrase: with the fallback text, 3 gives "Up to 3!" while
    // 0 and -2 give "0".
    if (amount < 1)
        return "0";
    return Engine::Format(TrunkCardText(StoreCrateTexts::storeTrunkUpToRewards, "Up to {0}!"), amount);
}

bool CanAffordNow(const Entry& entry) {
    const ScreenServices services = ScreenServices::Current();
    // The entry makes the comparison itself; this only gathers the three balances the player holds
    // at this moment, so the answer goes stale as soon as one changes.
    return entry.CanAfford(SeasonData::Balances{services.Held(UserDataCurrency::Cash),
                                                services.Held(UserDataCurrency::ZoltCoins),
                                                services.Held(UserDataCurrency::Liquor)});
}

void OpenCrateContents(const std::shared_ptr<CrateData>& crate) {
    ScreenManager* screens = ScreenServices::Current().screens;
    // Both are checked before the sound, so a request that opens nothing is silent and leaves only
    // the log line.
    if (screens == nullptr || crate == nullptr) {
        Debug::LogError("[TrunkCard] the crate's contents cannot open without a crate and a screen manager");
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    screens->ShowDialogAsync(
        Features::Crates::Dialog::CrateContentsDialog::kDialogKey, true, false,
        [crate](Engine::Component* dialog) {
            if (auto* contents = dynamic_cast<Features::Crates::Dialog::CrateContentsDialog*>(dialog))
                contents->Initialize(crate);
        });
}

void OpenTrunkConfirmDialog(const Entry& entry, IStoreTrunkCardDisplay::CrateCallback callback) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu, 1);
    ScreenManager* screens = ScreenServices::Current().screens;
    std::shared_ptr<CrateData> crate = entry.crateData();
    // Returning here drops the callback without calling it; the card's onComplete is separate and
    // still runs.
    if (screens == nullptr || crate == nullptr) {
        Debug::LogError(std::string("[TrunkCard] the crate's confirmation cannot open: ") +
                        (crate == nullptr ? "the entry names no crate" : "there is no screen manager"));
        return;
    }
    // The offer gathers copies of what the dialog needs. The entry is a reference into the card,
    // which may be set up anew or destroyed before the dialog is ready, so the lambda must not
    // capture it.
    Features::Crates::Dialog::StoreCrateOffer offer;
    // The local crate pointer is empty after this move; read the crate through the offer from here
    // on.
    offer.crateData = std::move(crate);
    offer.purchasePrice = entry._purchasePrice;
    offer.purchaseCurrency = entry._purchaseCurrency;
    // The same request the card's first slot makes, index 0 with locked hints allowed, so the
    // dialog features the hint the card leads with.
    offer.hint = StoreCrateHints::GetHintCharacterOrBusiness(entry, 0, false);
    screens->ShowDialogAsync(
        Features::Crates::Dialog::TrunkConfirmDialog::kDialogKey, true, false,
        [offer = std::move(offer), callback = std::move(callback)](Engine::Component* dialog) {
            // A dialog of another type, or none at all, gives null here and is left without setup.
            if (auto* confirm = dynamic_cast<Features::Crates::Dialog::TrunkConfirmDialog*>(dialog))
                confirm->Setup(offer, callback);
        },
        0);
}

}  // namespace StoreTrunkCards

// --- TrunkCard ---

void TrunkCard::Setup(const SeasonalStoreCrateData& data, CrateCallback callback) {
    _seasonalStoreCrateData = data;
    // Must be set before Refresh below, which returns at once while it is false.
    _hasEntry = true;
    _callback = std::move(callback);
    _charactersOrBusinessIncluded.clear();
    _charactersOrBusinessIncluded.reserve(_unlockables.size());
    Refresh();
    // The click handlers capture the bare this pointer, so the subscriptions are kept in members
    // and released in OnDestroy.
    _buttonClick = DialogParts::OnClick(_trunkButton, [this] { OnCardPressed(); });
    _oddsClick = DialogParts::OnClick(_oddsButton, [this] { OnOddsButtonPressed(); });
    // Refresh does not write these two captions, so a changed translation reaches them with the
    // next Setup.
    DialogParts::SetLabel(_oddsButtonText, TrunkCardText(StoreCrateTexts::storeTrunkOdds, "ODDS"));
    DialogParts::SetLabel(_chanceText, TrunkCardText(StoreCrateTexts::storeTrunkChance, "CHANCE TO GET"));
}

// Before Setup the crate is null, which OpenCrateContents logs and ignores.
void TrunkCard::OnOddsButtonPressed() {
    StoreTrunkCards::OpenCrateContents(GetCrateData());
}

void TrunkCard::Refresh() {
    const std::shared_ptr<CrateData> crate = _hasEntry ? _seasonalStoreCrateData.crateData() : nullptr;
    // Nothing is cleared here: without a crate the card keeps its present look, and the
    // affordability mark is not updated either.
    if (crate == nullptr)
        return;
    const CoreConfigurationData* core = TrunkCardCore();
    const UserDataContent mode = ScreenServices::Current().Content();
    if (crate->maximumCashReward() != nullptr)
        DialogParts::SetLabel(_cashQuantityText, TrunkCardCash(*crate));
    if (core != nullptr)
        TrunkCardSetSprite(_cashIcon,
                           core->GetAltCurrencySpriteFromCurrency(UserDataCurrency::Cash, mode, nullptr));
    if (const StoreConfigurationData* store = TrunkCardStoreSettings())
        TrunkCardSetSprite(_background, store->GetTrunkPanelBackingFromTrunkType(crate->crateType()));
    DialogParts::SetLabel(_cardName, crate->displayName());
    if (core != nullptr) {
        TrunkCardSetSprite(_frameBackground,
                           core->GetCharacterCardBackingMiniForCrateType(crate->crateType()));
        TrunkCardSetSprite(_trunkImage, core->GetChestIconForType(crate->crateArtType(), true));
    }
    // US dollars are written as a sign in front of the price with the icon hidden, so a price text
    // of 4.99 becomes "$4.99"; other currencies show the bare number beside their icon.
    const std::string price = PurchasePayload::PriceText(_seasonalStoreCrateData._purchasePrice);
    if (_seasonalStoreCrateData._purchaseCurrency == UserDataCurrency::USD) {
        TrunkCardShowImage(_currencyImage, false);
        DialogParts::SetLabel(_currencyText, "$" + price);
    } else {
        // Needed when the card held a dollar entry before, which left the icon hidden.
        TrunkCardShowImage(_currencyImage, true);
        if (core != nullptr)
            TrunkCardSetSprite(_currencyImage, core->GetCurrencySpriteFromCurrency(
                                                   _seasonalStoreCrateData._purchaseCurrency, mode, nullptr));
        DialogParts::SetLabel(_currencyText, price);
    }
    if (core != nullptr)
        TrunkCardSetSprite(_liquorIcon,
                           core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor, mode, nullptr));
    DialogParts::SetLabel(_liquorQuantityText, StoreTrunkCards::UpToRewards(crate->GetMaxLiquor()));
    DialogParts::SetLabel(_cardQuantityText, StoreTrunkCards::UpToRewards(crate->GetMaxCards()));
    // The final true makes slots after the first ask for an unlocked hint; only when that one is
    // already shown does the search let locked hints in.
    TrunkCardFillHints(_seasonalStoreCrateData, _unlockables, _unlockFrame, _chanceText,
                       _charactersOrBusinessIncluded, true);
    UpdateNotifications();
}

// Kept apart from Refresh so that a changed balance can move the mark without redrawing the card.
void TrunkCard::UpdateNotifications() {
    if (_notificationImage.Get() == nullptr)
        return;
    TrunkCardShowImage(_notificationImage,
                       _hasEntry && StoreTrunkCards::CanAffordNow(_seasonalStoreCrateData));
}

bool TrunkCard::CompareCrateData(const CrateData* crate) const {
    // Compares identity, not content: two crate objects with equal data do not match. The null
    // test matters, because an entry without a crate would otherwise match a null argument.
    return _hasEntry && crate != nullptr && _seasonalStoreCrateData.crateData().get() == crate;
}

std::shared_ptr<CrateData> TrunkCard::GetCrateData() const {
    return _hasEntry ? _seasonalStoreCrateData.crateData() : nullptr;
}

void TrunkCard::OnCardPressed(std::function<void()> onComplete) {
    if (_hasEntry)
        StoreTrunkCards::OpenTrunkConfirmDialog(_seasonalStoreCrateData, _callback);
    // Runs as soon as the dialog has been requested, not when it closes, and also when the card
    // has no entry. The tap handler passes none.
    if (onComplete)
        onComplete();
}

Engine::RectTransform* TrunkCard::cardTransform() {
    return TrunkCardRect(*this);
}

void TrunkCard::OnDestroy() {
    // Releases the handlers that point at this card, so that a later click cannot reach it once it
    // is gone.
    _buttonClick = {};
    _oddsClick = {};
}

// --- EpicTrunkCard ---

void EpicTrunkCard::Setup(const SeasonalStoreCrateData& data, CrateCallback callback) {
    _seasonalStoreCrateData = data;
    // As on the standard card, this has to precede Refresh. This card has no odds button, so only
    // the tap is subscribed.
    _hasEntry = true;
    _callback = std::move(callback);
    _charactersOrBusinessIncluded.clear();
    _charactersOrBusinessIncluded.reserve(_unlockables.size());
    Refresh();
    _buttonClick = DialogParts::OnClick(_trunkButton, [this] { OnCardPressed(); });
    DialogParts::SetLabel(_chanceText, TrunkCardText(StoreCrateTexts::storeTrunkChance, "CHANCE TO GET"));
}

void EpicTrunkCard::Refresh() {
    const std::shared_ptr<CrateData> crate = _hasEntry ? _seasonalStoreCrateData.crateData() : nullptr;
    if (crate == nullptr)
        return;
    const CoreConfigurationData* core = TrunkCardCore();
    const UserDataContent mode = ScreenServices::Current().Content();
    // A crate without a maximum-cash equation shows "Up to 0".
    DialogParts::SetLabel(_cashQuantityText, TrunkCardCash(*crate));
    if (core != nullptr) {
        TrunkCardSetSprite(_cashImage,
                           core->GetAltCurrencySpriteFromCurrency(UserDataCurrency::Cash, mode, nullptr));
        TrunkCardSetSprite(_liquorImage,
                           core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor, mode, nullptr));
    }
    DialogParts::SetLabel(_trunkNameText, crate->displayName());
    // The price stands alone, with neither a dollar sign nor a currency icon, whatever the entry's
    // currency.
    DialogParts::SetLabel(_trunkCostText, PurchasePayload::PriceText(_seasonalStoreCrateData._purchasePrice));
    DialogParts::SetLabel(_liquorQuantityText, StoreTrunkCards::UpToRewards(crate->GetMaxLiquor()));
    DialogParts::SetLabel(_cardQuantityText, StoreTrunkCards::UpToRewards(crate->GetMaxCards()));
    // The final false lets every slot take a locked hint at its own index, where the standard card
    // first asks for an unlocked one.
    TrunkCardFillHints(_seasonalStoreCrateData, _unlockables, _unlockFrame, _chanceText,
                       _charactersOrBusinessIncluded, false);
    UpdateNotifications();
}

void EpicTrunkCard::UpdateNotifications() {
    // The mark is a node reference here, not an image, so it is switched directly.
    if (Engine::Node* mark = _notificationIcon.Get())
        mark->SetActive(_hasEntry && StoreTrunkCards::CanAffordNow(_seasonalStoreCrateData));
}

bool EpicTrunkCard::CompareCrateData(const CrateData* crate) const {
    // Identity again, with the null test keeping an entry without a crate from matching null.
    return _hasEntry && crate != nullptr && _seasonalStoreCrateData.crateData().get() == crate;
}

std::shared_ptr<CrateData> EpicTrunkCard::GetCrateData() const {
    return _hasEntry ? _seasonalStoreCrateData.crateData() : nullptr;
}

void EpicTrunkCard::OnCardPressed(std::function<void()> onComplete) {
    if (_hasEntry)
        StoreTrunkCards::OpenTrunkConfirmDialog(_seasonalStoreCrateData, _callback);
    if (onComplete)
        onComplete();
}

Engine::RectTransform* EpicTrunkCard::cardTransform() {
    return TrunkCardRect(*this);
}

void EpicTrunkCard::OnDestroy() {
    _buttonClick = {};
}

void TrunkCard::RegisterType() {
    using F = Engine::Fields;
    using U = UnlockableContent;
    // The slot record is registered on its own because the card's _unlockables field is a list of
    // it.
    F::Register<U>("TrunkCard.UnlockableContent",
                   {F::Field("_headSprite", &U::_headSprite), F::Field("_cardSprite", &U::_cardSprite),
                    F::Field("_newSprite", &U::_newSprite)});
    using T = TrunkCard;
    // Lists the blueprint fields by name; the entry, callback, hint names and subscriptions are
    // runtime state and stay out. A renamed member needs its quoted name kept in step with the
    // blueprint data.
    F::Register<T, Engine::SerializableComponent>(
        "TrunkCard",
        {F::Field("_background", &T::_background), F::Field("_cardQuantityText", &T::_cardQuantityText),
         F::Field("_cashQuantityText", &T::_cashQuantityText), F::Field("_cashIcon", &T::_cashIcon),
         F::Field("_liquorQuantityText", &T::_liquorQuantityText), F::Field("_liquorIcon", &T::_liquorIcon),
         F::Field("_unlockables", &T::_unlockables), F::Field("_unlockFrame", &T::_unlockFrame),
         F::Field("_chanceText", &T::_chanceText), F::Field("_cardName", &T::_cardName),
         F::Field("_frameBackground", &T::_frameBackground), F::Field("_trunkImage", &T::_trunkImage),
         F::Field("_currencyText", &T::_currencyText), F::Field("_currencyImage", &T::_currencyImage),
         F::Field("_notificationImage", &T::_notificationImage), F::Field("_trunkButton", &T::_trunkButton),
         F::Field("_oddsButton", &T::_oddsButton), F::Field("_oddsButtonText", &T::_oddsButtonText)});
}

void EpicTrunkCard::RegisterType() {
    using F = Engine::Fields;
    using T = EpicTrunkCard;
    // Registers only the card itself; the slot record it shares with TrunkCard is registered in
    // TrunkCard::RegisterType.
    F::Register<T, Engine::SerializableComponent>(
        "EpicTrunkCard",
        {F::Field("_trunkNameText", &T::_trunkNameText), F::Field("_cardQuantityText", &T::_cardQuantityText),
         F::Field("_cashQuantityText", &T::_cashQuantityText),
         F::Field("_liquorQuantityText", &T::_liquorQuantityText), F::Field("_chanceText", &T::_chanceText),
         F::Field("_trunkCostText", &T::_trunkCostText), F::Field("_cashImage", &T::_cashImage),
         F::Field("_liquorImage", &T::_liquorImage), F::Field("_unlockables", &T::_unlockables),
         F::Field("_unlockFrame", &T::_unlockFrame), F::Field("_notificationIcon", &T::_notificationIcon),
         F::Field("_trunkButton", &T::_trunkButton)});
}
