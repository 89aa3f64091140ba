/*
 * Shows a business on an upgradable card, whether or not the player owns it. Setup resolves the
 * shared data to a BusinessData and, if owned, to the player's upgradeable in _business; the
 * getters branch on that pointer being null. Wallet, card and upgrade events all lead to
 * UpdateCardCountWidget, and Cleanup drops those subscriptions before a new Setup and on
 * destruction.
 */
#include "characters/cards/BusinessCardDisplay.h"

#include <utility>

#include "characters/cards/CardPorts.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CostRecords.h"
#include "data/records/EventSkin.h"
#include "data/records/FeatureConfigurationData.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "ui/CardsProgressBar.h"
#include "ui/ConfiguredSounds.h"

void BusinessCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    Setup(std::move(data), CardProgressDisplayMode::PROGRESS_BAR);
}

void BusinessCardDisplay::Setup(std::shared_ptr<IProgressData> data, UserDataContent contentMode) {
    Setup(std::move(data), CardProgressDisplayMode::PROGRESS_BAR, contentMode);
}

void BusinessCardDisplay::Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
                                UserDataContent contentMode) {
    // Comes first so that a card being reused no longer hears events subscribed for its previous
    // business.
    Cleanup();
    _businessData = std::dynamic_pointer_cast<BusinessData>(data);
    _business.reset();
    // _business stays null when the data is no BusinessData, no collection is wired or the lookup
    // finds nothing. The card then shows its unowned state.
    if (_businessData)
        if (const PlayerCollection* collection = CardPorts::Get().collection)
            _business = collection->GetUpgradeableFromData(UpgradeableType::Business, *_businessData);
    if (Engine::Image* icon = _businessIcon.Get()) {
        // Without a skin the business shows its own icon.
        std::shared_ptr<Engine::Sprite> sprite =
            _businessData ? _businessData->GetDisplayIcon(nullptr) : nullptr;
        if (sprite == nullptr && _businessData)
            sprite = _businessData->iconSprite();
        icon->SetSprite(sprite);
    }
    // Business data reports itself unlocked whatever the player holds: the
    // bar shows for a business the player owns.
    shouldDisplayProgressBar = _business != nullptr;
    UpgradableCardDisplay::Setup(data, displayMode, contentMode);
    UpdateCardCountWidget();
    // The handlers capture this, so the subscriptions are kept in members that Cleanup can clear
    // before the card goes away.
    if (Wallet* wallet = CardPorts::Get().wallet)
        _liquors = wallet->onLiquorsChanged().Subscribe([this](double, double) { UpdateCardCountWidget(); });
    if (PlayerCards* cards = CardPorts::Get().cards)
        _cards = cards->onCardsChanged().Subscribe([this] { UpdateCardCountWidget(); });
}

void BusinessCardDisplay::DisplayCardCountOffset(int32_t offset) {
    UpgradableCardDisplay::DisplayCardCountOffset(offset);
    if (_business) {
        // The upgrade event is subscribed here and not in Setup; assigning to _upgraded replaces
        // the earlier subscription, so repeated calls do not pile up handlers.
        if (auto* upgraded = _business->upgradedEvent())
            _upgraded = upgraded->Subscribe([this](IUpgradeable&) { UpdateCardCountWidget(); });
        SetCardTimer();
    }
}

void BusinessCardDisplay::Cleanup() {
    ResetCardCount();
    _upgraded = {};
    _liquors = {};
    _cards = {};
}

void BusinessCardDisplay::OnDestroy() {
    Cleanup();
    UpgradableCardDisplay::OnDestroy();
}

void BusinessCardDisplay::HandleCardPressed() {
    // The listener may destroy this card: it is handed a held business.
    const std::shared_ptr<IUpgradeable> business = _business;
    // The listener is copied too, so that destroying the card or replacing its listener during the
    // call does not destroy the callable while it runs.
    const PressListener listener = _onCardPressed;
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    if (listener && business)
        listener(business);
}

std::shared_ptr<Engine::Sprite> BusinessCardDisplay::GetBackingImage(UserDataContent contentMode) {
    const DataManager* data = CardPorts::data();
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    const EventSkin* skin = data != nullptr ? data->eventSkin.get() : nullptr;
    return core != nullptr ? core->GetCardBackingForBusinesses(
                                 contentMode, skin != nullptr ? skin->themeSettings() : nullptr)
                           : nullptr;
}

// An event can arrive when the card is on its way out; it then unsubscribes and draws nothing. An
// inactive card skips the refresh but keeps its subscriptions, so later events still reach it.
void BusinessCardDisplay::UpdateCardCountWidget() {
    if (node() == nullptr || IsDestroyRequested()) {
        Cleanup();
        return;
    }
    if (!node()->activeInHierarchy())
        return;
    UpgradableCardDisplay::UpdateCardCountWidget();
}

// An unowned business reports a full bar, 1.0, without asking the base class.
float BusinessCardDisplay::GetProgressValue() {
    return _business ? UpgradableCardDisplay::GetProgressValue() : 1.0f;
}

int32_t BusinessCardDisplay::GetCardLevel() {
    return _business ? _business->GetUpgradeLevel() : 0;
}

// Without an owned business the count comes from the player's cards, by the data's legacy card
// type and the current content mode, so cards collected before the unlock still show.
int32_t BusinessCardDisplay::GetNumberOfOwnedCards() {
    if (_business)
        return _business->GetNumberOfOwnedCards();
    const PlayerCards* cards = CardPorts::Get().cards;
    return cards != nullptr && _businessData
               ? cards->GetCardAmount(_contentMode, _businessData->GetLegacyCardType())
               : 0;
}

// 0 stands for three cases: not owned, no upgrade cost, or a cost that is not an UpgradeCosts.
int32_t BusinessCardDisplay::GetTotalRequiredCards() {
    if (!_business)
        return 0;
    const auto cost = _business->GetUpgradeCosts();
    const auto* cards = dynamic_cast<const UpgradeCosts*>(cost.get());
    return cards != nullptr ? cards->cards() : 0;
}

bool BusinessCardDisplay::ShouldShowProgressBarCompleteLocalization() {
    // The ownership test is needed because GetTotalRequiredCards also returns 0 for an unowned
    // business, which must not read as complete.
    return _business != nullptr && GetTotalRequiredCards() == 0;
}

void BusinessCardDisplay::RegisterType() {
    // The static initializer runs its body once, however often this is called. The base type and
    // the progress bar fields are registered before the type that builds on them.
    static const bool once = [] {
        CardDisplayBase::RegisterType();
        CardsProgressBar::RegisterFields();
        auto fields = UpgradableCardDisplay::BaseFields();
        fields.push_back(Engine::Fields::Field("_businessIcon", &BusinessCardDisplay::_businessIcon));
        Engine::Fields::Register<BusinessCardDisplay, CardDisplayBase>("BusinessCardDisplay", fields);
        return true;
    }();
    (void)once;
}

void NonInteractableBusinessCardDisplay::RegisterType() {
    static const bool once = [] {
        // Registers the parent first, as this type adds no fields and names BusinessCardDisplay as
        // its base.
        BusinessCardDisplay::RegisterType();
        Engine::Fields::Register<NonInteractableBusinessCardDisplay, BusinessCardDisplay>(
            "NonInteractableBusinessCardDisplay", {});
        return true;
    }();
    (void)once;
}
