/*
 * Decides when each business action can be taken and passes the performing on to the operations
 * service. Refresh reads the current price into the cost fields, which the simulator sorts by, and
 * then compares it with what the player holds. Services are optional: a missing one makes the
 * action unavailable or its Perform do nothing.
 */
#include "sim/business/BusinessActions.h"

#include "data/records/CostRecords.h"
#include "data/records/UserDataCurrency.h"
#include "economy/business/Business.h"
#include "economy/ports/Wallet.h"
#include "economy/records/BusinessData.h"
#include "economy/repeaters/MultiBuyService.h"
#include "sim/business/SimulatedBusiness.h"

namespace Moorfield::Simulator {

// Without a wallet the balance is 0, so only a free action is affordable.
double BusinessAction::Cash() const {
    return _services.wallet ? _services.wallet->GetCurrencyQuantity(UserDataCurrency::Cash) : 0;
}

bool AddCustomersBusinessAction::Refresh() {
    Business& business = *_business;
    if (_services.multiBuy) {
        int32_t quantity = 0;
        _costCash = _services.multiBuy->GetCost(business, false, quantity);
    }
    // A balance equal to the price is enough.
    return SetAvailable(_services.multiBuy && business.purchased() && business.isBuilt() &&
                        Cash() >= _costCash);
}

void AddCustomersBusinessAction::Perform() {
    if (_services.operations)
        _services.operations->BuyCustomers(*_business);
}

bool AutomateBusinessAction::Refresh() {
    Business& business = *_business;
    // The predicate is tested before the call, as calling an empty std::function throws.
    return SetAvailable(!business.hasAutoCollect() && _services.canPurchaseAutoCollect &&
                        _services.canPurchaseAutoCollect(business));
}

void AutomateBusinessAction::Perform() {
    if (_services.operations)
        _services.operations->Automate(*_business);
}

bool BuildBusinessAction::Refresh() {
    Business& business = *_business;
    const BusinessData* data = business.businessData();
    _costCash = data ? data->buyingCost() : 0;
    // Applies to a business already purchased but not built; PurchaseBusinessAction reads the same
    // price for one that is neither.
    return SetAvailable(data && business.purchased() && !business.isBuilt() && Cash() >= _costCash);
}

void BuildBusinessAction::Perform() {
    if (_services.operations)
        _services.operations->Build(*_business);
}

bool PurchaseBusinessAction::Refresh() {
    Business& business = *_business;
    const BusinessData* data = business.businessData();
    _costCash = data ? data->buyingCost() : 0;
    return SetAvailable(data && !business.purchased() && !business.isBuilt() && Cash() >= _costCash);
}

void PurchaseBusinessAction::Perform() {
    if (_services.operations)
        _services.operations->Purchase(*_business);
}

bool UpgradeBusinessAction::Refresh() {
    Business& business = *_business;
    // The early returns leave the costs of the last full refresh in place.
    if (!business.isBuilt() || !business.purchased())
        return SetAvailable(false);
    const std::optional<UpgradeCosts> costs = business.GetUpgradeCostsRecord();
    if (!costs)
        return SetAvailable(false);
    _costCash = costs->cash();
    _costLiquor = costs->liquor();
    _costCards = costs->cards();
    const double liquor =
        _services.wallet ? _services.wallet->GetCurrencyQuantity(UserDataCurrency::Liquor) : 0;
    // All three must be covered: at 5 cards needed, 4 owned block the upgrade whatever the cash.
    return SetAvailable(Cash() >= _costCash && liquor >= _costLiquor &&
                        business.GetNumberOfOwnedCards() >= _costCards);
}

void UpgradeBusinessAction::Perform() {
    if (_services.operations)
        _services.operations->Upgrade(*_business);
}

}  // namespace Moorfield::Simulator
