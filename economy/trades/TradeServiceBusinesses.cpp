/*
 * Answers what trade selection asks about the player's businesses, reading the live singletons on
 * each call instead of keeping copies. The content mode picks the list of businesses, and that
 * list is matched against the characters DataManager associates with each business and against the
 * current season. A missing singleton gives an empty or negative answer, so these queries can run
 * before the player's data exists. The one state changed here is the set of build subscriptions
 * that wakes the service after a first build.
 */
#include "economy/trades/TradeService.h"

#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/records/CharacterData.h"

namespace {

UserDataContent CurrentContentTradeServiceBusinesses() {
    const PlayerContent* mode = PlayerContent::instance();
    return mode != nullptr ? mode->contentMode() : UserDataContent::Permanent;
}

std::vector<std::shared_ptr<Business>> CurrentBusinesses() {
    const PlayerBusinesses* owned = PlayerBusinesses::instance();
    return owned != nullptr ? owned->GetBusinesses(CurrentContentTradeServiceBusinesses())
                            : std::vector<std::shared_ptr<Business>>{};
}

}  // namespace

void TradeService::FollowBusinessBuilds() {
    // Dropping the old handlers first keeps repeated calls from stacking several for one business.
    _businessBuiltSubscriptions.clear();
    const std::vector<std::shared_ptr<Business>> businesses = CurrentBusinesses();
    // Checked in a pass of its own: with three businesses and just the third built, nothing is
    // subscribed, whereas a single loop would already have hooked the first two.
    for (const std::shared_ptr<Business>& business : businesses)
        if (business != nullptr && business->isBuilt())
            return;
    for (const std::shared_ptr<Business>& business : businesses)
        if (business != nullptr)
            _businessBuiltSubscriptions.push_back(
                business->onBusinessBuilt.Subscribe([this](Business&) { HandleBusinessBuilt(); }));
}

bool TradeService::HasActiveBuiltBusiness(const CharacterData& character) const {
    const DataManager* data = DataManager::instance();
    if (data == nullptr)
        return false;
    // The first business of the current content that lists the character.
    for (const std::shared_ptr<Business>& business : CurrentBusinesses()) {
        if (business == nullptr || business->abstractBusinessData() == nullptr)
            continue;
        const auto* associated = data->GetAssociatedCharacters(business->abstractBusinessData().get());
        if (associated == nullptr)
            continue;
        bool lists = false;
        // Compared by address, so an equal copy of the character does not match.
        for (const std::shared_ptr<CharacterData>& listed : *associated)
            lists = lists || listed.get() == &character;
        if (!lists)
            continue;
        SeasonEconomy* const season = CurrentSeason();
        // The first listing business decides. If it is unbuilt, the answer is false even when a
        // later one lists the character and is built.
        return season != nullptr && season->IsBusinessActive(*business->abstractBusinessData()) &&
               business->isBuilt();
    }
    return false;
}

bool TradeService::IsPurchased(const AbstractBusinessData& business) const {
    const PlayerBusinesses* owned = PlayerBusinesses::instance();
    const std::shared_ptr<AbstractBusiness> found = owned ? owned->GetBusinessFromData(business) : nullptr;
    return found != nullptr && found->purchased();
}

DynamicTradeData::Sources TradeService::TradeSources() {
    DynamicTradeData::Sources sources;
    if (DataManager* data = DataManager::instance()) {
        sources.allBusinesses = data->allBusinessDatas();
        sources.allCharacters = data->allCharacterDatas();
        // Holds the raw DataManager pointer, so the returned sources must not be used after that
        // manager is gone.
        sources.associatedCharacters = [data](const AbstractBusinessData& business) {
            return data->GetAssociatedCharacters(&business);
        };
    }
    if (const PlayerContent* seasons = PlayerContent::instance())
        sources.seasonIndex = seasons->currentSeasonIndex();
    return sources;
}

SeasonEconomy* TradeService::CurrentSeason() {
    SeasonEconomy* season = SeasonEconomy::instance();
    // Folds "no economy" and "economy without a season" into null, leaving callers one check.
    return season != nullptr && season->hasSeason() ? season : nullptr;
}
