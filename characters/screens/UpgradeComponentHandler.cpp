/*
 * Decides what the upgrade button does and carries it out. RefreshUpgradeState reads the next cost
 * and the balances, reduces them to a PressState, and gives the component a closure for the chosen
 * action. A press on Upgrade checks the balances once more, because they may have changed since
 * that refresh. Characters and repeaters then close the flow and start their reveal, while a
 * costume's dialog stays open and is refreshed by the card-upgraded event. Closures share the
 * _alive flag, which Dispose clears, so a late press does nothing.
 */
#include "characters/screens/UpgradeComponentHandler.h"

#include <cmath>
#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/screens/BuyCharacterUpgradeDialog.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/UpgradeCardDialogEvents.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CostRecords.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "player/ports/ContentMode.h"
#include "ui/ConfiguredSounds.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {

constexpr const char* kLogUpgradeComponentHandler = "[UpgradeComponentManager] ";
// Secondary dialogs of the upgrade flow open on this layer.
constexpr int kSecondaryDialogLayer = 2;

UserDataContent CurrentContent() {
    const ContentMode* mode = ContentMode::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

// Without a wallet the player counts as holding 0, so a positive cost reads as short.
double Held(UserDataCurrency currency) {
    const Wallet* wallet = Wallet::instance();
    return wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0;
}

// An amount held covers one asked for; an unreadable amount covers nothing.
bool Covers(double held, double asked) {
    // Without the finite tests an infinite balance would cover any cost. Equality is enough: 500
    // held covers 500 asked, and 0 covers 0.
    return std::isfinite(held) && std::isfinite(asked) && held >= asked;
}

bool IsCharacterKind(UpgradeableType type) {
    return type == UpgradeableType::Character || type == UpgradeableType::Repeater;
}

}  // namespace

// The order of the tests is the rule. A free upgrade passes even when cash is short, and a cash
// shortage is reported before cards or liquor are looked at. Past the third test at least one of
// cards and liquor is missing.
UpgradeComponentHandler::PressAction UpgradeComponentHandler::DecidePressAction(const PressState& s) {
    if (s.freeUpgrade)
        return PressAction::Upgrade;
    if (s.cashShort)
        return PressAction::NotEnoughCash;
    if (s.enoughCards && s.enoughLiquors)
        return PressAction::Upgrade;
    if (s.canBuyCards && s.canBuyLiquor)
        return PressAction::PremiumPurchase;
    // Only cards can be bought here, so the purchase helps only if liquor already suffices. With
    // cards short and liquor enough the result is PremiumPurchase; with liquor short it is
    // NotEnoughLiquor, whether or not cards are short too.
    if (s.canBuyCards)
        return s.enoughLiquors ? PressAction::PremiumPurchase : PressAction::NotEnoughLiquor;
    // The mirror case: buying liquor completes the upgrade only when the cards are already there.
    if (s.canBuyLiquor)
        return s.enoughCards ? PressAction::PremiumPurchase : PressAction::NotEnoughCards;
    // Nothing can be bought. If both resources are short, the cards are named first.
    return s.enoughCards ? PressAction::NotEnoughLiquor : PressAction::NotEnoughCards;
}

UpgradeComponentHandler::UpgradeComponentHandler(UpgradeComponent* component,
                                                 std::shared_ptr<IUpgradeable> upgradeable,
                                                 std::function<void()> onClose)
    : _component(component), _upgradeable(std::move(upgradeable)) {
    _dataAsset = _upgradeable ? _upgradeable->GetDataAsset() : nullptr;
    _upgradeInfo = {};
    // This runs before the close callback is stored below. That order is harmless because the
    // closures made here look up _onUpgradeFlowStart when pressed, not when created.
    RefreshUpgradeState();
    _cardUpgraded = UpgradeCardDialogEvents::OnCardUpgraded().Subscribe([this] { RefreshUpgradeState(); });
    _onUpgradeFlowStart = std::move(onClose);
    // Publishes the button under the item's address for the story actions. Dispose erases the same
    // key, so the entry does not outlast the handler.
    if (_upgradeable && component != nullptr && component->Button() != nullptr)
        PlotPointReferencesUpgradeCardDialog::UpgradeButtons()[_upgradeable.get()] = component->Button();
}

UpgradeComponentHandler::~UpgradeComponentHandler() {
    Dispose();
}

void UpgradeComponentHandler::Dispose() {
    *_alive = false;
    // The closures already handed out share the old flag, which has just been set to false. The
    // fresh flag is false as well, so an action made after Dispose is equally dead. Calling
    // Dispose again, as the destructor does, changes nothing more.
    _alive = std::make_shared<bool>(false);
    _onUpgradeFlowStart = nullptr;
    _cardUpgraded = {};
    if (_upgradeable)
        PlotPointReferencesUpgradeCardDialog::UpgradeButtons().erase(_upgradeable.get());
}

// Recomputes everything from the current balances and replaces the component's action. It can run
// many times in the handler's life: from the constructor, on the card-upgraded event, and when a
// press finds the cost no longer covered.
void UpgradeComponentHandler::RefreshUpgradeState() {
    UpgradeComponent* component = _component.Get();
    const std::shared_ptr<const IUpgradeCost> costs =
        _upgradeable ? _upgradeable->GetUpgradeCosts() : nullptr;
    const auto* cardCost = dynamic_cast<const UpgradeCosts*>(costs.get());
    const auto* shardCost = dynamic_cast<const ShardUpgradeCosts*>(costs.get());
    // No cost of a known kind means there is nothing to upgrade to: the section is hidden and the
    // action is None, which also makes EnableFreeUpgrade do nothing. A null item ends here too, so
    // the code below may use _upgradeable unchecked.
    if (cardCost == nullptr && shardCost == nullptr) {
        if (component != nullptr)
            component->node()->SetActive(false);
        _pressAction = PressAction::None;
        return;
    }
    // A refresh withdraws a free upgrade granted earlier; EnableFreeUpgrade has to be called after
    // it, not before.
    _isFreeUpgradeAvailable = false;

    UpgradeInfo info;
    info.UpgradeCosts = costs;
    const double liquor = Held(UserDataCurrency::Liquor);
    bool cashShort = false;
    if (cardCost != nullptr) {
        const PlayerCards* cards = PlayerCards::instance();
        info.NumberOfOwnedCardsByUser =
            cards != nullptr && _dataAsset != nullptr
                ? cards->GetCardAmount(CurrentContent(), _dataAsset->GetLegacyCardType())
                : 0;
        info.EnoughCards = info.NumberOfOwnedCardsByUser >= cardCost->cards();
        info.EnoughLiquors = Covers(liquor, cardCost->liquor());
        // Cash is tested only when the cost asks for some, so an unreadable cash balance cannot
        // block an upgrade that takes none. Shard costs have no cash part here and leave cashShort
        // false.
        cashShort = cardCost->cash() > 0 && !Covers(Held(UserDataCurrency::Cash), cardCost->cash());
    } else {
        info.NumberOfOwnedCardsByUser = _upgradeable->GetNumberOfOwnedCards();
        info.EnoughCards = info.NumberOfOwnedCardsByUser >= shardCost->shards();
        info.EnoughLiquors = Covers(liquor, shardCost->liquor());
    }
    if (const DataManager* data = DataManager::instance())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
            const UpgradeableType type = _upgradeable->GetUpgradeableType();
            info.UpdateTitleText = type == UpgradeableType::Character
                                       ? texts->Get(CharacterTexts::upgradeCharacterTitle).GetLocalized()
                                   : type == UpgradeableType::Costume
                                       ? texts->Get(CharacterTexts::upgradeCostumeTitle).GetLocalized()
                                       : texts->Get(CharacterTexts::upgradeRepeaterTitle).GetLocalized();
        }
    _upgradeInfo = info;

    // freeUpgrade keeps its default of false, because the free offer was withdrawn above.
    PressState state;
    state.cashShort = cashShort;
    state.enoughCards = info.EnoughCards;
    state.enoughLiquors = info.EnoughLiquors;
    // Without cost tables or a data asset both purchase flags stay false, so a shortage leads to
    // one of the not-enough dialogs instead of a purchase offer.
    if (const CostTables* tables = CostTables::instance(); tables != nullptr && _dataAsset != nullptr) {
        state.canBuyCards = tables->CanImpulseBuyCardsForUpgrade(*_dataAsset);
        state.canBuyLiquor = tables->CanImpulseBuySoftCurrencyForUpgrade(*_dataAsset);
    }
    _pressAction = DecidePressAction(state);
    if (component != nullptr) {
        // Setup comes with an action built for this result, so the button's look and its effect
        // change together. The container is shown again in case a free upgrade had hidden it.
        component->Setup(_upgradeInfo, ActionFor(_pressAction));
        component->ToggleRequiredResourceContainer(false);
    }
}

// Skips DecidePressAction and forces Upgrade whatever the balances are. The flag set here is what
// UpgradeNow later reads to pass over the payment check.
void UpgradeComponentHandler::EnableFreeUpgrade() {
    if (_pressAction == PressAction::None)
        return;  // at the last level: nothing to upgrade
    _isFreeUpgradeAvailable = true;
    _pressAction = PressAction::Upgrade;
    if (UpgradeComponent* component = _component.Get()) {
        component->ToggleRequiredResourceContainer(true);
        component->UpdateButton(true, ActionFor(PressAction::Upgrade));
    }
}

// Wraps the chosen step in a closure the component can keep. None gives an empty function, which
// OnPressed ignores.
std::function<void()> UpgradeComponentHandler::ActionFor(PressAction action) {
    std::function<void(UpgradeComponentHandler&)> step;
    switch (action) {
        case PressAction::Upgrade:
            step = &UpgradeComponentHandler::UpgradeNow;
            break;
        case PressAction::PremiumPurchase:
            step = &UpgradeComponentHandler::OpenPremiumPurchase;
            break;
        case PressAction::NotEnoughCards:
            step = &UpgradeComponentHandler::OpenNotEnoughCards;
            break;
        case PressAction::NotEnoughLiquor:
            step = [](UpgradeComponentHandler& h) { h.OpenNotEnoughCurrency(UserDataCurrency::Liquor); };
            break;
        case PressAction::NotEnoughCash:
            step = [](UpgradeComponentHandler& h) { h.OpenNotEnoughCurrency(UserDataCurrency::Cash); };
            break;
        case PressAction::None:
            return nullptr;
    }
    // The captured this is a raw pointer and keeps nothing alive. The shared flag is what may be
    // read after the handler is gone, so it must be tested before the step touches the handler.
    return [this, alive = _alive, step = std::move(step)] {
        if (*alive)
            step(*this);
    };
}

// Repeats the refresh's affordability rules on live balances, cash included. The item must not be
// null; UpgradeNow checks that first. A cost of an unknown kind, or none, counts as not payable.
bool UpgradeComponentHandler::CanPayNow() const {
    const std::shared_ptr<const IUpgradeCost> costs = _upgradeable->GetUpgradeCosts();
    if (const auto* card = dynamic_cast<const UpgradeCosts*>(costs.get())) {
        const PlayerCards* cards = PlayerCards::instance();
        const int32_t owned = cards != nullptr && _dataAsset != nullptr
                                  ? cards->GetCardAmount(CurrentContent(), _dataAsset->GetLegacyCardType())
                                  : 0;
        return owned >= card->cards() && Covers(Held(UserDataCurrency::Liquor), card->liquor()) &&
               (card->cash() <= 0 || Covers(Held(UserDataCurrency::Cash), card->cash()));
    }
    if (const auto* shard = dynamic_cast<const ShardUpgradeCosts*>(costs.get()))
        return _upgradeable->GetNumberOfOwnedCards() >= shard->shards() &&
               Covers(Held(UserDataCurrency::Liquor), shard->liquor());
    return false;
}

void UpgradeComponentHandler::UpgradeNow() {
    if (!_upgradeable)
        return;
    // Read before the upgrade, since a refresh raised by it would reset the member.
    const bool isFree = _isFreeUpgradeAvailable;
    if (!isFree && !CanPayNow()) {
        // The balances moved since the last refresh: decide again instead of
        // upgrading on what is no longer there.
        Debug::LogWarning(std::string(kLogUpgradeComponentHandler) +
                          "the cost is no longer covered: the press is decided again");
        // The new decision is shown but not run: the player has to press again. If 10 cards were
        // needed and 8 are left, that next press leads to a purchase or a not-enough dialog.
        RefreshUpgradeState();
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::purchase);
    // Disabled before the upgrade so that a second press cannot start another one meanwhile. For a
    // costume, the refresh enables the button again through Setup.
    if (UpgradeComponent* component = _component.Get();
        component != nullptr && component->Button() != nullptr)
        component->Button()->SetInteractable(false);
    // Copies: the upgrade may refresh this handler, and the flow's close may
    // end the dialog that owns it.
    const std::shared_ptr<IUpgradeable> item = _upgradeable;
    const std::function<void()> flow = _onUpgradeFlowStart;
    item->Upgrade(isFree);
    // From here on only the local copies are used, because flow may destroy this handler. The
    // flow's close comes before the reveal. A costume takes neither step and its dialog stays
    // open.
    if (IsCharacterKind(item->GetUpgradeableType())) {
        if (flow)
            flow();
        UpgradeCardDialogEvents::StartReveal(item);
    }
}

void UpgradeComponentHandler::OpenPremiumPurchase() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Debug::LogError(std::string(kLogUpgradeComponentHandler) +
                        "no screen manager: the purchase dialog is not opened");
        return;
    }
    // Checked before the sound and the request, so an unsupported kind is logged and no purchase
    // dialog is asked for.
    const UpgradeableType type = _upgradeable->GetUpgradeableType();
    if (type != UpgradeableType::Character && type != UpgradeableType::Costume &&
        type != UpgradeableType::Repeater) {
        Debug::LogError(std::string(kLogUpgradeComponentHandler) +
                        "no purchase dialog for this kind of item");
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    // The purchase dialog gets the item and the flow's close, never this
    // handler: the upgrade dialog may be gone by the time it is ready.
    screens->ShowDialogAsync(
        BuyCharacterUpgradeDialog::kLookupKey, false, false,
        [item = _upgradeable, flow = _onUpgradeFlowStart](Engine::Component* dialog) {
            if (auto* purchase = dynamic_cast<BuyCharacterUpgradeDialog*>(dialog))
                purchase->Setup(item, flow);
            else
                Debug::LogError(std::string(kLogUpgradeComponentHandler) +
                                "the purchase dialog has no BuyCharacterUpgradeDialog");
        },
        kSecondaryDialogLayer);
}

void UpgradeComponentHandler::OpenNotEnoughCards() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Debug::LogError(std::string(kLogUpgradeComponentHandler) +
                        "no screen manager: the not-enough dialog is not opened");
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    // The dialog receives the data asset only for a character or repeater; a costume, or an item
    // without data, passes null. The pointer is captured instead of the handler, which may be gone
    // when the dialog is ready.
    const IProgressData* data =
        _dataAsset != nullptr && IsCharacterKind(_dataAsset->GetAssociatedUpgradeableType()) ? _dataAsset
                                                                                             : nullptr;
    screens->ShowDialogAsync(
        NotEnoughCurrencyDialog::kLookupKey, false, false,
        [data](Engine::Component* dialog) {
            if (auto* notEnough = dynamic_cast<NotEnoughCurrencyDialog*>(dialog))
                notEnough->Setup(data);
        },
        kSecondaryDialogLayer);
}

void UpgradeComponentHandler::OpenNotEnoughCurrency(UserDataCurrency currency) {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Debug::LogError(std::string(kLogUpgradeComponentHandler) +
                        "no screen manager: the not-enough dialog is not opened");
        return;
    }
    // The currency is captured by value, so the callback needs nothing from this handler.
    screens->ShowDialogAsync(
        NotEnoughCurrencyDialog::kLookupKey, false, false,
        [currency](Engine::Component* dialog) {
            if (auto* notEnough = dynamic_cast<NotEnoughCurrencyDialog*>(dialog))
                notEnough->Setup(currency);
        },
        kSecondaryDialogLayer);
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
