/*
 * Builds the list of actions a simulated player can take in the current season, reading the game
 * through the pointers and callbacks in _services. BuildActions looks at the season, the
 * businesses and the store once, then hands each action the callbacks or objects it needs to check
 * and act later. The result reflects the season at the time of the call, so it has to be built
 * again when the season or the set of businesses changes. Most missing services shorten the list
 * or give a default instead of failing.
 */
#include "sim/SeasonActionSource.h"

#include <algorithm>

#include "data/records/CrateType.h"
#include "data/records/IProgressData.h"
#include "data/records/UserDataCurrency.h"
#include "economy/business/Business.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"
#include "rewards/records/CrateData.h"
#include "sim/SingleActions.h"
#include "sim/characters/CharacterActions.h"
#include "sim/goals/SimulatedGoal.h"
#include "sim/store/SimulatedStore.h"

namespace Moorfield::Simulator {

SeasonActions SeasonActionSource::BuildActions() {
    SeasonActions actions;
    // The index counts from 0 and unlockSeason from 1, hence the + 1: index 2 is season 3 and lets
    // in characters with unlockSeason 1 to 3. Without the callback, season 1 is assumed.
    const int32_t season = (_services.seasonIndex ? _services.seasonIndex() : 0) + 1;
    if (_services.characters)
        for (const SeasonActionServices::Character& character : _services.characters())
            if (character.unlockSeason <= season)
                actions.tracked.push_back(std::make_shared<UpgradeCharacterAction>(
                    character.owned, _services.wallet, _services.report));
    const std::shared_ptr<SeasonData> data =
        _services.seasons ? _services.seasons->currentSeasonData() : nullptr;
    if (data && _services.playerBusinesses)
        for (const std::shared_ptr<Business>& business : _services.playerBusinesses()) {
            // A null business, one without design data and one the season does not run are all
            // skipped before any of their actions is made.
            const BusinessData* design = business ? business->businessData() : nullptr;
            if (design == nullptr || !data->IsBusinessActive(*design))
                continue;
            actions.tracked.push_back(std::make_shared<AutomateBusinessAction>(business, _services.business));
            actions.tracked.push_back(
                std::make_shared<AddCustomersBusinessAction>(business, _services.business));
            actions.tracked.push_back(std::make_shared<BuildBusinessAction>(business, _services.business));
            actions.tracked.push_back(std::make_shared<PurchaseBusinessAction>(business, _services.business));
            actions.tracked.push_back(std::make_shared<UpgradeBusinessAction>(business, _services.business));
        }
    // The same object goes into the tracked list and into its own field, so both refer to one
    // action; the free trunk and the goal claim below are handled alike.
    actions.videoAd = std::make_shared<VideoAdsAction>(_services.adBonusInactive, _services.watchAd);
    actions.tracked.push_back(actions.videoAd);
    SimulatedStore* store = _services.store;
    if (data && store) {
        // The gold trunk first; a season whose store sells none has its other
        // paid trunks bought instead, the first of each kind (never the free
        // timer trunk, which is collected), each filed by its price's currency.
        std::vector<const SeasonData::SeasonalStoreCrateData*> bought;
        std::vector<CrateType> kinds;
        for (const SeasonData::SeasonalStoreCrateData& entry : data->storeTrunkCrates())
            if (const std::shared_ptr<CrateData> crate = entry.crateData();
                crate && crate->crateType() == CrateType::StoreGold) {
                bought.push_back(&entry);
                break;
            }
        if (bought.empty())
            for (const SeasonData::SeasonalStoreCrateData& entry : data->storeTrunkCrates()) {
                // Kinds already taken are remembered in kinds, so two trunks of one kind followed
                // by one of another yield the first and the third. Entries without crate data are
                // passed over.
                const std::shared_ptr<CrateData> crate = entry.crateData();
                if (crate == nullptr || crate->crateType() == CrateType::Timer ||
                    std::find(kinds.begin(), kinds.end(), crate->crateType()) != kinds.end())
                    continue;
                kinds.push_back(crate->crateType());
                bought.push_back(&entry);
            }
        for (const SeasonData::SeasonalStoreCrateData* entry : bought) {
            const std::shared_ptr<CrateData> crate = entry->crateData();
            // Any currency other than cash or liquor ends up as ZoltCoinCost.
            const uint32_t priceType =
                entry->_purchaseCurrency == UserDataCurrency::Cash     ? BaseInputAction::CashCost
                : entry->_purchaseCurrency == UserDataCurrency::Liquor ? BaseInputAction::LiquorCost
                                                                       : BaseInputAction::ZoltCoinCost;
            // The callbacks share ownership of the crate but hold the store as a plain pointer, so
            // the store must outlive the actions. They need no null check, because this block runs
            // only with a store.
            actions.tracked.push_back(std::make_shared<StorePurchaseTrunkAction>(
                [store, crate] { return store->CanAfford(crate); },
                [store, crate] { store->PurchaseTrunk(crate); }, priceType));
        }
    }
    if (_services.tradeOffer)
        actions.tracked.push_back(std::make_shared<TradeAction>(_services.tradeOffer, _services.trade));
    // Made even without a store, so actions.freeTrunk is always set; the callbacks check the
    // pointer themselves and then report no trunk and collect nothing.
    actions.freeTrunk = std::make_shared<CollectFreeTrunkAction>(
        [store] { return store != nullptr && store->HasTimerTrunk(); }, _services.secondsUntilFreeCrate,
        [store] {
            if (store)
                store->CollectFreeTrunk();
        });
    actions.tracked.push_back(actions.freeTrunk);
    SimulatedGoal* goal = _services.goal;
    // Also made without a goal object, in which case collecting does nothing. The goal is held as
    // a plain pointer and must outlive the action.
    actions.claimGoal = std::make_shared<ClaimGoalAction>(_services.hasClaimableGoal, [goal] {
        if (goal)
            goal->Collect();
    });
    actions.tracked.push_back(actions.claimGoal);
    return actions;
}

// The subscriptions go to the caller and none is kept here; without a subscribe callback the list
// is empty.
std::vector<Engine::Subscription> SeasonActionSource::SubscribeModel(InputActionsManager& manager) {
    return _services.subscribe ? _services.subscribe(manager) : std::vector<Engine::Subscription>();
}

// Without the callback the wait is 0 seconds.
double SeasonActionSource::secondsUntilFreeCrate() const {
    return _services.secondsUntilFreeCrate ? _services.secondsUntilFreeCrate() : 0;
}

}  // namespace Moorfield::Simulator
