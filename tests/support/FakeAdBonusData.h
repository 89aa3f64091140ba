#pragma once
// An ad bonus for tests: whether it runs is a field; its modifier is the
// test's own.

#include "data/records/AdBonusData.h"

namespace Testing {

class FakeAdBonusData final : public AdBonusData {
public:
    bool IsBonusActive() const override { return active; }

    bool active = false;
};

}  // namespace Testing
