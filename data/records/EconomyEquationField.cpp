/*
 * Compiles an equation's formula when it is first asked for and keeps the result, or the failure,
 * until the formula text changes. isSet and Evaluate both go through equation(), which reaches the
 * economy's code only by the function pointers given to InstallCompiler.
 */
#include "data/records/EconomyEquationField.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "engine/Wiring.h"

namespace {

EconomyEquationField::Compiler& InstalledCompiler() {
    return Engine::Wired<EconomyEquationField::Compiler>("data");
}

}  // namespace

void EconomyEquationField::InstallCompiler(Compiler compiler) {
    InstalledCompiler() = compiler;
}

EconomyEquation* EconomyEquationField::equation() const {
    if (formula.empty())
        return nullptr;
    // The text may have been overwritten since the last compile.
    if (_compiledFormula != formula) {
        // Dropping _failed along with the old result gives a changed formula a fresh try, even
        // after the previous text did not compile.
        _compiled.reset();
        _failed = false;
        _compiledFormula = formula;
    }
    if (_compiled == nullptr && !_failed) {
        const Compiler& compiler = InstalledCompiler();
        try {
            if (compiler.create == nullptr)
                Moorfield::Core::Debug::LogError(
                    "[EconomyEquationField] no compiler is installed for the equation \"" + name + "\"");
            else if (_compiled = compiler.create(name, formula); _compiled == nullptr)
                Moorfield::Core::Debug::LogError("[EconomyEquationField] the equation \"" + name +
                                                 "\" does not compile");
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError("[EconomyEquationField] the equation \"" + name +
                                             "\" does not compile: " + e.what());
        }
        // Covers all three failures: no compiler, a null result and an exception. Later calls with
        // the same formula then return null without logging again, so the compiler has to be
        // installed before the first read.
        _failed = _compiled == nullptr;
    }
    // The field keeps ownership: the pointer is good until the field is assigned to, destroyed, or
    // read again after a formula change.
    return _compiled.get();
}

double EconomyEquationField::Evaluate(const std::map<std::string, double>& contextVariables,
                                      bool ignoreModifiers) const {
    EconomyEquation* compiled = equation();
    if (compiled == nullptr)
        throw std::logic_error("EconomyEquationField: the equation \"" + name + "\" is not set");
    return InstalledCompiler().evaluate(*compiled, contextVariables, ignoreModifiers);
}

std::vector<Engine::FieldDescription> EconomyEquationField::SerialisedFields() {
    using Engine::Fields;
    return {Fields::Field("name", &EconomyEquationField::name),
            Fields::Field("formula", &EconomyEquationField::formula)};
}
