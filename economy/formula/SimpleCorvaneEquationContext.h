#pragma once
// A context of plain named values, copied when it is made. It answers no objects.
//
// Threading: main thread.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "economy/formula/ICorvaneEquationContext.h"

namespace Moorfield::Frameworks::Corvane {

class SimpleCorvaneEquationContext final : public ICorvaneEquationContext {
public:
    // The names keep the order of the map given. A name given twice raises
    // Engine::ArgumentException.
    template <class Map>
    explicit SimpleCorvaneEquationContext(const Map& values) {
        for (const auto& [name, value] : values)
            Add(name, value);
    }
    SimpleCorvaneEquationContext(std::initializer_list<std::pair<const std::string, double>> values) {
        for (const auto& [name, value] : values)
            Add(name, value);
    }

    std::span<const std::string> variableIdentifiers() const override { return names_; }
    std::span<const std::string> objectIdentifiers() const override { return {}; }
    double Resolve(const std::string& variableIdentifier) override;
    // Not supported: raises Engine::NotImplementedException.
    double Resolve(const std::string& objectIdentifier, const std::string& variableIdentifier) override;
    const double* VariableAddress(const std::string& variableIdentifier) override;

private:
    void Add(const std::string& name, double value);

    std::unordered_map<std::string, double> _dictionary;
    std::vector<std::string> names_;
};

}  // namespace Moorfield::Frameworks::Corvane
