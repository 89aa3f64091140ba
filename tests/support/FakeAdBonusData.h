#pragma once
// An ad bonus for tests: whether it runs is a field; its modifier is the
// test's own.

#include <memory>

#include "data/records/AdBonusData.h"

class EconomyModifier;

namespace Testing {

class FakeAdBonusData final : public AdBonusData {
public:
    bool IsBonusActive() const { return active; }

    bool active = false;
    std::shared_ptr<EconomyModifier> adBonusModifier;
};

}  // namespace Testing
