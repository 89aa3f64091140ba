#pragma once
// An economy equation held by design data. The stored form is the equation's
// name and formula text ({"name", "formula"}); the equation is made (and its
// formula compiled) through EconomyEquation::Create on first use. A field with no formula is "not set";
// a formula that does not compile is logged once and also reads as not set, so
// a broken price is never mistaken for a real one.
//
// Threading: main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/EconomyEquation.h"
#include "engine/Fields.h"

class EconomyEquationField : public Engine::Record {
public:
    EconomyEquationField() = default;
    EconomyEquationField(std::string name, std::string formula)
        : name(std::move(name)), formula(std::move(formula)) {}
    EconomyEquationField(const EconomyEquationField& other) : name(other.name), formula(other.formula) {}
    EconomyEquationField& operator=(const EconomyEquationField& other) {
        name = other.name;
        formula = other.formula;
        _compiled.reset();
        _compiledFormula.clear();
        _failed = false;
        return *this;
    }

    std::string name;
    std::string formula;

    // The compiled equation; null when no formula is set or it does not compile.
    EconomyEquation* equation() const;
    bool isSet() const { return equation() != nullptr; }
    // EconomyEquation::Evaluate of the compiled equation. Throws std::logic_error
    // when the field is not set: callers check isSet first.
    double Evaluate(const std::map<std::string, double>& contextVariables,
                    bool ignoreModifiers = false) const;

    static std::vector<Engine::FieldDescription> SerialisedFields();

private:
    mutable std::shared_ptr<EconomyEquation> _compiled;
    mutable std::string _compiledFormula;
    mutable bool _failed = false;
};
