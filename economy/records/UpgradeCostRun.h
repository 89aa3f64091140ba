#pragma once
// The prices of many customer levels of one business in a row, under one set
// of inputs: AbstractBusinessData::GetUpgradeCost of each level, with the
// formula's evaluation pass, the business's discount and the formula's names
// worked out once for the whole run instead of once a level. Each price is
// GetUpgradeCost's own, bit for bit, as long as no input of the price changes
// while the run lives (the multi-buy prices levels in a row, and drops its
// prices when an input changes).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "economy/records/EconomyEquation.h"
#include "economy/records/IEconomyEvaluable.h"

class AbstractBusinessData;
class CoreConfigurationData;

class UpgradeCostRun {
public:
    // Nothing is evaluated until the first price.
    UpgradeCostRun(const AbstractBusinessData& data, const CoreConfigurationData* configuration,
                   double multiplier);
    ~UpgradeCostRun();
    UpgradeCostRun(const UpgradeCostRun&) = delete;
    UpgradeCostRun& operator=(const UpgradeCostRun&) = delete;

    // GetUpgradeCost(configuration, level, offset, multiplier).
    double Price(int32_t level, int32_t offset);

private:
    void Begin();

    const AbstractBusinessData& _data;
    const CoreConfigurationData* _configuration;
    double _multiplier;
    bool _begun = false;
    // The formula's context: its names stay, "level" and "offset" change.
    EconomyContextValues _context;
    double* _level = nullptr;
    double* _offset = nullptr;
    // Null when the configuration has no price formula (every price is 0).
    std::unique_ptr<EconomyEquation::Series> _series;
};
