/*
 * Keeps a map slot's trade button in step with the current trade. Start subscribes to the trade
 * service and waits for the slot to have its character; OnSetup then joins the slot's notifiers
 * and makes the first decision to show or hide. Later trade events and the slot's HUD event lead
 * to ShowTrade or HideTrade, which share the active flag and the tap subscription. The slot learns
 * of changes through the refresh event and reads the answer back from ShouldShowNotification,
 * which compares the current trade's character with the slot's.
 */
#include "map/TradeBubble.h"

#include "economy/ports/PlayerTrades.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/trades/TradeService.h"
#include "map/MapCharacterSlot.h"
#include "map/TradingDialog.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCollection.h"
#include "ui/ports/ScreenManager.h"

std::shared_ptr<TradeData> TradeBubble::CurrentTrade() {
    const PlayerTrades* trades = PlayerTrades::instance();
    const ContentMode* mode = ContentMode::instance();
    // Trades are kept per content mode, so without either port there is no state to ask and the
    // result is null.
    const std::shared_ptr<TradeState> state =
        trades && mode ? trades->GetTradeState(mode->contentMode()) : nullptr;
    return state ? state->currentTradeData() : nullptr;
}

void TradeBubble::OpenTradingDialog() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr)
        return;
    screens->ShowDialogAsync(
        "TradingDialog", true, false,
        [](Engine::Component* dialog) {
            // This runs when the dialog is ready, not at the tap, so the trade is read here and
            // may be null by then. Accept and wait get no action of their own: the trade-complete
            // dialog carries out an accepted trade, and waiting just closes.
            if (auto* trading = dynamic_cast<TradingDialog*>(dialog))
                trading->Initialize(
                    CurrentTrade(), nullptr,
                    [] {
                        if (TradeService* trades = TradeService::instance())
                            trades->CancelTrade();
                    },
                    nullptr);
        },
        -1);
}

// The trading dialog is a blueprint of the content; content that does not ship
// it has no trades to open, and the bubble stays hidden rather than dead.
bool TradeBubble::TradingDialogShipped() {
    return MapCharacterSlot::ContentShipsDialog("TradingDialog");
}

TradeBubble::~TradeBubble() = default;

void TradeBubble::Start() {
    HideTrade(true);
    _characterSlot = node()->GetComponent<MapCharacterSlot>();
    if (TradeService* trades = TradeService::instance()) {
        subscriptions_.push_back(trades->onTradeAvailable.Subscribe(
            [this](const std::shared_ptr<AbstractCharacterData>& data) { HandleTradeAvailable(data); }));
        subscriptions_.push_back(trades->onTradeComplete.Subscribe([this] { HideTrade(); }));
        subscriptions_.push_back(trades->onTradeCancelled.Subscribe([this] { HideTrade(); }));
        subscriptions_.push_back(trades->onTradeRefresh.Subscribe([this] { RefreshTrade(); }));
    }
    if (PlayerCollection* collection = PlayerCollection::instance())
        subscriptions_.push_back(
            collection->onCharacterAdded().Subscribe([this] { refreshNotification_.Invoke(); }));
    if (_tradeButton)
        _tradeButton->node()->SetActive(false);
    // The slot may have received its character before this Start ran, in which case its event
    // could already have passed; so the data is checked first and the event awaited only when
    // there is none.
    if (MapCharacterSlot* slot = _characterSlot.Get()) {
        if (slot->abstractCharacterData() != nullptr)
            OnSetup();
        else
            slotSetup_ = slot->OnSetup.Subscribe([this] { OnSetup(); });
    }
}

void TradeBubble::OnSetup() {
    MapCharacterSlot* slot = _characterSlot.Get();
    if (slot == nullptr)
        return;
    slot->RegisterMapNotifier(this);
    slotHud_ = slot->OnShowHudUI.Subscribe([this](bool show) { OnShowHudUi(show); });
    if (TradeIsForThisCharacter())
        ShowTrade(false);
    else
        HideTrade(true);
    // The slot asked its notifiers before this one joined: ask again.
    refreshNotification_.Invoke();
}

// The handlers capture this, so the subscriptions are dropped here, and the slot is told to forget
// its raw notifier pointer before the bubble goes away.
void TradeBubble::OnDestroy() {
    subscriptions_.clear();
    slotSetup_ = Engine::Subscription();
    slotHud_ = Engine::Subscription();
    if (MapCharacterSlot* slot = _characterSlot.Get())
        slot->UnregisterMapNotifier(this);
}

bool TradeBubble::TradeIsForThisCharacter() const {
    const MapCharacterSlot* slot = _characterSlot.Get();
    const std::shared_ptr<TradeData> trade = CurrentTrade();
    const std::shared_ptr<AbstractCharacterData> wanted = trade ? trade->tradeCharacter() : nullptr;
    // Characters are compared by pointer, not by content. The null test on the wanted character
    // matters: with no trade and a slot without data, two nulls would otherwise count as a match.
    return slot != nullptr && wanted != nullptr && wanted == slot->abstractCharacterData();
}

void TradeBubble::ShowTrade(bool showOnlyActive) {
    if (!_tradeButton)
        return;
    if (!TradingDialogShipped()) {
        _tradeButton->node()->SetActive(false);
        return;
    }
    // This mode brings back a button put away by HideTrade(false): the flag and the tap listener
    // survived that call, so nothing is subscribed again. After HideTrade(true) the flag is false
    // and the button stays hidden.
    if (showOnlyActive) {
        if (_tradeBubbleActive)
            _tradeButton->node()->SetActive(true);
        return;
    }
    _tradeButton->node()->SetActive(true);
    _tradeBubbleActive = true;
    // Replaced, never added to: one tap listener however often it is shown.
    tap_ = _tradeButton->onClick.Subscribe([] { OpenTradingDialog(); });
}

void TradeBubble::HideTrade(bool clearTradeData) {
    if (_tradeButton) {
        if (clearTradeData) {
            _tradeBubbleActive = false;
            tap_ = Engine::Subscription();
        }
        _tradeButton->node()->SetActive(false);
    }
    // Sent even without a button, since the slot's notification does not depend on one.
    if (clearTradeData)
        refreshNotification_.Invoke();
}

void TradeBubble::RefreshTrade() {
    if (!_tradeButton)
        return;
    if (TradeIsForThisCharacter())
        ShowTrade(false);
    else
        HideTrade(true);
}

void TradeBubble::OnShowHudUi(bool show) {
    if (show && TradeIsForThisCharacter())
        ShowTrade(false);
    else
        HideTrade(true);
}

void TradeBubble::HandleTradeAvailable(const std::shared_ptr<AbstractCharacterData>& characterData) {
    const MapCharacterSlot* slot = _characterSlot.Get();
    if (characterData != nullptr && slot != nullptr && characterData == slot->abstractCharacterData())
        ShowTrade(false);
    // Sent for an offer to another character too, because the answer of ShouldShowNotification
    // follows the current trade and may have changed for this slot.
    refreshNotification_.Invoke();
}

void TradeBubble::RegisterType() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<TradeBubble, Engine::SerializableComponent>(
            "TradeBubble", {F::Field("_tradeButton", &TradeBubble::_tradeButton)});
        return true;
    }();
    (void)once;
}
