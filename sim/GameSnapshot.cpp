/*
 * Copies the live game's state into plain report values. TakeSnapshot calls the optional hooks of
 * its sources, fills the single figures first and then adds one value group per source entry
 * through BusinessColumns and CharacterColumns, which answer a missing record with a default
 * group. Nothing is kept between calls, so a snapshot shows the moment it was taken.
 */
#include "sim/GameSnapshot.h"

#include "data/records/IProgressData.h"
#include "data/records/UserDataCurrency.h"
#include "economy/business/Business.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "goals/records/SeasonData.h"

namespace Moorfield::Simulator {

BusinessValues BusinessColumns(Business* record, const BusinessData& data, const SeasonData* season) {
    BusinessValues values;
    if (record == nullptr)
        return values;
    const bool running = season != nullptr && season->IsBusinessActive(data) && record->isBuilt();
    // A record that is neither running nor purchased reports the defaults even if it holds cards.
    // A purchased one outside the season goes on: with level 12 and 3 cards it shows 0 customers
    // and 3 cards.
    if (!running && !record->purchased())
        return values;
    values.customers = running ? record->level() : 0;
    values.renovation = record->GetUpgradeLevel();
    values.cards = record->GetNumberOfOwnedCards();
    return values;
}

CharacterValues CharacterColumns(IUpgradeable* owned) {
    CharacterValues values;
    if (owned == nullptr)
        return values;
    values.level = owned->GetUpgradeLevel();
    values.cards = owned->GetNumberOfOwnedCards();
    return values;
}

EconomySnapshot TakeSnapshot(const SnapshotSources& sources) {
    EconomySnapshot snapshot;
    if (sources.gameTime)
        snapshot.gameTime = sources.gameTime();
    // Both hooks count from zero: index 0 is reported as season 1, and 4 completed goals as goal
    // 5. A missing hook counts as 0 and so gives 1.
    snapshot.season = (sources.seasonIndex ? sources.seasonIndex() : 0) + 1;
    snapshot.goal = (sources.completedGoals ? sources.completedGoals() : 0) + 1;
    const std::string goal = sources.claimableGoal ? sources.claimableGoal() : std::string();
    snapshot.goalId = goal.empty() ? "null" : goal;
    if (sources.wallet) {
        snapshot.cash = sources.wallet->GetCurrencyQuantity(UserDataCurrency::Cash);
        snapshot.liquor = sources.wallet->GetCurrencyQuantity(UserDataCurrency::Liquor);
        snapshot.zoltCoins = sources.wallet->GetCurrencyQuantity(UserDataCurrency::ZoltCoins);
    }
    const std::shared_ptr<SeasonData> season = sources.season ? sources.season() : nullptr;
    snapshot.businesses.reserve(sources.businesses.size());
    for (const std::shared_ptr<BusinessData>& data : sources.businesses) {
        const std::shared_ptr<Business> record =
            data && sources.businessOf ? sources.businessOf(*data) : nullptr;
        // A null entry still adds a group, so the groups after it keep their column positions.
        snapshot.businesses.push_back(data ? BusinessColumns(record.get(), *data, season.get())
                                           : BusinessValues());
    }
    snapshot.characters.reserve(sources.characters.size());
    for (const auto& character : sources.characters) {
        const std::shared_ptr<IUpgradeable> owned = character ? character() : nullptr;
        snapshot.characters.push_back(CharacterColumns(owned.get()));
    }
    return snapshot;
}

}  // namespace Moorfield::Simulator
