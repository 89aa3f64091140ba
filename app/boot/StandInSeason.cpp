/*
 * Supplies season data derived from the permanent businesses and offers it through a season
 * service that installs itself only where none is present. Entries are built on first request and
 * cached per business, so repeated calls for an unchanged business return the same object.
 */
#include "app/boot/StandInSeason.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/DataManager.h"
#include "economy/records/BusinessData.h"
#include "goals/records/ActiveBusinessData.h"

std::vector<std::shared_ptr<BusinessData>> StandInSeasonData::activeBusinessDatas() const {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->allPermanentBusinessesData()
                           : std::vector<std::shared_ptr<BusinessData>>();
}

std::shared_ptr<ActiveBusinessData> StandInSeasonData::GetActiveBusinessData(
    const AbstractBusinessData& business) const {
    const auto active = activeBusinessDatas();
    // Compared by address: a copy of a listed business does not count as active and gets null.
    const auto listed =
        std::find_if(active.begin(), active.end(),
                     [&](const std::shared_ptr<BusinessData>& d) { return d.get() == &business; });
    if (listed == active.end())
        return nullptr;
    Entry& made = _entries[&business];
    if (made.entry && made.of.lock() == *listed)
        return made.entry;
    made.of = *listed;
    made.entry = std::make_shared<ActiveBusinessData>();
    ActiveBusinessData* entry = made.entry.get();
    for (int32_t level : kBreakpointLevels) {
        BusinessData::Breakpoint breakpoint;
        // An asset named "Farm" gets the ids "Farm-10", "Farm-25" and so on up to "Farm-200".
        breakpoint._id = business.assetName() + "-" + std::to_string(level);
        breakpoint.level = level;
        entry->breakpoints.push_back(breakpoint);
    }
    entry->canAutoCollect = true;
    // No character is asked for; the business asks only to be owned (level 1).
    entry->requiredBusinessLevel = kAutoCollectBusinessLevel;
    // A price that is not a finite, non-negative amount offers no automation.
    const double price = (*listed)->buyingCost() * kAutoCollectPriceFactor;
    if (std::isfinite(price) && price >= 0) {
        char formula[64];
        // 17 significant digits carry a double through text without loss; a buying cost of 100
        // gives the formula "500".
        std::snprintf(formula, sizeof formula, "%.17g", price);
        entry->autoCollectCost = EconomyEquationField("autoCollectCost", formula);
    } else {
        entry->canAutoCollect = false;
    }
    return made.entry;
}

StandInSeasonService::StandInSeasonService() {
    if (SeasonService::instance() == nullptr) {
        SeasonService::SetInstance(this);
        _installed = true;
    }
}

StandInSeasonService::~StandInSeasonService() {
    // Clears the slot only if this object filled it and still occupies it, so a service installed
    // later stays.
    if (_installed && SeasonService::instance() == this)
        SeasonService::SetInstance(nullptr);
}
