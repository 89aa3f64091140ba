#pragma once
// TradeState: the persisted trade record of one content mode's progress
// ("tradeState"): when the next trade is due, the trade on offer (by asset
// name) and the trades completed (one entry per completion). The trade on
// offer is also held resolved for this run.
//
// A write that changes a stored value raises PropertyChanged with the key.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectTypes.h"

class TradeData;

class TradeState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(TradeState)
public:
    static constexpr const char* TRADE_SPAWN_TIME_KEY = "tradeSpawnTime";
    static constexpr const char* CURRENT_TRADE_DATA_NAME_KEY = "currentTradeDataName";
    static constexpr const char* COMPLETED_TRADES_KEY = "completedTrades";

    // Starts reset, the completed list cleared.
    TradeState();

    // When the next trade is due (game-clock local time); the minimum date: unset.
    Engine::DateTime tradeSpawnTime() {
        return GetProperty<Engine::DateTime>(Engine::DateTime::MinValue(), TRADE_SPAWN_TIME_KEY);
    }
    void SetTradeSpawnTime(Engine::DateTime time) {
        Notify(SetProperty(time, TRADE_SPAWN_TIME_KEY), TRADE_SPAWN_TIME_KEY);
    }
    // The asset name of the trade on offer; empty for none.
    std::string currentTradeDataName() {
        return GetProperty<std::string>(std::string(), CURRENT_TRADE_DATA_NAME_KEY);
    }
    void SetCurrentTradeDataName(const std::string& name) {
        Notify(SetProperty(name, CURRENT_TRADE_DATA_NAME_KEY), CURRENT_TRADE_DATA_NAME_KEY);
    }
    std::vector<std::string> completedTrades() { return GetListProperty<std::string>(COMPLETED_TRADES_KEY); }

    // The trade on offer this run; setting it stores its asset name (empty for none).
    const std::shared_ptr<TradeData>& currentTradeData() const { return _currentTradeData; }
    void SetCurrentTradeData(std::shared_ptr<TradeData> trade);

    // The spawn time unset, no trade on offer, and the completed list emptied when asked.
    void Reset(bool clearList);
    // The trade of that asset name, or null: the trade service's look-up.
    using TradeLookup = std::function<std::shared_ptr<TradeData>(const std::string& name)>;
    // Makes the stored trade name the trade on offer when the look-up finds
    // such a trade. A name it does not find (a trade of another season) is not
    // offered: the trade held from before is dropped, the name stays stored,
    // so that the offer shown is the one a restart would show. Without a
    // look-up nothing changes.
    void UpdateTradeState(const TradeLookup& findTrade);
    // Drops the resolved trade only; the stored name stays.
    void CancelTrade();
    // Appends the trade's name to the completed list, then clears the offer.
    void CompleteTrade(const TradeData& trade);
    bool HasCompletedTrade(const TradeData& trade);

    Engine::OwnedEvent<TradeState, const std::string&> PropertyChanged;

private:
    void Notify(bool changed, const char* key) {
        if (changed)
            PropertyChanged.Invoke(key);
    }

    std::shared_ptr<TradeData> _currentTradeData;
};
