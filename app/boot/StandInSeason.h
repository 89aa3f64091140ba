#pragma once
// The season the program plays until the goals subsystem loads the season's
// own entries: every permanent business of the design data is active, in its
// order, with the milestones (breakpoints) at kBreakpointLevels and the
// automatic collection offered from the start at kAutoCollectPriceFactor
// times the business's price, asking no character and only that the business
// is owned (level kAutoCollectBusinessLevel). It serves as the season service while no other
// is installed, and steps aside (uninstalls itself) when it goes.
//
// Threading: main thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "goals/ports/SeasonService.h"
#include "goals/records/SeasonData.h"

class StandInSeasonData final : public SeasonData {
public:
    static constexpr std::array<int32_t, 5> kBreakpointLevels{10, 25, 50, 100, 200};
    static constexpr double kAutoCollectPriceFactor = 5;
    static constexpr int32_t kAutoCollectBusinessLevel = 1;

    std::shared_ptr<ActiveBusinessData> GetActiveBusinessData(
        const AbstractBusinessData& business) const override;
    std::vector<std::shared_ptr<BusinessData>> activeBusinessDatas() const override;

private:
    // Made on first use; a design reloaded (a reset) at the same address is a
    // new business, told apart by its expired owner.
    struct Entry {
        std::weak_ptr<BusinessData> of;
        std::shared_ptr<ActiveBusinessData> entry;
    };
    mutable std::map<const AbstractBusinessData*, Entry> _entries;
};

class StandInSeasonService final : public SeasonService {
public:
    // Installs itself when no season service is installed.
    StandInSeasonService();
    ~StandInSeasonService() override;
    StandInSeasonService(const StandInSeasonService&) = delete;
    StandInSeasonService& operator=(const StandInSeasonService&) = delete;

    std::shared_ptr<SeasonData> currentSeasonData() override { return _season; }

private:
    std::shared_ptr<StandInSeasonData> _season = std::make_shared<StandInSeasonData>();
    bool _installed = false;
};
