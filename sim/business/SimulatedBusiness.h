#pragma once
// SimulatedBusiness: what the simulated player does to a business, through
// the calls the business's panel makes (buy, build, level up with customers,
// collect, automate, renovate), without the panel's presentation, each with
// its line in the run's report. A customer purchase that reaches a breakpoint
// opens one breakpoint crate however many breakpoints it crossed (through the
// hook, the crates being the game's).
//
// Threading: main thread.

#include <functional>
#include <string>

class Business;
class MultiBuyService;

namespace Moorfield::Simulator {

class ReportBuilder;

struct BusinessOperations {
    MultiBuyService* multiBuy = nullptr;
    ReportBuilder* report = nullptr;
    // Opens the business's breakpoint crate of the current season.
    std::function<void(Business&)> openBreakpointCrate;
};

class SimulatedBusiness {
public:
    explicit SimulatedBusiness(BusinessOperations operations) : _operations(std::move(operations)) {}

    // "AUTOMATED business <name>"
    void Automate(Business& business);
    // "<quantity> CUSTOMERS bought for <name>": the next purchase of the multi-buy mode.
    void BuyCustomers(Business& business);
    // "PURCHASED business <name>"
    void Purchase(Business& business);
    // "BUILT business <name>", paying the buying cost.
    void Build(Business& business);
    // Only when cash waits: "COLLECTED <payout of a cycle> cash manually from <name>".
    void CollectProduction(Business& business);
    // "UPGRADE business <name> to <renovation level + 1>" first, then the renovation, paid.
    void Upgrade(Business& business);

private:
    void Report(const std::string& line) const;

    BusinessOperations _operations;
};

}  // namespace Moorfield::Simulator
