#pragma once
// Something whose result can change and that others recompute from: economy
// variables, objects, equations and modifiers. Each raises its change event
// with itself when its result may have changed, and lists the items its own
// result depends on.
//
// Threading: main thread only.

#include <functional>
#include <vector>

#include "engine/Event.h"

class IEconomyDependency;

// Told the dependency whose result changed.
using DependencyResultChangedDelegate = std::function<void(IEconomyDependency&)>;

class IEconomyDependency {
public:
    IEconomyDependency() = default;
    IEconomyDependency(const IEconomyDependency&) = delete;
    IEconomyDependency& operator=(const IEconomyDependency&) = delete;
    virtual ~IEconomyDependency() = default;

    // Raised with this item whenever its result may have changed.
    Engine::OwnedEvent<IEconomyDependency, IEconomyDependency&> onDependencyValueChanged;

    // The items this one's result is computed from, in order.
    virtual std::vector<IEconomyDependency*> dependencies() = 0;

protected:
    void RaiseDependencyValueChanged() { onDependencyValueChanged.Invoke(*this); }
};
