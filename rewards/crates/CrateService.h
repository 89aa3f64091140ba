#pragma once
// The crates as the other subsystems open them (the CrateContents port):
// answers from the crate definitions. Installed by the boot.
//
// Threading: main thread.

#include "rewards/ports/CrateContents.h"
#include "rewards/records/CrateData.h"

class CrateService final : public CrateContents {
public:
    CrateType GetCrateType(const CrateData& crate) const override { return crate.crateType(); }
    std::vector<std::shared_ptr<CrateItemDataBase>> GetCrateWeightedContents(
        const CrateData& crate, bool ignoreUnlockFiltering) override {
        return crate.GetCrateWeightedContents(ignoreUnlockFiltering);
    }
};
