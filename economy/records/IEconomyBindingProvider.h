#pragma once
// A runtime object whose properties formulas read: the player record, a
// business, a character or repeater. It registers with the economy service
// (EconomyService::RegisterEconomyProvider), which ties it to the economy's
// provider reference of the same concrete type and id. Which properties a
// type shows to formulas, and how they are read and written, is told once per
// concrete type (economy/model/EconomyProviderType.h).
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Event.h"

class IEconomyBindingProvider {
public:
    virtual ~IEconomyBindingProvider() = default;

    // The id the economy's provider references name this provider by.
    virtual int32_t GetEconomyID() = 0;

    // The provider's property-changed event, raised with the changed
    // property's name; null when the provider's type has none (then nothing
    // watches its properties).
    virtual Engine::Subscribable<const std::string&>* economyPropertyChanged() { return nullptr; }
};

// The hash that provider ids are made with from a data asset's name (over the
// name's UTF-16 code units; the same function that made the ids stored in the
// design data). "" gives 371857150, "a" 372029373, "abc" 1099313834.
int32_t GetEconomyStringHash(std::string_view name);
