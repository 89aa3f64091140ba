#include "economy/trades/TradeService.h"

#include "data/DataManager.h"
#include "player/ports/SeasonProgress.h"

// The player's businesses are not known to the trades yet: no business is
// built or purchased, and nothing is waited for.

void TradeService::FollowBusinessBuilds() {}

bool TradeService::HasActiveBuiltBusiness(const CharacterData&) const {
    return false;
}

bool TradeService::IsPurchased(const AbstractBusinessData&) const {
    return false;
}

DynamicTradeData::Sources TradeService::TradeSources(const SeasonData& /*season*/) {
    DynamicTradeData::Sources sources;
    if (DataManager* data = DataManager::instance()) {
        sources.allBusinesses = data->allBusinessDatas();
        sources.allCharacters = data->allCharacterDatas();
        sources.associatedCharacters = [data](const AbstractBusinessData& business) {
            return data->GetAssociatedCharacters(&business);
        };
    }
    if (const SeasonProgress* seasons = SeasonProgress::instance())
        sources.seasonIndex = seasons->currentSeasonIndex();
    return sources;
}

std::shared_ptr<SeasonData> TradeService::CurrentSeason() {
    return nullptr;
}
