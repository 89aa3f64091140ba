#pragma once
// A named number of the economy. Its base value is a stored number or a
// provider property (EconomyValueWrapper); its working value is the base value
// after the active modifiers of the latest evaluation pass (EconomyEvaluator).
// Formulas read working values; Evaluate runs a pass first.
//
// While bound to the economy service the variable listens to its base value
// and to each active modifier, and raises its change event when either
// changes. The event is guarded against re-entry, so a chain of dependencies
// that comes back to a variable already notifying ends there; a handler that
// throws surfaces as "There was an error propagating an event.".
//
// Threading: main thread only.

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/records/EconomyAssetLink.h"
#include "economy/records/EconomyValueWrapper.h"
#include "economy/records/IEconomyBindable.h"
#include "economy/records/IEconomyEvaluable.h"
#include "engine/Bundles.h"

class Economy;
class EconomyModifier;

// What a failing change handler surfaces as; the handler's error is kept.
class EconomyPropagationException : public std::runtime_error {
public:
    explicit EconomyPropagationException(std::exception_ptr inner);
    std::exception_ptr inner() const { return _inner; }

private:
    std::exception_ptr _inner;
};

class EconomyVariable : public Engine::Asset, public IEconomyEvaluable, public IEconomyBindable {
public:
    EconomyVariable();
    ~EconomyVariable() override;

    // A new in-memory variable of that economy with a stored whole number.
    static std::shared_ptr<EconomyVariable> Create(const std::shared_ptr<Economy>& economy, std::string name,
                                                   int32_t baseValue);
    // A new in-memory variable whose base value is the provider's property.
    static std::shared_ptr<EconomyVariable> Create(
        const std::shared_ptr<Economy>& economy, std::string name, std::string property,
        std::shared_ptr<EconomyBindingProviderReference> providerReference);

    std::shared_ptr<Economy> economy() const { return _economy.lock(); }
    void SetEconomy(const std::shared_ptr<Economy>& economy) { _economy = economy; }
    EconomyValueWrapper& baseValue() { return _baseValue; }
    // Replaces the base value (rebinding it when the variable is bound).
    void SetBaseValue(const EconomyValueWrapper& value);

    // The active modifiers, in activation order.
    std::vector<IEconomyDependency*> dependencies() override;
    const std::vector<EconomyModifier*>& activeModifiers() const { return _activeModifiers; }

    // The working value; both maps are ignored.
    double EvaluateWorking(const EconomyContextValues* contextVariables,
                           const EconomyContextValues* contextObjects) override;
    double workingValue() const { return _workingValue; }
    // Where the working value lives, for formulas that read it without a look-up.
    const double* workingValueAddress() const { return &_workingValue; }
    // The current value: one evaluation pass with this variable as its target.
    double Evaluate();
    // Working value = base value read now.
    void ResetWorkingValue();

    // Called by the modifier when it switches on and off.
    void ActivateModifier(EconomyModifier& modifier);
    void DeactivateModifier(EconomyModifier& modifier);

    void Bind(IEconomyBinder& binder) override;
    void Unbind(IEconomyBinder& binder) override;
    IEconomyBinder* boundEconomyService() const { return _boundEconomyService; }

    void InvokeDependencyValueChanged();

private:
    friend class EconomyModifier;  // a modifier's Apply sets the working value
    friend void RegisterEconomyAssetTypes();

    void SubscribeTo(EconomyModifier& modifier);
    void UnsubscribeFrom(EconomyModifier& modifier);

    EconomyWeakAssetLink<Economy> _economy;
    double _workingValue = 0;
    EconomyValueWrapper _baseValue;
    IEconomyBinder* _boundEconomyService = nullptr;
    std::vector<EconomyModifier*> _activeModifiers;
    // One subscription for each listing of a modifier while bound.
    std::vector<std::pair<EconomyModifier*, Engine::Subscription>> _modifierSubscriptions;
    Engine::Subscription _baseValueSubscription;
    bool _isNotifying = false;
};
