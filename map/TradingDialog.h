#pragma once
// TradingDialog: shows the trade on offer (what the player gives under the
// need-it label, what the player gets under the got-it label, as card views
// with quantities) with accept, decline and wait buttons. Accepting opens the
// trade-complete dialog; the trade is carried out when that one closes.
// TradeCompleteDialog: the card-reward dialog of what the player receives; it
// keeps the trade it shows and completes exactly that one on closing.
//
// The texts and the accept button's state are the dialog's logic; the
// blueprint's labels and buttons, when it gives them, show them.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "characters/screens/CardRewardDialog.h"
#include "data/records/UpgradeableType.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;
class ICardDisplay;
class IProgressData;
class TradeData;

class TradingDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "TradingDialog";
    static constexpr const char* TRADE_COMPLETE_DIALOG_NAME = "TradeCompleteDialog";

    // The card-view blueprint of one kind of upgradeable.
    class UpgradeableBlueprint : public Engine::Record {
    public:
        UpgradeableType upgradeableType = UpgradeableType::Character;
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint blueprint;
    };

    // --- set in the dialog's design data ---
    Engine::ComponentReference<Engine::Image> _characterHead;
    std::vector<UpgradeableBlueprint> _upgradeableTradeItemBlueprints;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _currencyTradeItemBlueprint;
    Moorfield::Services::AssetManagement::AssetReferenceBlueprint _crateTradeItemBlueprint;
    // The parent of the side views.
    Engine::NodeReference _tradeItemContainer;

    // What the labels show.
    std::string _gotItLabel, _needItLabel, _yesButtonText, _noButtonText, _waitButtonText;
    // Whether the accept button can be pressed.
    bool _yesButtonInteractable = false;

    // --- the blueprint's drawing of the above (each may be missing) ---
    Engine::ComponentReference<Engine::RichText> _title;
    Engine::ComponentReference<Engine::RichText> _gotItText, _needItText;
    Engine::ComponentReference<Engine::RichText> _yesText, _noText, _waitText;
    Engine::ComponentReference<Engine::Button> _yesButton, _noButton, _waitButton;

    // Fills the dialog with the trade and remembers the three actions (each may be empty).
    void Initialize(std::shared_ptr<TradeData> trade, std::function<void()> onAccept,
                    std::function<void()> onDecline, std::function<void()> onWait);
    // Makes a card view from the blueprint under the container, shows the data
    // and quantity in it and remembers it.
    void AddTradeItem(const Engine::Blueprint& blueprint, std::shared_ptr<IProgressData> data,
                      double quantity);
    // The offering character's head on `_characterHead` (none: nothing shows there).
    void ShowCharacterHead(const std::shared_ptr<AbstractCharacterData>& character);
    // The accept button is interactable exactly while the player can pay for the trade.
    void UpdateButtonStates();

    // Accept: the accept action, then the trade-complete dialog, set up with
    // what the trade gives; this dialog closes once that one is ready.
    void OnYesButton();
    // Decline and wait: their action, then close (waiting leaves the offer).
    void OnNoButton();
    void OnWaitButton();

    const std::shared_ptr<TradeData>& currentTradeData() const { return _currentTradeData; }
    const std::vector<ICardDisplay*>& cardViews() const { return _cardViews; }

    // Registers the dialog with the field registry. Idempotent.
    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    std::vector<Engine::Subscription> _clicks;
    std::vector<ICardDisplay*> _cardViews;
    std::shared_ptr<TradeData> _currentTradeData;
    std::function<void()> _yesCallback;
    std::function<void()> _noCallback;
    std::function<void()> _cancelCallback;
    std::vector<Engine::Subscription> _balanceSubscriptions;
};

class TradeCompleteDialog : public Features::Screens::CharacterScreen::CardRewardDialog {
public:
    // Shows the card of what the trade gives, remembering it.
    void Initialize(std::shared_ptr<IProgressData> item, double quantity);
    const std::shared_ptr<IProgressData>& data() const { return _data; }
    double quantity() const { return _quantity; }

    // The trade whose goods the dialog shows; closing completes that trade.
    void SetTrade(std::shared_ptr<TradeData> trade) { _trade = std::move(trade); }
    const std::shared_ptr<TradeData>& trade() const { return _trade; }

    // Registers the dialog with the field registry. Idempotent.
    static void RegisterType();

protected:
    void OnClosed() override;

private:
    std::shared_ptr<TradeData> _trade;
    std::shared_ptr<IProgressData> _data;
    double _quantity = 0;
};
