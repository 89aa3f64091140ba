#pragma once
// Makes the crate item for a reward. One generator serves a whole parse; the
// generator itself comes with the crates subsystem, which installs the factory
// that Create uses.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "data/records/CrateItemDataBase.h"

namespace Features::Crates {
class Reward;
}

class CrateItemGenerator {
public:
    using Factory = std::function<std::unique_ptr<CrateItemGenerator>()>;

    virtual ~CrateItemGenerator() = default;

    // A new generator with its own lookup of the player's progress. Throws
    // std::logic_error when no factory is installed.
    static std::unique_ptr<CrateItemGenerator> Create();
    static void SetFactory(Factory factory);

    // The item for the reward, its quantity generated; null when the item's
    // design data is not found. Throws for a reward type without a crate item.
    virtual std::shared_ptr<CrateItemDataBase> GenerateItem(const Features::Crates::Reward& reward) = 0;
};
