#pragma once
// The economy service as the items it binds see it (IEconomyBindable): the
// active economy whose names an equation resolves, the global name context of
// formulas (the binder is that context), and an equation's way in and out of
// its list. The economy service is the one binder; an item keeps the binder it
// was bound to and asks nothing of any service.
//
// Threading: main thread only.

#include <memory>

#include "economy/formula/ICorvaneEquationContext.h"

class Economy;
class EconomyEquation;

class IEconomyBinder : public Moorfield::Frameworks::Corvane::ICorvaneEquationContext {
public:
    // The active economy; null while none is.
    virtual const std::shared_ptr<Economy>& economy() const = 0;
    // Lists the equation and binds it to this binder.
    virtual void EnableEquation(EconomyEquation& equation) = 0;
    // Unbinds the equation and takes it off the list.
    virtual void DisableEquation(EconomyEquation& equation) = 0;
};
