#pragma once
// An economy equation held by design data. The stored form is the equation's
// name and formula text ({"name", "formula"}); the equation is made (and its
// formula compiled) on first use by the economy's compiler, which the economy
// installs with its types (EconomyEquationField::InstallCompiler). A field with
// no formula is "not set"; a formula that does not compile, or a field read
// before any compiler is installed, is logged once and also reads as not set,
// so a broken price is never mistaken for a real one.
//
// Threading: main thread.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"

class EconomyEquation;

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

    // What the economy does for the field: make the equation of a name and a
    // formula (null or throwing when it does not compile) and evaluate it.
    struct Compiler {
        std::shared_ptr<EconomyEquation> (*create)(const std::string& name,
                                                   const std::string& formula) = nullptr;
        double (*evaluate)(EconomyEquation& equation, const std::map<std::string, double>& contextVariables,
                           bool ignoreModifiers) = nullptr;
    };
    static void InstallCompiler(Compiler compiler);

private:
    mutable std::shared_ptr<EconomyEquation> _compiled;
    mutable std::string _compiledFormula;
    mutable bool _failed = false;
};
