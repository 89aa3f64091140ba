#pragma once
// A season service for tests: installs itself while it lives and serves one
// season whose business entries the test fills in (breakpoints, the
// auto-collect price), with the economy's view of it.

#include <map>
#include <memory>
#include <vector>

#include "goals/SeasonEconomyView.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/SeasonData.h"

namespace Testing {

class FakeSeasonData final : public SeasonData {
public:
    std::shared_ptr<ActiveBusinessData> GetActiveBusinessData(
        const AbstractBusinessData& business) const override {
        const auto found = entries.find(&business);
        return found == entries.end() ? nullptr : found->second;
    }
    // The business's entry, made on first use.
    ActiveBusinessData& EntryFor(const AbstractBusinessData& business) {
        auto& entry = entries[&business];
        if (!entry)
            entry = std::make_shared<ActiveBusinessData>();
        return *entry;
    }

    std::vector<std::shared_ptr<BusinessData>> activeBusinessDatas() const override { return active; }

    std::map<const AbstractBusinessData*, std::shared_ptr<ActiveBusinessData>> entries;
    // The season's active businesses, in order.
    std::vector<std::shared_ptr<BusinessData>> active;
};

class FakeSeasonService final : public SeasonService {
public:
    FakeSeasonService() : previous_(SeasonService::instance()), previousView_(SeasonEconomy::instance()) {
        SeasonService::SetInstance(this);
        SeasonEconomy::SetInstance(&view_);
    }
    ~FakeSeasonService() override {
        SeasonService::SetInstance(previous_);
        SeasonEconomy::SetInstance(previousView_);
    }
    FakeSeasonService(const FakeSeasonService&) = delete;
    FakeSeasonService& operator=(const FakeSeasonService&) = delete;

    std::shared_ptr<SeasonData> currentSeasonData() override { return season; }

    std::shared_ptr<FakeSeasonData> season = std::make_shared<FakeSeasonData>();

private:
    SeasonService* previous_;
    SeasonEconomy* previousView_;
    SeasonEconomyView view_{*this};
};

}  // namespace Testing
