#pragma once
// The crates as the other subsystems open them: the kind of a crate and a
// weighted draw of its items. The crates subsystem installs the instance;
// without one no crate holds anything.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "data/records/CrateType.h"
#include "engine/Wiring.h"

class CrateData;
class CrateItemDataBase;

class CrateContents {
public:
    virtual ~CrateContents() = default;

    static CrateContents* instance() { return Installed(); }
    static void SetInstance(CrateContents* service) { Installed() = service; }

    virtual CrateType GetCrateType(const CrateData& crate) const = 0;
    // One draw of the crate's items by their weights; entries may be null.
    virtual std::vector<std::shared_ptr<CrateItemDataBase>> GetCrateWeightedContents(
        const CrateData& crate, bool ignoreUnlockFiltering) = 0;

private:
    static CrateContents*& Installed() { return Engine::Wired<CrateContents*>("rewards"); }
};
