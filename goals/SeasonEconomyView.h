#pragma once
// SeasonEconomyView: the economy's view of the season (SeasonEconomy),
// answered from the season data that a season service serves at the time of
// each call. A season service owns one and installs it with itself.
//
// Threading: main thread.

#include "economy/ports/SeasonEconomy.h"

class SeasonService;

class SeasonEconomyView final : public SeasonEconomy {
public:
    explicit SeasonEconomyView(SeasonService& seasons) : _seasons(seasons) {}

    bool hasSeason() override;
    std::vector<BusinessData::Breakpoint> GetBreakpoints(const AbstractBusinessData& business) override;
    std::optional<EconomyEquationField> GetAutoCollectCost(const AbstractBusinessData& business) override;
    bool IsBusinessActive(const AbstractBusinessData& business) override;
    std::vector<std::shared_ptr<TradeData>> availableTradeData() override;
    std::vector<std::shared_ptr<DynamicTradeData>> availableDynamicTradeData() override;
    std::vector<std::shared_ptr<TradeData>> availableStaticTradeData() override;
    int32_t tradeSpawnIntervalMin() override;
    int32_t tradeSpawnIntervalMax() override;

private:
    SeasonService& _seasons;
};
