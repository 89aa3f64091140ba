/*
 * Answers the economy's questions by asking the season service for the current season on each call
 * and passing the question on. Nothing is kept between calls, so a change of season shows at the
 * next one. Without a season the answers are neutral: false, an empty list, no value or 0.
 */
#include "goals/SeasonEconomyView.h"

#include "economy/records/DynamicTradeData.h"
#include "economy/records/TradeData.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"

bool SeasonEconomyView::hasSeason() {
    return _seasons.currentSeasonData() != nullptr;
}

// A season without an entry for the business gives the same empty list as an entry without
// breakpoints; callers can't tell the two apart.
std::vector<BusinessData::Breakpoint> SeasonEconomyView::GetBreakpoints(
    const AbstractBusinessData& business) {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    const std::shared_ptr<ActiveBusinessData> entry =
        season ? season->GetActiveBusinessData(business) : nullptr;
    return entry ? entry->breakpoints : std::vector<BusinessData::Breakpoint>();
}

std::optional<EconomyEquationField> SeasonEconomyView::GetAutoCollectCost(
    const AbstractBusinessData& business) {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    const std::shared_ptr<ActiveBusinessData> entry =
        season ? season->GetActiveBusinessData(business) : nullptr;
    // No value means there is no season or no entry, which keeps that case distinct from an entry
    // whose cost works out as zero.
    if (!entry)
        return std::nullopt;
    return entry->autoCollectCost;
}

bool SeasonEconomyView::IsBusinessActive(const AbstractBusinessData& business) {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    // The season decides this itself; having an entry for the business is not what is tested here.
    return season != nullptr && season->IsBusinessActive(business);
}

std::vector<std::shared_ptr<TradeData>> SeasonEconomyView::availableTradeData() {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    return season ? season->availableTradeData() : std::vector<std::shared_ptr<TradeData>>();
}

std::vector<std::shared_ptr<DynamicTradeData>> SeasonEconomyView::availableDynamicTradeData() {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    return season ? season->availableDynamicTradeData() : std::vector<std::shared_ptr<DynamicTradeData>>();
}

std::vector<std::shared_ptr<TradeData>> SeasonEconomyView::availableStaticTradeData() {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    return season ? season->availableStaticTradeData() : std::vector<std::shared_ptr<TradeData>>();
}

// Without a season both interval bounds read 0, so a caller needs hasSeason to tell that from a
// real 0.
int32_t SeasonEconomyView::tradeSpawnIntervalMin() {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    return season ? season->tradeSpawnIntervalMin() : 0;
}

int32_t SeasonEconomyView::tradeSpawnIntervalMax() {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    return season ? season->tradeSpawnIntervalMax() : 0;
}
