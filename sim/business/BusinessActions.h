#pragma once
// The simulated player's actions on one business of the season: buy it,
// build it, buy customers, automate it, renovate it. Each reads the live
// business and wallet at its refresh and acts through SimulatedBusiness.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "sim/InputAction.h"

class Business;
class MultiBuyService;
class Wallet;

namespace Moorfield::Simulator {

class SimulatedBusiness;

// What the business actions read and act through.
struct BusinessActionServices {
    Wallet* wallet = nullptr;
    MultiBuyService* multiBuy = nullptr;
    SimulatedBusiness* operations = nullptr;
    // Whether the season offers the business's automation to the player now
    // (its requirements met and its price affordable).
    std::function<bool(Business&)> canPurchaseAutoCollect;
};

class BusinessAction : public BaseInputAction {
protected:
    BusinessAction(Category category, uint32_t type, std::shared_ptr<Business> business,
                   const BusinessActionServices& services)
        : BaseInputAction(category, type, ConditionBehavior::Dynamic),
          _business(std::move(business)),
          _services(services) {}
    double Cash() const;

    std::shared_ptr<Business> _business;
    BusinessActionServices _services;
};

// Available when purchased, built and the next purchase of the multi-buy mode is affordable.
class AddCustomersBusinessAction final : public BusinessAction {
public:
    AddCustomersBusinessAction(std::shared_ptr<Business> business, const BusinessActionServices& services)
        : BusinessAction(Category::BusinessAddCustomers, CashCost, std::move(business), services) {}
    bool Refresh() override;
    void Perform() override;
};

// Costs nothing in any currency (it sorts with the cheapest cash actions):
// available when not automated yet and the season offers the automation.
class AutomateBusinessAction final : public BusinessAction {
public:
    AutomateBusinessAction(std::shared_ptr<Business> business, const BusinessActionServices& services)
        : BusinessAction(Category::BusinessAutoCollect, CashCost | CharacterRequirement, std::move(business),
                         services) {}
    bool Refresh() override;
    void Perform() override;
};

// Available when purchased, not built, and the buying cost is affordable.
class BuildBusinessAction final : public BusinessAction {
public:
    BuildBusinessAction(std::shared_ptr<Business> business, const BusinessActionServices& services)
        : BusinessAction(Category::Build, CashCost, std::move(business), services) {}
    bool Refresh() override;
    void Perform() override;
};

// Available when neither purchased nor built, and the buying cost is affordable.
class PurchaseBusinessAction final : public BusinessAction {
public:
    PurchaseBusinessAction(std::shared_ptr<Business> business, const BusinessActionServices& services)
        : BusinessAction(Category::BusinessPurchase, CashCost, std::move(business), services) {}
    bool Refresh() override;
    void Perform() override;
};

// Available when built and purchased, a next renovation level has a price
// (cards, liquor, cash) and the player holds all three; at the last level it
// stays unavailable and keeps its last costs.
class UpgradeBusinessAction final : public BusinessAction {
public:
    UpgradeBusinessAction(std::shared_ptr<Business> business, const BusinessActionServices& services)
        : BusinessAction(Category::Upgrade, CashCost | LiquorCost | CardCost, std::move(business), services) {
    }
    bool Refresh() override;
    void Perform() override;
};

}  // namespace Moorfield::Simulator
