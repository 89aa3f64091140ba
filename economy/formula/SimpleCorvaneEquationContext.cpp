/*
 * Keeps named values in a hash map for lookup and in a parallel list for their order; after
 * construction neither one gains or loses a name.
 */
#include "economy/formula/SimpleCorvaneEquationContext.h"

#include "engine/SystemExceptions.h"

namespace Moorfield::Frameworks::Corvane {

void SimpleCorvaneEquationContext::Add(const std::string& name, double value) {
    if (!_dictionary.emplace(name, value).second) {
        throw Engine::ArgumentException("An item with the same key has already been added. Key: " + name);
    }
    // Reached only once the map has taken the name, so a duplicate never enters the list.
    names_.push_back(name);
}

double SimpleCorvaneEquationContext::Resolve(const std::string& variableIdentifier) {
    const auto found = _dictionary.find(variableIdentifier);
    if (found == _dictionary.end()) {
        throw Engine::KeyNotFoundException("The given key '" + variableIdentifier +
                                           "' was not present in the dictionary.");
    }
    return found->second;
}

double SimpleCorvaneEquationContext::Resolve(const std::string&, const std::string&) {
    throw Engine::NotImplementedException("The method or operation is not implemented.");
}

const double* SimpleCorvaneEquationContext::VariableAddress(const std::string& variableIdentifier) {
    const auto found = _dictionary.find(variableIdentifier);
    // An unknown name gives null here, where Resolve throws. Rehashing does not move the map's
    // values.
    return found == _dictionary.end() ? nullptr : &found->second;
}

}  // namespace Moorfield::Frameworks::Corvane
