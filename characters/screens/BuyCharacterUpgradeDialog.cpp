/*
 * Prices and carries out a one-press purchase of the cards or shards and the liquor that an
 * upgrade still lacks. Setup has to come first: it stores the item, then runs ComputeMissing,
 * ComputePrice and FillTexts in that order, each reading fields the earlier steps left. The press
 * handler repeats the calculation through OfferStillHolds and checks balances and services before
 * it takes the price, grants the shortfall and upgrades the item. A press does nothing while
 * _hasPrice is false. Closing drops both the item and the callback, which also stops later
 * presses.
 */
#include "characters/screens/BuyCharacterUpgradeDialog.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/UpgradeCardDialogEvents.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "player/ports/ContentMode.h"
#include "player/records/Cards.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogEvents;
using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen {

namespace {

constexpr const char* kLogBuyCharacterUpgradeDialog = "[BuyCharacterUpgradeDialog] ";

// A reference the layout left unset is skipped, so optional containers need no test at the call
// sites.
void SetShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// Without a wallet the balance reads as zero, so an offer shows the full cost as missing; the
// press handler tests for the wallet itself before it charges.
double Held(UserDataCurrency currency) {
    const Wallet* wallet = Wallet::instance();
    return wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0;
}

UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

// What is still missing of an amount; an unreadable amount is logged and
// counts as nothing missing (it is never bought).
double MissingAmount(double needed, double held, const char* what) {
    if (!std::isfinite(needed) || !std::isfinite(held)) {
        Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) + what +
                        " cannot be counted: nothing of it is offered");
        return 0;
    }
    // With 1000 needed and 400 held this gives 600; with 1200 held it gives 0, so a surplus does
    // not become a negative grant.
    return needed > held ? needed - held : 0;
}

int32_t MissingCount(int32_t needed, int32_t held) {
    // Subtracting in 64 bits keeps extreme inputs from overflowing: 2147483647 needed with -1 held
    // is 2147483648, which the clamp below brings back to the int32_t maximum.
    const int64_t missing = int64_t(needed) - int64_t(held);
    if (missing <= 0)
        return 0;
    return missing > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                         : int32_t(missing);
}

// These names go into the purchase's analytics, capitalised in the source and in lower case as the
// item type. A value outside the four cases comes out as "Unknown".
const char* TypeName(UpgradeableType type) {
    switch (type) {
        case UpgradeableType::Business:
            return "Business";
        case UpgradeableType::Character:
            return "Character";
        case UpgradeableType::Costume:
            return "Costume";
        case UpgradeableType::Repeater:
            return "Repeater";
    }
    return "Unknown";
}

std::string Lower(std::string text) {
    // The cast to unsigned char is required because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "{0:0}": rounded to a whole number, halves away from zero.
std::string WholeText(double amount) {
    // Rounding comes before formatting because "%.0f" alone would normally print 2.5 as 2, while
    // std::round makes it 3. snprintf stops at the buffer's size, so a very long number is cut
    // rather than written past the end.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", std::round(amount));
    return text;
}

}  // namespace

BuyCharacterUpgradeDialog::BuyCharacterUpgradeDialog() {
    dialogLayer = 2;
}

void BuyCharacterUpgradeDialog::Awake() {
    // A missing field is logged and Awake carries on, so one absent label does not keep the
    // buttons below from being connected.
    const auto missing = [](bool present, const char* field) {
        if (!present)
            Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) + "the layout has no " + field);
    };
    missing(bool(titleText), "titleText");
    missing(bool(missingText), "missingText");
    missing(bool(cardsContainer), "cardsContainer");
    missing(bool(cardsRequiredText), "cardsRequiredText");
    missing(bool(liquorContainer), "liquorContainer");
    missing(bool(liquorRequiredText), "liquorRequiredText");
    missing(bool(purchaseButton), "purchaseButton");
    missing(bool(priceText), "priceText");
    // Both handlers capture a raw this, so they must not outlive the dialog; their subscriptions
    // are kept in its members.
    _purchaseClick = DialogParts::OnClick(purchaseButton, [this] { HandlePurchaseButtonPressed(); });
    _noClick = DialogParts::OnClick(noButton, [this] { HandleCloseButtonPress(); });
}

void BuyCharacterUpgradeDialog::Setup(std::shared_ptr<IUpgradeable> upgradeable, std::function<void()> flow) {
    _upgradeable = std::move(upgradeable);
    _iProgressData = _upgradeable ? _upgradeable->GetDataAsset() : nullptr;
    // Covers both a null item and an item without design data. Clearing _upgradeable and _hasPrice
    // makes a later press return at its first test.
    if (_iProgressData == nullptr) {
        Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) + "no item with design data to offer");
        _upgradeable = nullptr;
        _hasPrice = false;
        return;
    }
    // The order matters: the price is worked out from the missing amounts, and the texts show
    // both.
    ComputeMissing();
    ComputePrice();
    FillTexts();

    const UpgradeableType type = _upgradeable->GetUpgradeableType();
    const bool costume = type == UpgradeableType::Costume;
    SetShown(characterInfoContainer, !costume);
    SetShown(costumeInfoContainer, costume);
    if (!costume) {
        const int32_t level = _upgradeable->GetUpgradeLevel();
        DialogParts::SetLabel(currentLevel, "Level " + std::to_string(level));
        // Widened before adding, so the largest int32_t level does not overflow. Level 7 shows
        // "Level 7" and "Level 8".
        DialogParts::SetLabel(nextLevel, "Level " + std::to_string(int64_t(level) + 1));
    }

    // The callback holds a reference to look the dialog up again instead of a raw this, because
    // flow may already have closed or destroyed it by the time control returns. Only a dialog that
    // is still there and still open is closed.
    const Engine::Ref<BuyCharacterUpgradeDialog> self(this);
    _onBuyHardCurrency = [flow = std::move(flow), self] {
        if (flow)
            flow();
        if (BuyCharacterUpgradeDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
            dialog->Close();
    };
}

// The concrete cost type decides where the owned amount is read: card costs use the player's cards
// for the current content, shard costs ask the item itself. The fields are reset first, so a null
// cost or another cost type leaves nothing missing.
void BuyCharacterUpgradeDialog::ComputeMissing() {
    _requiredCards = 0;
    _requiredLiquor = 0;
    _grantsGenericShards = false;
    const std::shared_ptr<const IUpgradeCost> costs = _upgradeable->GetUpgradeCosts();
    const double liquor = Held(UserDataCurrency::Liquor);
    // The cost stays owned by the local shared pointer while these raw pointers are used. For a
    // cost of 50 cards and 1000 liquor with 30 and 400 held, the result is 20 cards and 600
    // liquor.
    if (const auto* card = dynamic_cast<const UpgradeCosts*>(costs.get())) {
        const PlayerCards* cards = PlayerCards::instance();
        const int32_t owned =
            cards != nullptr ? cards->GetCardAmount(CurrentContent(), _iProgressData->GetLegacyCardType())
                             : 0;
        _requiredCards = MissingCount(card->cards(), owned);
        _requiredLiquor = MissingAmount(card->liquor(), liquor, "the liquor");
    } else if (const auto* shard = dynamic_cast<const ShardUpgradeCosts*>(costs.get())) {
        // Set even when no shards turn out to be missing, so the press handler also tests
        // _requiredCards before it looks for the player's shard record.
        _grantsGenericShards = true;
        _requiredCards = MissingCount(shard->shards(), _upgradeable->GetNumberOfOwnedCards());
        _requiredLiquor = MissingAmount(double(shard->liquor()), liquor, "the liquor");
    }
}

// _hasPrice starts false and turns true only on the last line, so each early return leaves the
// item unavailable for purchase. A total of zero is a valid price, which is why the flag is
// separate from the number.
void BuyCharacterUpgradeDialog::ComputePrice() {
    _hasPrice = false;
    _totalZoltcoinPrice = 0;
    double cardPart = 0, liquorPart = 0;
    try {
        cardPart = _upgradeable->GetZoltcoinCost(_requiredCards);
        const DataManager* data = DataManager::instance();
        const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
        // The core configuration is needed only to price liquor; an offer that lacks just cards
        // can be priced without it.
        if (_requiredLiquor > 0) {
            if (core == nullptr) {
                Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) +
                                "no core configuration: the liquor has no price");
                return;
            }
            liquorPart = core->GetMissingLiquorZoltcoinCost(_requiredLiquor);
        }
    } catch (const std::exception& error) {
        Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) +
                        "the price cannot be read: " + error.what());
        return;
    }
    // The parts are tested separately so that a negative one cannot quietly lower the other, as 10
    // and -4 would give 6. Rejecting non-finite values here also keeps them away from the integer
    // conversion below.
    if (!std::isfinite(cardPart) || !std::isfinite(liquorPart) || cardPart < 0 || liquorPart < 0) {
        Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) + "the price is not a premium amount: " +
                        std::to_string(cardPart) + " + " + std::to_string(liquorPart));
        return;
    }
    // Each part is rounded up by itself, so 2.1 and 3.2 cost 3 + 4 = 7, not the 6 that rounding
    // their sum would give.
    const double total = std::ceil(cardPart) + std::ceil(liquorPart);
    // Compared while still a double, since a total above the int32_t range must be caught before
    // it is narrowed.
    if (total > double(std::numeric_limits<int32_t>::max())) {
        Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) +
                        "the price is beyond any balance: " + std::to_string(total));
        return;
    }
    _totalZoltcoinPrice = UserData::CastZoltcoinCurrencyToInt(total);
    _hasPrice = true;
}

// Also run when a press finds the offer changed, so it both shows and hides the containers.
// Without a price the label is emptied and the button turned off.
void BuyCharacterUpgradeDialog::FillTexts() {
    SetShown(cardsContainer, _requiredCards > 0);
    DialogParts::SetLabel(cardsRequiredText, std::to_string(_requiredCards));
    SetShown(liquorContainer, _requiredLiquor > 0);
    DialogParts::SetLabel(liquorRequiredText, WholeText(_requiredLiquor));
    if (Engine::Image* image = liquorImage.Get())
        if (const DataManager* data = DataManager::instance())
            if (const CoreConfigurationData* core = data->coreConfigurationData())
                image->SetSprite(core->GetCurrencySpriteFromCurrency(UserDataCurrency::Liquor,
                                                                     data->contentMode(), nullptr));
    DialogParts::SetLabel(priceText, _hasPrice ? std::to_string(_totalZoltcoinPrice) : std::string());
    if (Engine::Button* button = purchaseButton.Get())
        button->SetInteractable(_hasPrice);
}

// Every check that can refuse the purchase stands before RemoveCurrency, so a refused press leaves
// the balances as they were. A new check belongs above that call too.
void BuyCharacterUpgradeDialog::HandlePurchaseButtonPressed() {
    if (isClosed() || !_upgradeable || !_hasPrice)
        return;
    Wallet* wallet = Wallet::instance();
    PlayerCards* cards = PlayerCards::instance();
    if (wallet == nullptr || cards == nullptr) {
        Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) + "no player service: nothing is bought");
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::purchase);

    // The offer was worked out when the dialog opened; cards, shards and
    // liquor may have been spent since. Granting what was missing then would
    // leave the upgrade short now, driving a balance below zero, so an offer
    // that no longer matches is worked out again and shown, and nothing is
    // bought until the player presses at the new price.
    if (!OfferStillHolds())
        return;

    const double balance = Held(UserDataCurrency::ZoltCoins);
    // Fractions of the balance do not count: 99.9 is taken as 99 and does not cover a price of
    // 100. A NaN or infinite balance is treated as too small.
    if (!(std::isfinite(balance) && std::trunc(balance) >= double(_totalZoltcoinPrice))) {
        if (ScreenManager* screens = ScreenManager::instance())
            screens->ShowDialogAsync("ZoltcoinUpsellDialog", true, false, nullptr, -1);
        else
            Debug::LogWarning(std::string(kLogBuyCharacterUpgradeDialog) +
                              "no screen manager: the upsell is not shown");
        return;
    }

    // The upgrade takes the cost's cash without reading the balance, and this
    // dialog buys no cash: cash that fell short since the offer stops it here.
    if (const auto* card = dynamic_cast<const UpgradeCosts*>(_upgradeable->GetUpgradeCosts().get());
        card != nullptr && card->cash() > 0 && !(Held(UserDataCurrency::Cash) >= card->cash())) {
        // The condition is a negated >=, so a NaN cash balance also ends up here rather than
        // passing as enough.
        Debug::LogWarning(std::string(kLogBuyCharacterUpgradeDialog) +
                          "the cash for the upgrade is short: nothing is bought");
        if (ScreenManager* screens = ScreenManager::instance())
            screens->ShowDialogAsync(
                NotEnoughCurrencyDialog::kLookupKey, false, false,
                [](Engine::Component* dialog) {
                    // The callback receives a plain component, so the cast both finds the expected
                    // dialog and skips a null or a different one.
                    if (auto* notEnough = dynamic_cast<NotEnoughCurrencyDialog*>(dialog))
                        notEnough->Setup(UserDataCurrency::Cash);
                },
                newDialogLayer());
        return;
    }

    // The generic shards are granted to the player's record; without one
    // nothing is bought, so the price is never taken for shards not given.
    std::shared_ptr<Shards> shards;
    if (_grantsGenericShards && _requiredCards > 0) {
        const std::shared_ptr<UserData> player = UserData::current();
        shards = player ? player->shards() : nullptr;
        if (!shards) {
            Debug::LogError(std::string(kLogBuyCharacterUpgradeDialog) +
                            "no player record for the generic shards: nothing is bought");
            return;
        }
    }

    // This local copy keeps the item alive through the rest of the purchase, because closing the
    // dialog resets _upgradeable.
    const std::shared_ptr<IUpgradeable> item = _upgradeable;
    const UpgradeableType type = item->GetUpgradeableType();
    const std::string typeName = TypeName(type);
    const std::string source = "Upgrade " + typeName;
    const std::string itemName = _iProgressData->GetDataName();
    const std::string itemType = Lower(typeName);
    // Read before the upgrade, so the analytics name the level being bought: from level 4 they
    // report 5. At the largest int32_t the level is repeated instead of overflowing.
    const int32_t level = item->GetUpgradeLevel();
    const int32_t nextLevel = level < std::numeric_limits<int32_t>::max() ? level + 1 : level;

    wallet->RemoveCurrency(
        UserDataCurrency::ZoltCoins, double(_totalZoltcoinPrice),
        {.source = source, .itemType = itemType, .itemName = itemName, .itemCountPerPurchase = nextLevel});
    if (_requiredCards > 0) {
        // shards is non-null only for a generic-shard cost, as a missing record has already
        // returned above. Its value therefore picks the kind of grant.
        if (shards)
            shards->AddShards(kGenericShardType, _requiredCards,
                              ItemAnalytics{true, source, "", itemType, itemName, nextLevel});
        else
            cards->AddCards(*_iProgressData, _requiredCards, true, source, "", itemType, itemName, nextLevel,
                            UserDataContent::None);
    }
    if (_requiredLiquor > 0)
        wallet->AddCurrency(UserDataCurrency::Liquor, _requiredLiquor,
                            {.source = source,
                             .itemType = itemType,
                             .itemName = itemName,
                             .itemCountPerPurchase = nextLevel});
    // Has to follow the grants: the upgrade uses up the cards or shards and the liquor they have
    // just topped up.
    item->Upgrade(false);

    if (type == UpgradeableType::Character || type == UpgradeableType::Repeater)
        UpgradeCardDialogEvents::StartReveal(item);
    // A costume closes just this dialog and returns, so the flow given to Setup does not run for
    // it. The other types go on to the callback.
    if (type == UpgradeableType::Costume) {
        Close();
        return;
    }
    // A copy: the flow closes this dialog, which lets go of the callback.
    const std::function<void()> onBuy = _onBuyHardCurrency;
    if (onBuy)
        onBuy();
}

// Remembers the offered values, recomputes them into the same fields and compares. If 20 cards
// were offered and 10 have been spent since, 30 are now missing and the press is refused; the next
// press compares 30 with 30 and can go on. Gaining cards changes the offer in the same way.
bool BuyCharacterUpgradeDialog::OfferStillHolds() {
    const int32_t offeredCards = _requiredCards;
    const double offeredLiquor = _requiredLiquor;
    const int32_t offeredPrice = _totalZoltcoinPrice;
    const bool offeredShards = _grantsGenericShards;
    // Tested before recomputing, because ComputeMissing would read a null cost as nothing missing.
    if (_upgradeable->GetUpgradeCosts() == nullptr) {
        Debug::LogWarning(std::string(kLogBuyCharacterUpgradeDialog) +
                          "the item has no next upgrade any more: nothing is bought");
        return false;
    }
    ComputeMissing();
    ComputePrice();
    // Exact comparison of the liquor works because unchanged inputs go through the same arithmetic
    // and give the same double.
    if (_requiredCards == offeredCards && _requiredLiquor == offeredLiquor &&
        _grantsGenericShards == offeredShards && _totalZoltcoinPrice == offeredPrice && _hasPrice)
        return true;
    Debug::LogWarning(std::string(kLogBuyCharacterUpgradeDialog) +
                      "what the upgrade needs changed since the offer (" + std::to_string(offeredCards) +
                      " cards, " + WholeText(offeredLiquor) + " liquor, now " +
                      std::to_string(_requiredCards) + " and " + WholeText(_requiredLiquor) +
                      "): the new offer is shown and nothing is bought");
    FillTexts();
    return false;
}

// Releasing the callback also frees whatever flow captured, and releasing the item makes a late
// press return early.
void BuyCharacterUpgradeDialog::OnClosed() {
    DialogBase::OnClosed();
    _onBuyHardCurrency = nullptr;
    _upgradeable = nullptr;
}

void BuyCharacterUpgradeDialog::RegisterType() {
    // The static's initialiser runs once, so repeated calls do not register the type again. The
    // strings are written separately from the member names, so renaming a member leaves the
    // registered field name unchanged.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = BuyCharacterUpgradeDialog;
        F::Register<D, Engine::SerializableComponent>(
            "BuyCharacterUpgradeDialog",
            {F::Field("titleText", &D::titleText),
             F::Field("characterInfoContainer", &D::characterInfoContainer),
             F::Field("costumeInfoContainer", &D::costumeInfoContainer),
             F::Field("currentLevel", &D::currentLevel), F::Field("nextLevel", &D::nextLevel),
             F::Field("missingText", &D::missingText), F::Field("cardsContainer", &D::cardsContainer),
             F::Field("liquorContainer", &D::liquorContainer),
             F::Field("cardsRequiredText", &D::cardsRequiredText),
             F::Field("liquorRequiredText", &D::liquorRequiredText), F::Field("liquorImage", &D::liquorImage),
             F::Field("noButtonText", &D::noButtonText), F::Field("priceText", &D::priceText),
             F::Field("purchaseButton", &D::purchaseButton), F::Field("noButton", &D::noButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
