#pragma once
// An economy item that has a value: variables, objects and equations.
//
// Threading: main thread only.

#include <map>
#include <string>

#include "economy/records/IEconomyDependency.h"

// Named working values handed to one evaluation (a business level, a purchase count).
using EconomyContextValues = std::map<std::string, double>;

class IEconomyEvaluable : public IEconomyDependency {
public:
    // The value on the current working values, without refreshing them. Either
    // map may be absent (null).
    virtual double EvaluateWorking(const EconomyContextValues* contextVariables,
                                   const EconomyContextValues* contextObjects) = 0;
};
