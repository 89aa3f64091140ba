#pragma once
// The map's automation traveller for tests: installs itself while it lives
// and records the businesses it is told are automated (those whose
// automatic collection is bought, too).

#include <vector>

#include "economy/business/Business.h"
#include "map/ports/AutomatedBusinessTraveller.h"

namespace Testing {

class FakeAutomatedBusinessTraveller final : public AutomatedBusinessTraveller {
public:
    FakeAutomatedBusinessTraveller() : previous_(instance()) {
        SetInstance(this);
        started_ = Business::onAnyAutomationStarted.Subscribe(
            [this](const BusinessData& business) { AddToAutomatedBusinesses(business); });
    }
    ~FakeAutomatedBusinessTraveller() override { SetInstance(previous_); }
    FakeAutomatedBusinessTraveller(const FakeAutomatedBusinessTraveller&) = delete;
    FakeAutomatedBusinessTraveller& operator=(const FakeAutomatedBusinessTraveller&) = delete;

    void AddToAutomatedBusinesses(const BusinessData& business) override { automated.push_back(&business); }
    void LeaveNode(Engine::Node* potentialParent) override { left.push_back(potentialParent); }
    int32_t NumberOfAutomatedBusinesses() const override { return int32_t(automated.size()); }

    std::vector<const BusinessData*> automated;
    std::vector<Engine::Node*> left;

private:
    AutomatedBusinessTraveller* previous_;
    Engine::Subscription started_;
};

}  // namespace Testing
