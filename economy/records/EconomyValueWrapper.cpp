/*
 * Gives a variable one way to read and write its base value, whether that is a stored number or a
 * provider's property. Reads and writes go to the provider while the reference is bound and the
 * property is found, and fall back to the stored number otherwise. Bind follows the reference's
 * bound and unbound events, and StartListening follows the provider itself, passing its reports on
 * through onValueChanged. Changing the kind of value stops all listening, so Bind has to be called
 * again afterwards.
 */
#include "economy/records/EconomyValueWrapper.h"

#include "data/records/RecordFields.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyProviderType.h"
#include "engine/Format.h"

MOORFIELD_ENUM_FIELD(EconomyValueWrapper::EconomyValueType);

EconomyValueWrapper::EconomyValueWrapper() = default;

EconomyValueWrapper::EconomyValueWrapper(int32_t value) {
    SetAsConstant(value);
}

EconomyValueWrapper::EconomyValueWrapper(std::string property,
                                         std::shared_ptr<EconomyBindingProviderReference> providerReference) {
    SetAsPropertySubscription(std::move(property), std::move(providerReference));
}

// The members left out keep their defaults, so a copy starts unbound with an empty cache.
EconomyValueWrapper::EconomyValueWrapper(const EconomyValueWrapper& other)
    : Engine::Record(other),
      _economyValueType(other._economyValueType),
      _storedValue(other._storedValue),
      _providerReference(other._providerReference),
      _propertyName(other._propertyName) {}

EconomyValueWrapper& EconomyValueWrapper::operator=(const EconomyValueWrapper& other) {
    // Self-assignment must return early, or it would end the wrapper's own subscriptions.
    if (this == &other)
        return *this;
    StopListening();
    _economyValueType = other._economyValueType;
    _storedValue = other._storedValue;
    _providerReference = other._providerReference;
    _propertyName = other._propertyName;
    // Both cache members are cleared together. With the type still set, an earlier failed look-up
    // would count as current and the new name would never be searched for.
    _propertyCache = nullptr;
    _propertyCacheType = nullptr;
    return *this;
}

EconomyValueWrapper::~EconomyValueWrapper() = default;

void EconomyValueWrapper::SetAsConstant(double value) {
    // Listening stops while the old reference is still held. No change event is raised here,
    // unlike in SetStoredValue.
    StopListening();
    _economyValueType = EconomyValueType::Stored;
    _storedValue = value;
    _providerReference = nullptr;
    _propertyName.clear();
    _propertyCache = nullptr;
    _propertyCacheType = nullptr;
}

void EconomyValueWrapper::SetAsPropertySubscription(
    std::string property, std::shared_ptr<EconomyBindingProviderReference> providerReference) {
    StopListening();
    _economyValueType = EconomyValueType::Property;
    _providerReference = std::move(providerReference);
    _propertyName = std::move(property);
    _propertyCache = nullptr;
    _propertyCacheType = nullptr;
    // Until the provider is bound, reads therefore give 0 and not a number left from an earlier
    // constant.
    _storedValue = 0;
}

const EconomyProperty* EconomyValueWrapper::Property() {
    const EconomyProviderType* type = _providerReference ? _providerReference->providerType() : nullptr;
    // A failed look-up is remembered as well: the cache stays null for that type and is not
    // searched again until the type changes or the cache is cleared.
    if (type != _propertyCacheType || (_propertyCache && _propertyCache->name != _propertyName)) {
        _propertyCacheType = type;
        _propertyCache = type ? type->FindProperty(_propertyName) : nullptr;
    }
    return _propertyCache;
}

double EconomyValueWrapper::ReadValue() {
    // Binding alone is not enough: when the provider's type is unregistered or lacks the property,
    // the stored value is returned.
    if (isPropertySubscription() && _providerReference && _providerReference->isBound())
        if (const EconomyProperty* property = Property())
            return property->read(*_providerReference->boundProvider());
    return _storedValue;
}

void EconomyValueWrapper::UpdateValue(double value) {
    if (isPropertySubscription() && _providerReference && _providerReference->isBound())
        if (const EconomyProperty* property = Property(); property && property->write) {
            // No event is raised here; listeners hear of the write when the provider reports it.
            property->write(*_providerReference->boundProvider(), value);
            return;
        }
    // Also taken for a bound property that has no setter, which leaves the provider untouched.
    SetStoredValue(value);
}

void EconomyValueWrapper::SetStoredValue(double value) {
    _storedValue = value;
    onValueChanged.Invoke(*this);
}

// Listens exactly while the wrapper is bound and its reference is: a
// provider that registers later is picked up, and one that goes is let go.
void EconomyValueWrapper::Bind() {
    if (!isPropertySubscription() || !_providerReference)
        return;
    // Both subscriptions stay in place after the first provider, so the wrapper can follow the
    // reference through repeated binding and unbinding.
    _waitForBound =
        _providerReference->onBound.Subscribe([this](EconomyBindingProviderReference&) { StartListening(); });
    _waitForUnbound = _providerReference->onUnbound.Subscribe(
        [this](EconomyBindingProviderReference&) { _propertyChanged.Reset(); });
    // A reference bound earlier may not announce itself again, so that case is handled at once.
    if (_providerReference->isBound())
        StartListening();
}

void EconomyValueWrapper::Unbind() {
    // A constant has nothing to stop, since SetAsConstant already ended every subscription.
    if (!isPropertySubscription())
        return;
    StopListening();
}

void EconomyValueWrapper::StartListening() {
    // Cleared first, so a reference that binds again leaves no listener on the previous provider.
    _propertyChanged.Reset();
    if (!_providerReference || !_providerReference->isBound())
        return;
    Engine::Subscribable<const std::string&>* changed =
        _providerReference->boundProvider()->economyPropertyChanged();
    // Without a change event the property can still be read, but its changes go unannounced.
    if (changed == nullptr)
        return;
    _propertyChanged = changed->Subscribe([this](const std::string& propertyName) {
        // The provider reports all its properties through one event, so other names are filtered
        // out.
        if (propertyName == _propertyName)
            onValueChanged.Invoke(*this);
    });
}

void EconomyValueWrapper::StopListening() {
    _waitForBound.Reset();
    _waitForUnbound.Reset();
    _propertyChanged.Reset();
}

std::string EconomyValueWrapper::ToString() {
    return Engine::Format("{0}", ReadValue());
}

std::vector<Engine::FieldDescription> EconomyValueWrapper::SerialisedFields() {
    using Engine::Fields;
    // These are the same four members that copying carries over; Bind and Property rebuild the
    // rest at run time.
    return {
        Fields::Field("_economyValueType", &EconomyValueWrapper::_economyValueType, EconomyValueType::Stored),
        Fields::Field("_storedValue", &EconomyValueWrapper::_storedValue),
        Fields::Field("_providerReference", &EconomyValueWrapper::_providerReference),
        Fields::Field("_propertyName", &EconomyValueWrapper::_propertyName)};
}
