#pragma once
// One row of a crate's contents: a crate item with its weight equation. A row
// without a weight equation is never drawn and never counted.

#include <memory>
#include <utility>

#include "data/records/CrateItemDataBase.h"
#include "economy/records/EconomyEquation.h"
#include "rewards/records/WeightedDropItem.h"

class WeightedCrateContents {
public:
    WeightedCrateContents() = default;
    WeightedCrateContents(std::shared_ptr<EconomyEquation> weight, std::shared_ptr<CrateItemDataBase> item)
        : weight(std::move(weight)), item(std::move(item)) {}

    std::shared_ptr<EconomyEquation> weight;
    std::shared_ptr<CrateItemDataBase> item;
};

// A crate row with its weight evaluated, as the odds computations take it.
class CrateWeightedDropItem : public WeightedDropItem<std::shared_ptr<CrateItemDataBase>> {
public:
    CrateWeightedDropItem() = default;
    CrateWeightedDropItem(float weight, std::shared_ptr<CrateItemDataBase> item)
        : WeightedDropItem<std::shared_ptr<CrateItemDataBase>>(weight, std::move(item)) {}
};
