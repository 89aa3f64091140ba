#pragma once
// The store's card section: the upgrade cards the current content's store
// state offers in its three slots, in slot order, each shown by the card
// view blueprint of its upgradeable type (a slot whose card the player does
// not own, or whose type has no blueprint, shows nothing). A tap opens the
// store card dialog, which the list closes again when it rebuilds (a re-roll).
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "characters/cards/TradeAndStoreCards.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ICardDisplay;
class IUpgradeable;

// Which card view blueprint shows an upgradeable type.
class CardDisplayBlueprint : public Engine::Record {
public:
    UpgradeableType _upgradeableType = UpgradeableType::Character;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _blueprint;
    UpgradeableType upgradeableType() const { return _upgradeableType; }
    std::shared_ptr<Engine::Blueprint> blueprint() const {
        return const_cast<Moorfield::Services::AssetManagement::AssetReferenceBlueprint&>(_blueprint).asset();
    }
};

// StoreCardDialog ("Store Card Dialog"): one card of the store's slots on
// sale for the currency its rarity costs. BUY pays when the balance holds the
// exact cost (else the "Empty Pockets!" message) and adds one card; the
// dialog stays open and follows the player's cards.
class StoreCardDialog : public DialogBase {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<StoreBusinessCardDisplay> _businessCardDisplay;
    Engine::ComponentReference<StoreCharacterCardDisplay> _characterCardDisplay;
    Engine::ComponentReference<Engine::RichText> _buyButtonText;
    Engine::ComponentReference<Engine::Image> _buyButtonCurrencyIcon;
    Engine::ComponentReference<Engine::Button> _buyButton;
    // The blueprint's close button.
    Engine::ComponentReference<Engine::Button> _closeButton;

    void Setup(std::shared_ptr<IUpgradeable> upgradeable);
    void Refresh();
    void HandleBuyButtonPressed();
    const std::shared_ptr<IUpgradeable>& upgradeable() const { return _cardUpgradeable; }
    // The currency and cost of one card of the upgradeable now.
    UserDataCurrency currency() const;
    double cost() const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    std::shared_ptr<IUpgradeable> _cardUpgradeable;
    ICardDisplay* _cardDisplay = nullptr;
    Engine::Subscription _buyClick, _closeClick, _cardsChanged;
};

class StoreCardList : public Engine::SerializableComponent {
public:
    static constexpr const char* kStoreCardDialogKey = "Store Card Dialog";

    // --- set in the blueprint ---
    std::vector<CardDisplayBlueprint> _cardBlueprints;
    Engine::NodeReference _cardContainer;

    // Refresh, then follows the player's liquor and cards.
    void Setup();
    void Refresh();
    // Removes every card view and stops following the player.
    void Clear();
    void AddCard(const std::shared_ptr<IUpgradeable>& upgradeable);
    void HandleCardsChanged();
    void UpdateNotifications();
    void OnScreenEnter();
    void HandleCardPressed(const std::shared_ptr<IUpgradeable>& upgradeable);
    void CloseAnyCardsOpen();

    // The card views in slot order.
    std::vector<ICardDisplay*> items() const;
    // The upgradeables shown, in slot order.
    const std::vector<std::shared_ptr<IUpgradeable>>& upgradeables() const { return _upgradeables; }
    DialogBase* openedStoreCardDialog() const { return _openedScoreCardDialog.Get(); }

    static void RegisterType();

protected:
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::Node>> _items;
    std::vector<std::shared_ptr<IUpgradeable>> _upgradeables;
    Engine::Ref<DialogBase> _openedScoreCardDialog;
    Engine::Subscription _liquorChanged, _cardsChanged, _dialogClosed;
};
