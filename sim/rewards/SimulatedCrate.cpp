/*
 * Opens a crate in three steps: the report line, the grants, the count. GrantItems can also be
 * called alone with a list of items, and then it neither reports nor counts. It filters by the
 * content type of the resolved item, and a granted item credits the player through its own
 * RewardPlayer.
 */
#include "sim/rewards/SimulatedCrate.h"

#include "data/records/CrateContentType.h"
#include "data/records/CrateItemDataBase.h"
#include "rewards/records/CrateData.h"
#include "sim/ReportBuilder.h"

namespace Moorfield::Simulator {

void SimulatedCrate::SimulateCrateOpened(const CrateData& crate, const std::string& reason) {
    if (_operations.report)
        _operations.report->AddEntry("CRATE opened from: " + reason);
    // The opening's first item is the crate's own cash draw (when its bounds
    // give any): granted with the items, so the crate's cash comes once.
    GrantItems(crate.GetCrateWeightedContents(false));
    if (_operations.countCrate)
        _operations.countCrate(crate.crateType());
}

void SimulatedCrate::GrantItems(const std::vector<std::shared_ptr<CrateItemDataBase>>& items) {
    for (const std::shared_ptr<CrateItemDataBase>& item : items) {
        if (item == nullptr)
            continue;
        // An item may resolve to another one; null leaves the item itself as the reward. Type and
        // quantity are both taken from the result, so the filter judges what is really given.
        std::shared_ptr<CrateItemDataBase> concrete = item->GenerateReward();
        if (concrete == nullptr)
            concrete = item;
        // Read once and passed on, so the amount tested is the amount granted.
        const double quantity = concrete->GetRewardItemQuantity();
        // Starts at false for each item, so a type without its own case is dropped.
        bool grant = false;
        switch (concrete->GetCrateContentType()) {
            case CrateContentType::Cash:
                grant = quantity > 0;
                break;
            case CrateContentType::ZoltCoins:
            case CrateContentType::Liquors:
            case CrateContentType::Character:
                grant = true;
                break;
            case CrateContentType::Card:
                // Without the ownership hook no card is granted.
                grant = _operations.ownsCardTarget && _operations.ownsCardTarget(*concrete);
                break;
            default:
                break;  // costumes, shards, repeaters, avatars, season-pass points
        }
        if (grant)
            concrete->RewardPlayer(quantity, std::string(), std::string(), std::string(), std::string(), 0,
                                   UserDataContent::None);
    }
}

}  // namespace Moorfield::Simulator
