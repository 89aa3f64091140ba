/*
 * Checks how the fleet collects its businesses' cash and how production stops and resumes around
 * an idle stretch. Leaving idle turns on collection at each completed cycle and ending the run
 * turns it off, so the order of the calls decides who collects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/business/Business.h"
#include "sim/business/BusinessFleet.h"
#include "sim/business/SimulatedBusiness.h"
#include "tests/economy/BusinessFixture.h"

namespace business_fleet_test {

namespace {

using Moorfield::Simulator::BusinessFleet;
using Moorfield::Simulator::SimulatedBusiness;

class BusinessFleetTest : public Testing::BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        fast = MakeBusiness(MakeData("Fast", 10, 30));
        fleet = std::make_unique<BusinessFleet>(
            operations,
            [this] {
                return std::vector<std::shared_ptr<Business>>{business, fast};
            },
            [](Business&) { return true; });
    }
    // Declared before the fleet that is built with it, so it is destroyed after it.
    SimulatedBusiness operations{{}};
    std::shared_ptr<Business> fast;
    std::unique_ptr<BusinessFleet> fleet;
};

TEST_F(BusinessFleetTest, CashIsCollectedByTheMassCollectionOnlyUntilTheFirstIdleStretch) {
    Own(*business);
    // Enough steps to carry one production cycle past its end.
    driver.Step(61);
    EXPECT_TRUE(business->IsCashWaiting());  // nobody collects on the cycle's completion yet
    fleet->CollectAll();
    EXPECT_FALSE(business->IsCashWaiting());
    EXPECT_TRUE(business->IsProducing());
    EXPECT_EQ(business->numberOfCollect(), 1);

    fleet->EnterIdle();
    fleet->LeaveIdle(3600);  // back: collected at each completion from now on
    const int32_t before = business->numberOfCollect();
    driver.Step(61);
    EXPECT_FALSE(business->IsCashWaiting());
    EXPECT_EQ(business->numberOfCollect(), before + 1);
    fleet->EndRun();
    EXPECT_FALSE(fleet->collectsOnCompletion());
    driver.Step(61);
    EXPECT_TRUE(business->IsCashWaiting());
}

TEST_F(BusinessFleetTest, AnAutomatedCycleResumesAtThePhaseTheIdleStretchLeftIt) {
    Own(*fast);
    fast->SetProperty(true, "hasAutoCollect");
    fast->StartProduction();
    // Idle starts right after production does, so the cycle's phase is still 0 here.
    fleet->EnterIdle();
    EXPECT_FALSE(fast->IsProducing());  // its timers dropped
    fleet->LeaveIdle(100);              // a 30 s cycle: 10 s into the next one
    EXPECT_TRUE(fast->IsProducing());
    // Three whole cycles take 90 of the 100 s. The 10 s left over date the start back, which
    // leaves 20 s of the cycle to run.
    EXPECT_EQ(fast->productionStartingTime(), Now().AddSeconds(-10));
}

}  // namespace

}  // namespace business_fleet_test
