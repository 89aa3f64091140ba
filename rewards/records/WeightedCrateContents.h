#pragma once
// One row of a crate's contents: a crate item with its weight equation.

#include <memory>
#include <utility>

#include "economy/records/EconomyEquation.h"
#include "rewards/records/CrateItemDataBase.h"

class WeightedCrateContents {
public:
    WeightedCrateContents(std::shared_ptr<EconomyEquation> weight, std::shared_ptr<CrateItemDataBase> item)
        : weight(std::move(weight)), item(std::move(item)) {}

    std::shared_ptr<EconomyEquation> weight;
    std::shared_ptr<CrateItemDataBase> item;
};
