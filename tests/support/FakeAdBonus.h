#pragma once
// The businesses' ad bonus for tests: answers from the test's ad-bonus data
// (none: no bonus runs) and installs itself while it lives.

#include <memory>

#include "economy/ports/AdBonus.h"
#include "support/FakeAdBonusData.h"

namespace Testing {

class FakeAdBonus final : public AdBonus {
public:
    FakeAdBonus() : previous_(instance()) { SetInstance(this); }
    ~FakeAdBonus() override { SetInstance(previous_); }
    FakeAdBonus(const FakeAdBonus&) = delete;
    FakeAdBonus& operator=(const FakeAdBonus&) = delete;

    bool IsBonusActive() const override { return data && data->IsBonusActive(); }
    std::shared_ptr<EconomyModifier> bonusModifier() const override {
        return data ? data->adBonusModifier : nullptr;
    }

    std::shared_ptr<FakeAdBonusData> data;

private:
    AdBonus* previous_;
};

}  // namespace Testing
