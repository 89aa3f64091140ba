#pragma once
// Installs an economy-equation factory while it lives; each equation made is
// recorded with its name and formula. An equation evaluates its formula with the
// formula language, the context variables as its only names (no modifiers).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "economy/EconomyEquation.h"

namespace Testing {

class FakeEconomyEquation final : public EconomyEquation {
public:
    FakeEconomyEquation(std::string name, std::string formula)
        : formula(std::move(formula)), name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    double Evaluate(const std::map<std::string, double>& contextVariables,
                    bool ignoreModifiers) const override;

    std::string formula;

private:
    std::string name_;
};

class FakeEconomyEquations {
public:
    FakeEconomyEquations();
    ~FakeEconomyEquations();
    FakeEconomyEquations(const FakeEconomyEquations&) = delete;
    FakeEconomyEquations& operator=(const FakeEconomyEquations&) = delete;

    std::vector<std::pair<std::string, std::string>> created;
};

}  // namespace Testing
