#pragma once
// The report's snapshot of the live game: the clock's simulated time, the
// season and goal numbers, the claimable goal, the balances, and per column
// group the business's customers, renovation level and cards (customers only
// while the current season runs it and it is built; a business bought and
// not built shows 0 customers; one not bought, or without a record, 0, 0, 0)
// and the character's level and cards (0, 0 while not owned).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/ReportBuilder.h"

class Business;
class BusinessData;
class IUpgradeable;
class SeasonData;
class Wallet;

namespace Moorfield::Simulator {

struct SnapshotSources {
    // The column groups, in the design data's order; the character groups as
    // the player's character of each (null while not owned).
    std::vector<std::shared_ptr<BusinessData>> businesses;
    std::vector<std::function<std::shared_ptr<IUpgradeable>()>> characters;
    // The player's record of a business (null when there is none).
    std::function<std::shared_ptr<Business>(const BusinessData&)> businessOf;
    std::function<std::shared_ptr<SeasonData>()> season;
    std::function<Engine::TimeSpan()> gameTime;
    std::function<int32_t()> seasonIndex;
    std::function<int32_t()> completedGoals;
    // The claimable goal's asset name, empty when none.
    std::function<std::string()> claimableGoal;
    Wallet* wallet = nullptr;
};

BusinessValues BusinessColumns(Business* record, const BusinessData& data, const SeasonData* season);
CharacterValues CharacterColumns(IUpgradeable* owned);
EconomySnapshot TakeSnapshot(const SnapshotSources& sources);

}  // namespace Moorfield::Simulator
