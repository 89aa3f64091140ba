/*
 * Turns each operation into one or two calls on Business plus a report line; the report, the
 * multi-buy service and the crate hook are each optional. The operations test no price themselves,
 * so the caller settles that first.
 */
#include "sim/business/SimulatedBusiness.h"

#include "economy/business/Business.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Format.h"
#include "sim/ReportBuilder.h"

namespace Moorfield::Simulator {

void SimulatedBusiness::Report(const std::string& line) const {
    if (_operations.report)
        _operations.report->AddEntry(line);
}

void SimulatedBusiness::Automate(Business& business) {
    business.PurchaseAutoCollect();
    Report("AUTOMATED business " + business.GetDisplayName());
}

// GetCost fills quantity along with the price, and both go unchanged to AddCustomers. Without a
// multi-buy service nothing is bought or reported.
void SimulatedBusiness::BuyCustomers(Business& business) {
    if (_operations.multiBuy == nullptr)
        return;
    int32_t quantity = 0;
    const double cost = _operations.multiBuy->GetCost(business, false, quantity);
    bool breakpointed = false;
    // The handler only sets a flag: a purchase crossing two breakpoints still opens one crate, and
    // only after AddCustomers has returned. It refers to a local, so the subscription is released
    // before the method ends.
    Engine::Subscription reached =
        business.onBreakpointReached.Subscribe([&](const auto&) { breakpointed = true; });
    business.AddCustomers(quantity, cost);
    reached.Reset();
    Report(std::to_string(quantity) + " CUSTOMERS bought for " + business.GetDisplayName());
    if (breakpointed && _operations.openBreakpointCrate)
        _operations.openBreakpointCrate(business);
}

void SimulatedBusiness::Purchase(Business& business) {
    business.Purchase();
    Report("PURCHASED business " + business.GetDisplayName());
}

void SimulatedBusiness::Build(Business& business) {
    business.Build(true, false);
    Report("BUILT business " + business.GetDisplayName());
}

void SimulatedBusiness::CollectProduction(Business& business) {
    if (!business.IsCashWaiting())
        return;
    business.CollectProduction(true);
    // The completion handlers of BusinessFleet call only this method, so the next cycle is started
    // here.
    business.StartProduction();
    // The payout of one cycle as it reads after the collection, not the cash received.
    Report("COLLECTED " + Engine::Format("{0}", business.GetCurrentPayout()) + " cash manually from " +
           business.GetDisplayName());
}

void SimulatedBusiness::Upgrade(Business& business) {
    // Read before the renovation: from level 2 the line says "to 3", while the same sum taken
    // afterwards would count the new level too.
    Report("UPGRADE business " + business.GetDisplayName() + " to " +
           std::to_string(business.GetUpgradeLevel() + 1));
    business.Upgrade(false);
}

}  // namespace Moorfield::Simulator
