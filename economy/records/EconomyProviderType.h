#pragma once
// The economy's view of one concrete provider type: the name its provider
// references store, and its properties by name, each read as a double and,
// when it can be set, written from one. A provider type registers once
// (static registration or an idempotent set-up call) before its providers
// register with the economy service:
//
//   EconomyProviderType::Register<Business>("Business", {
//       EconomyProperty::Of<Business>("level", EconomySubscriptionAttribute("level"),
//                                     &Business::level, &Business::SetLevel)});
//
// A property without the subscription mark can still feed a variable that
// names it in its value wrapper; only marked properties answer economy objects.
//
// Threading: registration on the main thread before use; look-ups main thread.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "economy/records/EconomySubscriptionAttribute.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/SystemExceptions.h"

struct EconomyProperty {
    std::string name;
    // The formula-subscription mark; none for a property only variables read.
    std::optional<EconomySubscriptionAttribute> subscription;
    std::function<double(IEconomyBindingProvider&)> read;
    // Empty for a property that cannot be set.
    std::function<void(IEconomyBindingProvider&, double)> write;

    bool isSubscribable() const { return subscription.has_value(); }

    // A double in the property's own type: integers round half to even and
    // raise Engine::OverflowException outside their range (NaN included);
    // booleans are true for anything but 0.
    template <class V>
    static V FromDouble(double value);

    // A property of provider type T read by `get` (a member function or any
    // callable taking T&) and, optionally, written by `set` (taking T& and the
    // value in the getter's type).
    template <class T, class Get, class Set = std::nullptr_t>
    static EconomyProperty Of(std::string name, std::optional<EconomySubscriptionAttribute> subscription,
                              Get get, Set set = nullptr);
};

class EconomyProviderType {
public:
    const std::string& name() const { return _name; }
    std::type_index type() const { return _type; }
    const std::vector<EconomyProperty>& properties() const { return _properties; }
    // The property of that name, or null.
    const EconomyProperty* FindProperty(std::string_view propertyName) const;

    // Registers (or replaces) the entry of a C++ type under a stored name.
    static const EconomyProviderType& Register(std::type_index type, std::string name,
                                               std::vector<EconomyProperty> properties);
    template <class T>
    static const EconomyProviderType& Register(std::string name, std::vector<EconomyProperty> properties) {
        return Register(typeid(T), std::move(name), std::move(properties));
    }
    // By stored name or by C++ type; null when none registered.
    static const EconomyProviderType* Find(std::string_view name);
    static const EconomyProviderType* Find(std::type_index type);
    // The entry of the provider's concrete type.
    static const EconomyProviderType* Of(IEconomyBindingProvider& provider) {
        return Find(std::type_index(typeid(provider)));
    }

private:
    EconomyProviderType(std::type_index type, std::string name, std::vector<EconomyProperty> properties)
        : _type(type), _name(std::move(name)), _properties(std::move(properties)) {}

    std::type_index _type;
    std::string _name;
    std::vector<EconomyProperty> _properties;
};

// --- implementation -----------------------------------------------------------

template <class V>
V EconomyProperty::FromDouble(double value) {
    if constexpr (std::is_same_v<V, bool>) {
        return value != 0;
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<V>(value);
    } else {
        static_assert(std::is_integral_v<V>, "an economy property is a number or a boolean");
        const double rounded = std::nearbyint(value);
        // The upper bound is exclusive: max() + 1 is a power of two, exact in a double.
        if (!(rounded >= double(std::numeric_limits<V>::min()) &&
              rounded < double(std::numeric_limits<V>::max()) + 1.0))
            throw Engine::OverflowException("Value was either too large or too small for an integer.");
        return static_cast<V>(rounded);
    }
}

template <class T, class Get, class Set>
EconomyProperty EconomyProperty::Of(std::string name,
                                    std::optional<EconomySubscriptionAttribute> subscription, Get get,
                                    Set set) {
    using Value = std::decay_t<std::invoke_result_t<Get, T&>>;
    static_assert(std::is_arithmetic_v<Value>, "an economy property is a number or a boolean");
    EconomyProperty property;
    property.name = std::move(name);
    property.subscription = std::move(subscription);
    property.read = [get](IEconomyBindingProvider& provider) {
        return static_cast<double>(std::invoke(get, dynamic_cast<T&>(provider)));
    };
    if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
        property.write = [set](IEconomyBindingProvider& provider, double value) {
            std::invoke(set, dynamic_cast<T&>(provider), FromDouble<Value>(value));
        };
    }
    return property;
}
