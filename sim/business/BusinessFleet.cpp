/*
 * Applies the SimulatedBusiness operations to the list the businesses hook answers at that moment;
 * without the hook the list is empty. The subscriptions in _collectOnCompletion are the state the
 * calls share: EnterIdle drops them and LeaveIdle builds them again, so the two calls bracket an
 * idle stretch.
 */
#include "sim/business/BusinessFleet.h"

#include "economy/business/Business.h"
#include "sim/Simulator.h"
#include "sim/business/SimulatedBusiness.h"

namespace Moorfield::Simulator {

std::vector<std::shared_ptr<Business>> BusinessFleet::Businesses() const {
    return _businesses ? _businesses() : std::vector<std::shared_ptr<Business>>();
}

void BusinessFleet::CollectAll() {
    // Held: a collection may change the player's list.
    for (const std::shared_ptr<Business>& business : Businesses())
        if (business)
            _operations.CollectProduction(*business);
}

void BusinessFleet::EnterIdle() {
    for (const std::shared_ptr<Business>& business : Businesses())
        if (business && business->hasAutoCollect())
            business->SimulateIdlePeriod();
    _collectOnCompletion.clear();
}

void BusinessFleet::LeaveIdle(double idleSeconds) {
    // Cleared first, so a second call without EnterIdle between cannot leave two handlers on one
    // business.
    _collectOnCompletion.clear();
    for (const std::shared_ptr<Business>& business : Businesses()) {
        if (!business)
            continue;
        if (_runBySeason && _runBySeason(*business)) {
            if (business->hasAutoCollect()) {
                const double cycle = business->GetTimerDuration();
                const double offset = IdleResumeOffset(idleSeconds, cycle);
                business->StartProduction();
                if (cycle < 0.5)
                    business->RegisterCollectionTrigger();
                // Comes after StartProduction, so the resumed phase is set on the cycle just
                // started.
                business->ResetProductionStartTime(offset);
            } else {
                _operations.CollectProduction(*business);
            }
        }
        // Subscribed even when the season does not run the business. The handler captures this, so
        // the fleet must not move while subscribed.
        _collectOnCompletion.push_back(business->onProductionCompleted.Subscribe(
            [this](Business& done) { _operations.CollectProduction(done); }));
    }
}

}  // namespace Moorfield::Simulator
