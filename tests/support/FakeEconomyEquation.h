#pragma once
// Records every economy equation made through EconomyEquation::Create while it
// lives (name and formula, in order); the equations are the real ones.

#include <string>
#include <utility>
#include <vector>

#include "economy/records/EconomyEquation.h"

namespace Testing {

class FakeEconomyEquations {
public:
    FakeEconomyEquations();
    ~FakeEconomyEquations();
    FakeEconomyEquations(const FakeEconomyEquations&) = delete;
    FakeEconomyEquations& operator=(const FakeEconomyEquations&) = delete;

    std::vector<std::pair<std::string, std::string>> created;
};

}  // namespace Testing
