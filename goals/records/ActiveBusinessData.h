#pragma once
// A season's entry for one of its businesses, as far as the businesses read
// it: the breakpoints (customer levels that unlock rewards) and the price of
// automatic collection. The goals subsystem fills in the rest.
//
// Threading: main thread.

#include <cstdint>
#include <vector>

#include "data/records/EconomyEquationField.h"
#include "economy/records/BusinessData.h"
#include "engine/Bundles.h"
#include "rewards/records/CrateAssets.h"

class ActiveBusinessData : public Engine::Asset {
public:
    // In the order the season lists them (ascending level).
    std::vector<BusinessData::Breakpoint> breakpoints;
    EconomyEquationField autoCollectCost;
    // Whether the season offers automatic collection of the business, and the
    // completed goals it takes first (below 1: none).
    bool canAutoCollect = false;
    int32_t autoCollectMinimumGoal = 0;
    // The crate opened each time a breakpoint is reached; null: none.
    std::shared_ptr<CrateData> breakpointCrateData;
};
