#pragma once
// What answers names in a Corvane formula: plain variables ("level") and
// variables of objects ("$business.level").
//
// A context may also hand out the address of a variable's value. An equation
// then reads that address instead of calling Resolve, with no string look-up,
// for as long as the context stays registered with it; so the address must
// stay valid and hold what Resolve would return for that whole time. Contexts
// whose values are computed on demand return null and are asked by name.
//
// Threading: main thread.

#include <span>
#include <string>

namespace Moorfield::Frameworks::Corvane {

class ICorvaneEquationContext {
public:
    virtual ~ICorvaneEquationContext() = default;

    // The names of the plain variables this context answers.
    virtual std::span<const std::string> variableIdentifiers() const = 0;
    // The names of the objects this context answers.
    virtual std::span<const std::string> objectIdentifiers() const = 0;
    // A variable's value; Engine::KeyNotFoundException for a name it does not hold.
    virtual double Resolve(const std::string& variableIdentifier) = 0;
    // A variable of an object; Engine::KeyNotFoundException for a name it does not hold.
    virtual double Resolve(const std::string& objectIdentifier, const std::string& variableIdentifier) = 0;

    // Where the variable's value lives, or null to be asked through Resolve.
    virtual const double* VariableAddress(const std::string& variableIdentifier) {
        (void)variableIdentifier;
        return nullptr;
    }
};

}  // namespace Moorfield::Frameworks::Corvane
