/*
 * Routes equation creation through a factory that logs each request and then builds a working
 * equation.
 */
#include "support/FakeEconomyEquation.h"

#include <memory>

#include "economy/formula/CorvaneEquation.h"

namespace Testing {

FakeEconomyEquations::FakeEconomyEquations() {
    EconomyEquation::SetFactory([this](const std::string& name, const std::string& formula) {
        // Logged before the formula is parsed, so a request stays listed even if building it
        // throws.
        created.emplace_back(name, formula);
        auto equation = std::make_shared<EconomyEquation>();
        equation->name = name;
        equation->SetEquation(Moorfield::Frameworks::Corvane::CorvaneEquation::Create(formula));
        equation->equation()->Recompile();
        return equation;
    });
}

FakeEconomyEquations::~FakeEconomyEquations() {
    EconomyEquation::SetFactory(nullptr);
}

}  // namespace Testing
