#pragma once
// The player's side of the trades: the trade state of a content's progress
// and whether the player holds what a trade takes.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <memory>

#include "data/records/UserDataContent.h"

class TradeData;
class TradeState;

class PlayerTrades {
public:
    virtual ~PlayerTrades() = default;

    // The running service; null when none is installed.
    static PlayerTrades* instance();
    static void SetInstance(PlayerTrades* service);

    // The trade state of that content's progress (the event's for
    // TimeLimitedEvent, the permanent game's for every other value).
    virtual std::shared_ptr<TradeState> GetTradeState(UserDataContent content) const = 0;
    // Whether the player holds what the trade takes: enough cards of its
    // taken asset, or enough of its taken currency.
    virtual bool CanAffordTrade(const TradeData& trade) const = 0;
};
