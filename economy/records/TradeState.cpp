/*
 * Keeps the stored name of the offer and the resolved trade beside it. SetCurrentTradeData writes
 * both, while CancelTrade and a failed look-up drop the resolved trade alone. Only the name goes
 * through the property store and can raise PropertyChanged.
 */
#include "economy/records/TradeState.h"

#include <utility>

#include "economy/records/TradeData.h"

MOORFIELD_GSOBJECT_TYPE(TradeState, Moorfield::GenericStore::GSObject, "TradeState");

TradeState::TradeState() {
    Reset(true);
}

void TradeState::SetCurrentTradeData(std::shared_ptr<TradeData> trade) {
    // The name is read before the move empties the pointer. Listeners called by this write still
    // see the previous resolved trade.
    SetCurrentTradeDataName(trade != nullptr ? trade->assetName() : std::string());
    _currentTradeData = std::move(trade);
}

void TradeState::Reset(bool clearList) {
    SetTradeSpawnTime(Engine::DateTime::MinValue());
    SetCurrentTradeData(nullptr);
    if (clearList)
        ClearListProperty(COMPLETED_TRADES_KEY);
}

void TradeState::UpdateTradeState(const TradeLookup& findTrade) {
    if (!findTrade)
        return;
    if (std::shared_ptr<TradeData> trade = findTrade(currentTradeDataName()))
        SetCurrentTradeData(std::move(trade));
    else
        _currentTradeData = nullptr;
}

void TradeState::CancelTrade() {
    _currentTradeData = nullptr;
}

void TradeState::CompleteTrade(const TradeData& trade) {
    // Must come first: clearing the offer may release the last reference to this very trade.
    AddItemToListProperty(trade.assetName(), COMPLETED_TRADES_KEY);
    SetCurrentTradeData(nullptr);
}

bool TradeState::HasCompletedTrade(const TradeData& trade) {
    return ListPropertyContains(trade.assetName(), COMPLETED_TRADES_KEY);
}
