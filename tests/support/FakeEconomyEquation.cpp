#include "support/FakeEconomyEquation.h"

#include <memory>

namespace Testing {

FakeEconomyEquations::FakeEconomyEquations() {
    EconomyEquation::SetFactory([this](const std::string& name, const std::string& formula) {
        created.emplace_back(name, formula);
        return std::make_shared<FakeEconomyEquation>(name, formula);
    });
}

FakeEconomyEquations::~FakeEconomyEquations() {
    EconomyEquation::SetFactory(nullptr);
}

}  // namespace Testing
