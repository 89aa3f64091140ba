#include "support/FakeEconomyEquation.h"

#include <memory>

#include "economy/formula/CorvaneEquation.h"
#include "economy/formula/SimpleCorvaneEquationContext.h"

namespace Testing {

double FakeEconomyEquation::Evaluate(const std::map<std::string, double>& contextVariables, bool) const {
    using namespace Moorfield::Frameworks::Corvane;
    auto equation = CorvaneEquation::Create(formula);
    SimpleCorvaneEquationContext context(contextVariables);
    return equation->Evaluate({&context});
}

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
