#pragma once
// The base value of an economy variable: a stored number, or a property of a
// runtime provider named through a provider reference. A property value is
// read from the provider while the reference is bound, and is the stored
// number otherwise (0 unless set). While bound to the service, the wrapper
// watches its provider's property-changed event and raises onValueChanged when
// its own property changes.
//
// Serialised inside its variable: "_economyValueType" (0 stored, 1 property),
// "_storedValue", "_providerReference", "_propertyName". A copy takes those
// and nothing of the runtime state (handlers, cache, subscriptions).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/EconomyAssetLink.h"
#include "engine/Event.h"
#include "engine/Fields.h"

class EconomyBindingProviderReference;
class EconomyProviderType;
struct EconomyProperty;

class EconomyValueWrapper : public Engine::Record {
public:
    enum class EconomyValueType : int32_t { Stored = 0, Property = 1 };

    EconomyValueWrapper();
    // A stored whole number (as SetAsConstant).
    explicit EconomyValueWrapper(int32_t value);
    // A provider property (as SetAsPropertySubscription).
    EconomyValueWrapper(std::string property,
                        std::shared_ptr<EconomyBindingProviderReference> providerReference);
    EconomyValueWrapper(const EconomyValueWrapper& other);
    EconomyValueWrapper& operator=(const EconomyValueWrapper& other);
    ~EconomyValueWrapper() override;

    Engine::OwnedEvent<EconomyValueWrapper, EconomyValueWrapper&> onValueChanged;

    void SetAsConstant(double value);
    void SetAsPropertySubscription(std::string property,
                                   std::shared_ptr<EconomyBindingProviderReference> providerReference);
    bool isPropertySubscription() const { return _economyValueType == EconomyValueType::Property; }

    // The value now: the bound provider's property, else the stored value.
    double ReadValue();
    // Writes the bound provider's property (its own change event follows), or
    // else the stored value (raising onValueChanged).
    void UpdateValue(double value);
    // Sets the stored value and raises onValueChanged, whatever the type.
    void SetStoredValue(double value);

    // Starts and stops watching the provider's property (property values only).
    void Bind();
    void Unbind();

    // The value read now, in "en-US".
    std::string ToString();

    EconomyValueType economyValueType() const { return _economyValueType; }
    double storedValue() const { return _storedValue; }
    const std::shared_ptr<EconomyBindingProviderReference>& providerReference() const {
        return _providerReference;
    }
    const std::string& propertyName() const { return _propertyName; }

    static std::vector<Engine::FieldDescription> SerialisedFields();

private:
    // The property of the reference's provider type, looked up once per type.
    const EconomyProperty* Property();
    void StartListening();
    void StopListening();

    EconomyValueType _economyValueType = EconomyValueType::Stored;
    double _storedValue = 0;
    EconomyAssetLink<EconomyBindingProviderReference> _providerReference;
    std::string _propertyName;

    const EconomyProperty* _propertyCache = nullptr;
    const EconomyProviderType* _propertyCacheType = nullptr;
    Engine::Subscription _waitForBound;
    Engine::Subscription _waitForUnbound;
    Engine::Subscription _propertyChanged;
};
