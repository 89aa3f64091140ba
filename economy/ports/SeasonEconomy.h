#pragma once
// What the businesses and the trades read of the season the player is in: a
// business's breakpoints and automatic-collection price there, whether the
// season runs the business, the trades it offers and how often it draws one.
// The goals subsystem answers from its season data; whoever installs the
// season service installs this view of it beside it.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/records/EconomyEquationField.h"
#include "economy/records/BusinessData.h"

class AbstractBusinessData;
class DynamicTradeData;
class TradeData;

class SeasonEconomy {
public:
    virtual ~SeasonEconomy() = default;

    // The running view; null when none is installed.
    static SeasonEconomy* instance();
    static void SetInstance(SeasonEconomy* season);

    // Whether the player is in a season that has data; without one every
    // answer below is empty.
    virtual bool hasSeason() = 0;
    // The season's breakpoints of the business, ascending; empty when the
    // season does not list the business.
    virtual std::vector<BusinessData::Breakpoint> GetBreakpoints(const AbstractBusinessData& business) = 0;
    // The price formula of the business's automatic collection; nothing when
    // the season does not list the business (an unset formula: no price).
    virtual std::optional<EconomyEquationField> GetAutoCollectCost(const AbstractBusinessData& business) = 0;
    // Whether the season lists the business.
    virtual bool IsBusinessActive(const AbstractBusinessData& business) = 0;
    // The season's plain trades, its trade rules and the trades it adds to
    // those the rules make.
    virtual std::vector<std::shared_ptr<TradeData>> availableTradeData() = 0;
    virtual std::vector<std::shared_ptr<DynamicTradeData>> availableDynamicTradeData() = 0;
    virtual std::vector<std::shared_ptr<TradeData>> availableStaticTradeData() = 0;
    // The bounds, in seconds, of the wait before the next trade.
    virtual int32_t tradeSpawnIntervalMin() = 0;
    virtual int32_t tradeSpawnIntervalMax() = 0;
};
