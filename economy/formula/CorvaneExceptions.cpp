/*
 * Builds each message in full while the exception is constructed, copying the formula's text out
 * of the equation. what() therefore stays readable after the equation is gone, and a null equation
 * just gives an empty formula.
 */
#include "economy/formula/CorvaneExceptions.h"

#include "economy/formula/CorvaneEquation.h"

namespace Moorfield::Frameworks::Corvane {

namespace {
std::string FormulaText(const CorvaneEquation* equation) {
    return equation ? equation->currentEquationSource() : std::string();
}

std::string Marked(std::string text, const std::string& name) {
    // An empty name matches at every position, so the loop below would insert marks without end.
    if (name.empty())
        return text;
    const std::string marked = "|" + name + "|";
    // Resumes past the inserted marks, so a name is not found again inside its own marking: x in
    // "max*x" gives "ma|x|*|x|".
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + marked.size())) {
        text.replace(at, name.size(), marked);
    }
    return text;
}
}  // namespace

// The base is initialized before the members, so the message reads variableName before it is moved
// from.
UndefinedVariableException::UndefinedVariableException(const CorvaneEquation* evaluatingEquation,
                                                       std::string variableName)
    : std::runtime_error("[UndefinedVariableException: " + variableName + " (" +
                         Marked(FormulaText(evaluatingEquation), variableName) + ")]"),
      evaluatingEquation(evaluatingEquation),
      variableName(std::move(variableName)) {}

UndefinedObjectException::UndefinedObjectException(const CorvaneEquation* evaluatingEquation,
                                                   std::string objectIdentifier,
                                                   std::string variableIdentifier)
    : std::runtime_error("[UndefinedObjectException: " + FormulaText(evaluatingEquation) + " (" +
                         objectIdentifier + ", " + variableIdentifier + ")]"),
      evaluatingEquation(evaluatingEquation),
      objectIdentifier(std::move(objectIdentifier)),
      variableIdentifier(std::move(variableIdentifier)) {}

}  // namespace Moorfield::Frameworks::Corvane
