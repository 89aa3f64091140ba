/*
 * Looks trunks up in the current season's store list, takes their price and passes their crates to
 * SimulatedCrate. The season is fetched through its hook at each call and held while its entries
 * are in use. CanAfford and PurchaseTrunk both find the price through EntryFor, so for an
 * unchanged season the price checked is the price paid.
 */
#include "sim/store/SimulatedStore.h"

#include "data/records/CrateType.h"
#include "economy/ports/Wallet.h"
#include "goals/records/SeasonData.h"
#include "rewards/records/CrateData.h"
#include "sim/rewards/SimulatedCrate.h"

namespace Moorfield::Simulator {

namespace {

// Matches the crate object by address, not by type or name, so an equal copy is not found. If a
// crate is listed twice, the first entry's price counts. The result points into the season's list,
// so the caller must hold the season while using it.
const SeasonData::SeasonalStoreCrateData* EntryFor(const SeasonData* season, const CrateData* crate) {
    if (season == nullptr || crate == nullptr)
        return nullptr;
    for (const SeasonData::SeasonalStoreCrateData& entry : season->storeTrunkCrates())
        if (entry.crateData().get() == crate)
            return &entry;
    return nullptr;
}

}  // namespace

bool SimulatedStore::CanAfford(const std::shared_ptr<CrateData>& crate) const {
    const std::shared_ptr<SeasonData> season = _operations.season ? _operations.season() : nullptr;
    const SeasonData::SeasonalStoreCrateData* entry = EntryFor(season.get(), crate.get());
    // A balance equal to the price is enough.
    return entry != nullptr && _operations.wallet != nullptr &&
           _operations.wallet->GetCurrencyQuantity(entry->_purchaseCurrency) >= entry->_purchasePrice;
}

// Charges without looking at the balance, so CanAfford has to be asked first. A null crate matches
// no entry, so nothing is charged or opened for it.
void SimulatedStore::PurchaseTrunk(const std::shared_ptr<CrateData>& crate) {
    // Held: the season may change while the crate opens.
    const std::shared_ptr<SeasonData> season = _operations.season ? _operations.season() : nullptr;
    const SeasonData::SeasonalStoreCrateData* entry = EntryFor(season.get(), crate.get());
    if (entry == nullptr)
        return;
    // The price is taken before the contents arrive, and entry is not read once the opening has
    // begun, when the list may change.
    if (_operations.wallet)
        _operations.wallet->RemoveCurrency(entry->_purchaseCurrency, entry->_purchasePrice,
                                           {.sendTelvarEvent = false});
    if (_operations.crates)
        _operations.crates->SimulateCrateOpened(*crate,
                                                "purchased trunk " + crate->displayName() + " from store");
}

bool SimulatedStore::HasTimerTrunk() const {
    const std::shared_ptr<SeasonData> season = _operations.season ? _operations.season() : nullptr;
    if (season == nullptr)
        return false;
    for (const SeasonData::SeasonalStoreCrateData& entry : season->storeTrunkCrates())
        if (const std::shared_ptr<CrateData> crate = entry.crateData())
            if (crate->crateType() == CrateType::Timer)
                return true;
    return false;
}

void SimulatedStore::CollectFreeTrunk() {
    const std::shared_ptr<SeasonData> season = _operations.season ? _operations.season() : nullptr;
    if (season == nullptr)
        return;
    // A copy: an opening may change the season's list.
    const std::vector<SeasonData::SeasonalStoreCrateData> entries = season->storeTrunkCrates();
    // Two timer entries give two openings but one timer restart.
    for (const SeasonData::SeasonalStoreCrateData& entry : entries) {
        const std::shared_ptr<CrateData> crate = entry.crateData();
        if (crate && crate->crateType() == CrateType::Timer && _operations.crates)
            _operations.crates->SimulateCrateOpened(*crate, "free trunk: " + crate->displayName() + " timer");
    }
    // Runs once after the loop, even when the loop opened nothing; a missing season returns before
    // it.
    if (_operations.resetFreeTrunkTimer)
        _operations.resetFreeTrunkTimer();
}

}  // namespace Moorfield::Simulator
