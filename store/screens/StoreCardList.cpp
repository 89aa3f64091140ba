/*
 * Fills the card section from the three slots of the store state and sells cards one at a time
 * through the dialog a tap opens. StoreCardList::Setup rebuilds the views and then subscribes to
 * liquor and card changes, in that order because the rebuild drops both subscriptions. A tap hands
 * the view's upgradeable to HandleCardPressed, which opens the dialog and keeps a checked
 * reference to it, so that the next rebuild can close it. The dialog works out currency and cost
 * afresh for its label and again on BUY, and the sale itself goes through the purchaseStoreCard
 * hook of StoreSectionServices.
 */
#include "store/screens/StoreCardList.h"

#include <cmath>
#include <exception>
#include <utility>

#include "characters/cards/TradeAndStoreCards.h"
#include "characters/ports/ICardDisplay.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "player/records/StoreState.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreSectionServices.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/DialogBase.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

// Word for the currency in the dialog's message; None and values outside the four cases come out
// as "None".
const char* StoreCardCurrencyName(UserDataCurrency currency) {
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

const char* StoreCardTypeName(UpgradeableType type) {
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
    // Reached by a value outside the four cases. The caller builds a std::string from the result,
    // so it must not be null.
    return "None";
}

// Finds the card view on a node by trying the two concrete components, business first. Null means
// that the node is missing or carries neither; callers test for it.
ICardDisplay* StoreCardViewOf(Engine::Node* node) {
    if (node == nullptr)
        return nullptr;
    if (auto* business = node->GetComponent<StoreBusinessCardDisplay>())
        return business;
    if (auto* character = node->GetComponent<StoreCharacterCardDisplay>())
        return character;
    return nullptr;
}

}  // namespace

// Refresh has to run before the subscriptions are made: it calls Clear, which resets both handles,
// so a subscription made earlier would be lost at once. For the same reason a caller that wants
// the list to go on following the player rebuilds it through Setup, not through Refresh alone.
void StoreCardList::Setup() {
    Refresh();
    const StoreSectionServices services = StoreSectionServices::Current();
    if (services.wallet != nullptr)
        _liquorChanged = services.wallet->onLiquorsChanged().Subscribe([this](double, double) {
            if (node()->activeInHierarchy())
                UpdateNotifications();
        });
    if (services.cardsChanged != nullptr)
        _cardsChanged = services.cardsChanged->Subscribe([this] { HandleCardsChanged(); });
}

// A slot gets a view when it holds card data, the player's upgradeable is found for it and AddCard
// can build the view; otherwise it is left out without a gap. With slots 1 and 3 filled and slot 2
// empty the list holds two views, and index 1 is slot 3.
void StoreCardList::Refresh() {
    Clear();
    const StoreSectionServices services = StoreSectionServices::Current();
    const std::shared_ptr<StoreState> state = services.storeState ? services.storeState() : nullptr;
    if (state != nullptr && services.ownedUpgradeable)
        for (const auto& data : {state->slot1CardData(), state->slot2CardData(), state->slot3CardData()})
            if (data != nullptr)
                if (auto upgradeable = services.ownedUpgradeable(*data))
                    AddCard(upgradeable);
    // The open dialog may show a card that the rebuilt slots no longer offer.
    CloseAnyCardsOpen();
}

void StoreCardList::Clear() {
    if (Engine::Node* container = _cardContainer.Get())
        for (Engine::Node* child : container->children()) {
            // Cleanup runs while the view is still whole and in its place, before its node is
            // detached and destroyed.
            if (ICardDisplay* view = StoreCardViewOf(child))
                view->Cleanup();
            // Detached by hand, so the old card is out of the container before new ones are added,
            // whatever the moment at which Destroy frees the node.
            child->SetParent(nullptr);
            Engine::Node::Destroy(child);
        }
    _items.clear();
    _upgradeables.clear();
    _liquorChanged = {};
    _cardsChanged = {};
}

// Builds one view and records it. Nothing is recorded until the view has been set up, so _items
// and _upgradeables grow together and the same index in both means the same card.
void StoreCardList::AddCard(const std::shared_ptr<IUpgradeable>& upgradeable) {
    if (upgradeable == nullptr)
        return;
    const UpgradeableType type = upgradeable->GetUpgradeableType();
    const CardDisplayBlueprint* found = nullptr;
    // The first entry of the type wins; a later one for the same type is not looked at.
    for (const CardDisplayBlueprint& entry : _cardBlueprints)
        if (entry.upgradeableType() == type) {
            found = &entry;
            break;
        }
    const std::shared_ptr<Engine::Blueprint> blueprint = found != nullptr ? found->blueprint() : nullptr;
    if (blueprint == nullptr) {
        Debug::LogWarning(Engine::Format("Unable to find CardDisplayBlueprint for UpgradeableType {0}!",
                                         std::string(StoreCardTypeName(type))));
        return;
    }
    std::string error;
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, _cardContainer.Get(), &error);
    const StoreSectionServices services = StoreSectionServices::Current();
    // An aliasing pointer: it points at the data asset but shares ownership of the upgradeable, so
    // whoever holds the data keeps the upgradeable alive too. The const is cast away because the
    // asset is handed out as const and the handle made here is not.
    auto data = std::const_pointer_cast<IProgressData>(
        std::shared_ptr<const IProgressData>(upgradeable, upgradeable->GetDataAsset()));
    const auto pressed = [this](std::shared_ptr<IUpgradeable> item) { HandleCardPressed(item); };
    // The view is chosen by the component the blueprint really built, not by the upgradeable's
    // type, so a blueprint entered under the wrong type still gets the matching set-up.
    if (auto* business = made != nullptr ? made->GetComponent<StoreBusinessCardDisplay>() : nullptr) {
        business->Setup(data, CardProgressDisplayMode::PROGRESS_BAR, services.content);
        business->SetUpgradeablePressedListener(pressed);
    } else if (auto* character =
                   made != nullptr ? made->GetComponent<StoreCharacterCardDisplay>() : nullptr) {
        character->Setup(data, CardProgressDisplayMode::PROGRESS_BAR, services.content);
        character->SetUpgradeablePressedListener(pressed);
    } else {
        Debug::LogError("[StoreCardList] the card blueprint builds no store card view " + error);
        // The node was already built under the container, so it must go or it would stay there as
        // a card that no list entry knows.
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return;
    }
    _items.emplace_back(made);
    _upgradeables.push_back(upgradeable);
}

// Looks the views up from the nodes on each call instead of storing pointers to them. A node
// destroyed meanwhile is skipped, so the result can be shorter than upgradeables().
std::vector<ICardDisplay*> StoreCardList::items() const {
    std::vector<ICardDisplay*> views;
    for (const auto& item : _items)
        if (ICardDisplay* view = StoreCardViewOf(item.Get()))
            views.push_back(view);
    return views;
}

// Redraws the existing views and leaves the slots as they are; a change in what is offered needs a
// rebuild. An inactive list skips the work, and OnScreenEnter calls this again to catch up.
void StoreCardList::HandleCardsChanged() {
    if (!node()->activeInHierarchy())
        return;
    for (ICardDisplay* view : items())
        view->Refresh();
}

void StoreCardList::UpdateNotifications() {
    for (ICardDisplay* view : items())
        view->SetAffordableNotificationState(false);
}

void StoreCardList::OnScreenEnter() {
    HandleCardsChanged();
    UpdateNotifications();
}

void StoreCardList::HandleCardPressed(const std::shared_ptr<IUpgradeable>& upgradeable) {
    ScreenManager* screens = StoreSectionServices::Current().screens;
    if (screens == nullptr || upgradeable == nullptr)
        return;
    // The dialog arrives through a callback, by which time the list may be gone. The callback
    // therefore holds a Ref and tests it, while the upgradeable is captured by value and stays
    // alive until then.
    Engine::Ref<StoreCardList> self(this);
    screens->ShowDialogAsync(
        kStoreCardDialogKey, true, false,
        [self, upgradeable](Engine::Component* component) {
            StoreCardList* list = self.Get();
            auto* dialog = dynamic_cast<DialogBase*>(component);
            if (list == nullptr || dialog == nullptr)
                return;
            if (auto* store = dynamic_cast<StoreCardDialog*>(dialog))
                store->Setup(upgradeable);
            list->_openedScoreCardDialog = dialog;
            // Assigning the handle also drops the subscription to a dialog opened earlier, so the
            // late closing of that one cannot clear the reference to this one.
            list->_dialogClosed = dialog->onClosed.Subscribe([self](DialogBase*) {
                if (StoreCardList* owner = self.Get())
                    owner->_openedScoreCardDialog = nullptr;
            });
        },
        0);
}

void StoreCardList::CloseAnyCardsOpen() {
    if (DialogBase* dialog = _openedScoreCardDialog.Get())
        dialog->Close();
}

void StoreCardList::OnDestroy() {
    // The liquor and card handlers capture the list as a plain pointer, so they must not outlive
    // it.
    _liquorChanged = {};
    _cardsChanged = {};
    _dialogClosed = {};
}

// --- the store card dialog ------------------------------------------------------

void StoreCardDialog::Awake() {
    _buyClick = DialogParts::OnClick(_buyButton, [this] { HandleBuyButtonPressed(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

// Shows one of the two built-in card views, business for that type and character for the others,
// and fills the price through Refresh. _cardDisplay is reset before the null check, so a call
// without a card leaves no view of the previous one to refresh.
void StoreCardDialog::Setup(std::shared_ptr<IUpgradeable> upgradeable) {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    _cardUpgradeable = std::move(upgradeable);
    _cardDisplay = nullptr;
    if (_cardUpgradeable == nullptr)
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    const bool business = _cardUpgradeable->GetUpgradeableType() == UpgradeableType::Business;
    DialogParts::SetShown(_businessCardDisplay, business);
    DialogParts::SetShown(_characterCardDisplay, !business);
    auto data = std::const_pointer_cast<IProgressData>(
        std::shared_ptr<const IProgressData>(_cardUpgradeable, _cardUpgradeable->GetDataAsset()));
    if (business) {
        if (auto* view = _businessCardDisplay.Get()) {
            view->Setup(data, CardProgressDisplayMode::PROGRESS_BAR, services.content);
            _cardDisplay = view;
        }
    } else if (auto* view = _characterCardDisplay.Get()) {
        view->Setup(data, CardProgressDisplayMode::PROGRESS_BAR, services.content);
        _cardDisplay = view;
    }
    // A purchase that changes the player's cards comes back through this event, which is how the
    // open dialog gets its next cost and button state.
    if (services.cardsChanged != nullptr)
        _cardsChanged = services.cardsChanged->Subscribe([this] { Refresh(); });
    Refresh();
}

// None stands for a missing configuration or card; PriceRefusal turns a price in no currency down,
// so BUY then sells nothing.
UserDataCurrency StoreCardDialog::currency() const {
    const StoreSectionServices services = StoreSectionServices::Current();
    const StoreConfigurationData* store =
        services.data != nullptr ? services.data->storeConfigurationData.get() : nullptr;
    return store != nullptr && _cardUpgradeable != nullptr
               ? store->GetCurrencyForCardRarity(_cardUpgradeable->GetRarity())
               : UserDataCurrency::None;
}

// Worked out on each call and not stored, because the number of cards already bought goes into it
// and moves while the dialog is open. Without a store state or data asset the count is taken as 0.
double StoreCardDialog::cost() const {
    const StoreSectionServices services = StoreSectionServices::Current();
    const StoreConfigurationData* store =
        services.data != nullptr ? services.data->storeConfigurationData.get() : nullptr;
    if (store == nullptr || _cardUpgradeable == nullptr)
        return 0;
    const std::shared_ptr<StoreState> state = services.storeState ? services.storeState() : nullptr;
    const IProgressData* data = _cardUpgradeable->GetDataAsset();
    const int32_t bought = state != nullptr && data != nullptr ? state->GetCardPurchases(*data) : 0;
    return store->GetCostForUpgradeable(_cardUpgradeable.get(), bought);
}

void StoreCardDialog::Refresh() {
    if (_cardDisplay != nullptr)
        _cardDisplay->Refresh();
    const StoreSectionServices services = StoreSectionServices::Current();
    const UserDataCurrency paidIn = currency();
    const double price = cost();
    const CoreConfigurationData* core =
        services.data != nullptr ? services.data->coreConfigurationData() : nullptr;
    if (Engine::Image* icon = _buyButtonCurrencyIcon.Get(); icon != nullptr && core != nullptr)
        icon->SetSprite(core->GetAltCurrencySpriteFromCurrency(paidIn, services.content, nullptr));
    // Stays as the label when the formatter throws; the error is logged and the rest of the
    // refresh goes on.
    std::string text = "0";
    try {
        text = FormattingUtilities::FormatDoubles(price, true, true, 3, true, false);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("[StoreCardDialog] the cost cannot be written: ") + error.what());
    }
    DialogParts::SetLabel(_buyButtonText, text);
    // The button follows the exact price, not the formatted label: at a price of 50 a balance of
    // 50 enables it and 49.9 does not. The finite and sign tests come first, since a negative
    // price would pass the comparison with the balance.
    if (Engine::Button* button = _buyButton.Get())
        button->SetInteractable(services.wallet != nullptr && std::isfinite(price) && price >= 0 &&
                                price <= services.wallet->GetCurrencyQuantity(paidIn));
}

// Decides anew from the current price and balance instead of relying on the button's state, which
// dates from the last Refresh. The outcome is a logged refusal, a sale through the hook, or the
// message box.
void StoreCardDialog::HandleBuyButtonPressed() {
    if (isClosed() || _cardUpgradeable == nullptr)
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    const UserDataCurrency paidIn = currency();
    const double price = cost();
    // Has to come before the balance test, so that a price no balance can pay ends here and does
    // not reach the sale or the message.
    if (const std::string why = SmallCardDialog::PriceRefusal(paidIn, price); !why.empty()) {
        Debug::LogError("[StoreCardDialog] the card is not sold: " + why);
        return;
    }
    if (services.wallet != nullptr && price <= services.wallet->GetCurrencyQuantity(paidIn)) {
        if (services.purchaseStoreCard)
            services.purchaseStoreCard(_cardUpgradeable, paidIn, price);
        else
            Debug::LogError("[StoreCardDialog] no player to sell the card to");
        return;
    }
    if (services.screens == nullptr)
        return;
    // The text is built now and captured by value, because the message box is filled later, when
    // the dialog may have closed.
    const std::string content = Engine::Format("You don't have {0} {1}s, Buy it for [xxx]?", price,
                                               std::string(StoreCardCurrencyName(paidIn)));
    services.screens->ShowDialogAsync("BasicDialog", true, false, [content](Engine::Component* component) {
        if (auto* basic = dynamic_cast<BasicDialog*>(component))
            basic->Initialize("Empty Pockets!", content, "OK", nullptr, nullptr, false, false, true);
    });
}

// The view is cleaned up before its pointer is cleared. Dropping the subscriptions ends the
// handlers that capture this dialog; with the card gone, a late press returns at once.
void StoreCardDialog::OnClosed() {
    _cardUpgradeable = nullptr;
    if (_cardDisplay != nullptr)
        _cardDisplay->Cleanup();
    _cardDisplay = nullptr;
    _cardsChanged = {};
    _buyClick = {};
    _closeClick = {};
    DialogBase::OnClosed();
}

void StoreCardDialog::RegisterType() {
    // The static initialiser runs the registration once, however often this is called. The two
    // card view types are registered first because the fields below refer to them.
    static const bool once = [] {
        using Engine::Fields;
        using D = StoreCardDialog;
        StoreBusinessCardDisplay::RegisterType();
        StoreCharacterCardDisplay::RegisterType();
        Fields::Register<D, Engine::SerializableComponent>(
            "StoreCardDialog",
            {Fields::Field("_businessCardDisplay", &D::_businessCardDisplay),
             Fields::Field("_characterCardDisplay", &D::_characterCardDisplay),
             Fields::Field("_buyButtonText", &D::_buyButtonText),
             Fields::Field("_buyButtonCurrencyIcon", &D::_buyButtonCurrencyIcon),
             Fields::Field("_buyButton", &D::_buyButton), Fields::Field("_closeButton", &D::_closeButton)});
        return true;
    }();
    (void)once;
}

void StoreCardList::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        // The list's _cardBlueprints field is made of these records, so their type is registered
        // ahead of the list.
        Fields::Register<CardDisplayBlueprint>(
            "CardDisplayBlueprint",
            {Fields::Field("_upgradeableType", &CardDisplayBlueprint::_upgradeableType,
                           UpgradeableType::Character),
             Fields::Field("_blueprint", &CardDisplayBlueprint::_blueprint)});
        Fields::Register<StoreCardList, Engine::SerializableComponent>(
            "StoreCardList", {Fields::Field("_cardBlueprints", &StoreCardList::_cardBlueprints),
                              Fields::Field("_cardContainer", &StoreCardList::_cardContainer)});
        return true;
    }();
    (void)once;
}
