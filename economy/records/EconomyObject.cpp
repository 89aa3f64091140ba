/*
 * Connects formulas to a runtime provider in two ways. Resolve pulls a property's value on demand
 * through the provider type's registered entry, while Bind and Listen turn the provider's change
 * reports into this object's own change event. Neither keeps the provider: both ask the container
 * for it when they run.
 */
#include "economy/records/EconomyObject.h"

#include "economy/records/EconomyEvaluator.h"
#include "economy/records/EconomyProviderType.h"

EconomyObject::EconomyObject() = default;
EconomyObject::~EconomyObject() = default;

std::shared_ptr<EconomyObject> EconomyObject::Create(const std::shared_ptr<Economy>& economy) {
    auto object = std::make_shared<EconomyObject>();
    object->_economy = economy;
    return object;
}

void EconomyObject::SetBindingProviderContainer(IEconomyBindingProviderContainer* container) {
    _bindingProviderContainer =
        Moorfield::Core::SerializedInterface<IEconomyBindingProviderContainer>(container);
}

// The object has no number of its own; formulas get theirs by property name through Resolve.
double EconomyObject::EvaluateWorking(const EconomyContextValues*, const EconomyContextValues*) {
    return 0;
}

double EconomyObject::Evaluate() {
    return EconomyEvaluator::Evaluate(*this, nullptr, false);
}

double EconomyObject::Resolve(const std::string& propertyName) {
    IEconomyBindingProviderContainer* container = bindingProviderContainer();
    IEconomyBindingProvider* provider = container ? container->GetEconomyBindingProvider() : nullptr;
    if (provider == nullptr)
        return 0;
    const EconomyProviderType* type = EconomyProviderType::Of(*provider);
    const EconomyProperty* property = type ? type->FindProperty(propertyName) : nullptr;
    // A property registered without the subscription mark reads as 0 here, just like an unknown
    // name.
    if (property == nullptr || !property->isSubscribable())
        return 0;
    return property->read(*provider);
}

void EconomyObject::Bind(IEconomyBinder&) {
    IEconomyBindingProviderContainer* container = bindingProviderContainer();
    if (container == nullptr)
        return;
    if (IEconomyBindingProvider* provider = container->GetEconomyBindingProvider()) {
        Listen(provider);
        return;
    }
    // No provider yet, so listening starts when the container reports one.
    _waitForBound = container->onBound.Subscribe([this](IEconomyBindingProviderContainer& bound) {
        _waitForBound.Reset();
        Listen(bound.GetEconomyBindingProvider());
    });
}

void EconomyObject::Unbind(IEconomyBinder&) {
    _waitForBound.Reset();
    _propertyChanged.Reset();
}

void EconomyObject::Listen(IEconomyBindingProvider* provider) {
    // Dropped before the null checks, so a missing provider or one without a change event leaves
    // no old subscription behind.
    _propertyChanged.Reset();
    if (provider == nullptr)
        return;
    // The property name is ignored: a change to one property makes formulas reading another
    // recompute too.
    if (Engine::Subscribable<const std::string&>* changed = provider->economyPropertyChanged())
        _propertyChanged = changed->Subscribe([this](const std::string&) { InvokeOnValueChanged(); });
}

void EconomyObject::InvokeOnValueChanged() {
    // A listener may recompute and change the provider again, which leads back here; the nested
    // call is dropped, which ends the loop.
    if (_isNotifying)
        return;
    _isNotifying = true;
    try {
        RaiseDependencyValueChanged();
    } catch (...) {
        // Without this reset a throwing listener would leave the flag set and silence the object
        // from then on.
        _isNotifying = false;
        throw;
    }
    _isNotifying = false;
}
