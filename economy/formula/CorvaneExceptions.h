#pragma once
// The errors of evaluating a formula: a name no context answers, and a function
// called with the wrong number of values.
//
// The exceptions name the equation they came from; it is the thrower's, valid
// while that equation lives.
//
// Threading: any thread.

#include <stdexcept>
#include <string>

namespace Moorfield::Frameworks::Corvane {

class CorvaneEquation;

// "[UndefinedVariableException: lvl (|lvl| * |lvl|2)]": the name, then the
// formula with every occurrence of the name marked.
class UndefinedVariableException : public std::runtime_error {
public:
    UndefinedVariableException(const CorvaneEquation* evaluatingEquation, std::string variableName);
    const CorvaneEquation* evaluatingEquation;
    std::string variableName;
};

// "[UndefinedObjectException: formula (object, variable)]".
class UndefinedObjectException : public std::runtime_error {
public:
    UndefinedObjectException(const CorvaneEquation* evaluatingEquation, std::string objectIdentifier,
                             std::string variableIdentifier);
    const CorvaneEquation* evaluatingEquation;
    std::string objectIdentifier;
    std::string variableIdentifier;
};

// A function invoked with a number of values other than its parameter count.
class TargetParameterCountException : public std::runtime_error {
public:
    TargetParameterCountException() : std::runtime_error("Parameter count mismatch.") {}
};

}  // namespace Moorfield::Frameworks::Corvane
