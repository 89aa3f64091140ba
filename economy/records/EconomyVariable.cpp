/*
 * Ties a variable's base value and its active modifiers to one change event, and gives evaluation
 * a working value to start from. Modifiers list and unlist themselves through ActivateModifier and
 * DeactivateModifier; a listing has a subscription only while a binder is held. Bind makes the
 * subscriptions for what is already listed, Unbind drops them, and SetBaseValue moves the base
 * value's subscription to the new value. They all end in InvokeDependencyValueChanged, which
 * passes the change on to whatever depends on the variable.
 */
#include "economy/records/EconomyVariable.h"

#include <algorithm>

#include "economy/records/Economy.h"
#include "economy/records/EconomyEvaluator.h"
#include "economy/records/EconomyModifier.h"

EconomyPropagationException::EconomyPropagationException(std::exception_ptr inner)
    : std::runtime_error("There was an error propagating an event."), _inner(std::move(inner)) {}

EconomyVariable::EconomyVariable() = default;

EconomyVariable::~EconomyVariable() = default;

std::shared_ptr<EconomyVariable> EconomyVariable::Create(const std::shared_ptr<Economy>& economy,
                                                         std::string name, int32_t baseValue) {
    auto variable = std::make_shared<EconomyVariable>();
    variable->name = std::move(name);
    variable->_economy = economy;
    variable->_baseValue.SetAsConstant(baseValue);
    return variable;
}

std::shared_ptr<EconomyVariable> EconomyVariable::Create(
    const std::shared_ptr<Economy>& economy, std::string name, std::string property,
    std::shared_ptr<EconomyBindingProviderReference> providerReference) {
    auto variable = std::make_shared<EconomyVariable>();
    variable->name = std::move(name);
    variable->_economy = economy;
    variable->_baseValue.SetAsPropertySubscription(std::move(property), std::move(providerReference));
    return variable;
}

void EconomyVariable::SetBaseValue(const EconomyValueWrapper& value) {
    IEconomyBinder* service = _boundEconomyService;
    if (service != nullptr) {
        // The old value is unbound before the assignment below overwrites it; afterwards there
        // would be nothing left to unbind.
        _baseValue.Unbind();
        _baseValueSubscription.Reset();
    }
    _baseValue = value;
    if (service != nullptr) {
        _baseValueSubscription = _baseValue.onValueChanged.Subscribe(
            [this](EconomyValueWrapper&) { InvokeDependencyValueChanged(); });
        _baseValue.Bind();
    }
}

std::vector<IEconomyDependency*> EconomyVariable::dependencies() {
    return {_activeModifiers.begin(), _activeModifiers.end()};
}

double EconomyVariable::EvaluateWorking(const EconomyContextValues*, const EconomyContextValues*) {
    return _workingValue;
}

double EconomyVariable::Evaluate() {
    return EconomyEvaluator::Evaluate(*this, nullptr, false);
}

void EconomyVariable::ResetWorkingValue() {
    _workingValue = _baseValue.ReadValue();
}

void EconomyVariable::ActivateModifier(EconomyModifier& modifier) {
    // A modifier activated twice is listed twice, with two subscriptions while bound. Each
    // deactivation takes off one of each, so the two lists stay in step.
    _activeModifiers.push_back(&modifier);
    if (_boundEconomyService != nullptr)
        SubscribeTo(modifier);
}

void EconomyVariable::DeactivateModifier(EconomyModifier& modifier) {
    if (_boundEconomyService != nullptr)
        UnsubscribeFrom(modifier);
    if (auto it = std::find(_activeModifiers.begin(), _activeModifiers.end(), &modifier);
        it != _activeModifiers.end())
        _activeModifiers.erase(it);
}

void EconomyVariable::SubscribeTo(EconomyModifier& modifier) {
    _modifierSubscriptions.emplace_back(&modifier,
                                        modifier.onDependencyValueChanged.Subscribe(
                                            [this](IEconomyDependency&) { InvokeDependencyValueChanged(); }));
}

void EconomyVariable::UnsubscribeFrom(EconomyModifier& modifier) {
    auto it = std::find_if(_modifierSubscriptions.begin(), _modifierSubscriptions.end(),
                           [&](const auto& entry) { return entry.first == &modifier; });
    if (it != _modifierSubscriptions.end())
        _modifierSubscriptions.erase(it);
}

void EconomyVariable::Bind(IEconomyBinder& binder) {
    // A second Bind is ignored, even with another binder; going on would subscribe to each
    // modifier twice.
    if (_boundEconomyService != nullptr)
        return;
    for (EconomyModifier* modifier : _activeModifiers)
        SubscribeTo(*modifier);
    _baseValueSubscription =
        _baseValue.onValueChanged.Subscribe([this](EconomyValueWrapper&) { InvokeDependencyValueChanged(); });
    _baseValue.Bind();
    _boundEconomyService = &binder;
}

void EconomyVariable::Unbind(IEconomyBinder&) {
    if (_boundEconomyService == nullptr)
        return;
    // The modifiers stay listed through all of this, so a later Bind subscribes to them again.
    _baseValue.Unbind();
    _baseValueSubscription.Reset();
    _modifierSubscriptions.clear();
    _boundEconomyService = nullptr;
}

void EconomyVariable::InvokeDependencyValueChanged() {
    // If A's event changes B and B's event comes back to A, A's second call returns here and the
    // loop ends.
    if (_isNotifying)
        return;
    _isNotifying = true;
    try {
        RaiseDependencyValueChanged();
    } catch (...) {
        // Cleared before the throw, or the variable would stay silent from then on. An error that
        // passes through several variables is wrapped by each, so inner() may hold another
        // EconomyPropagationException.
        _isNotifying = false;
        throw EconomyPropagationException(std::current_exception());
    }
    _isNotifying = false;
}
