#pragma once
// A design-data asset whose runtime counterpart is an economy provider (a
// business or character data asset). Economy objects name the container; the
// container hands out its provider once one exists and says when it is bound
// and unbound.
//
// Threading: main thread only.

#include "economy/records/IEconomyBindingProvider.h"
#include "engine/Event.h"

class IEconomyBindingProviderContainer {
public:
    IEconomyBindingProviderContainer() = default;
    IEconomyBindingProviderContainer(const IEconomyBindingProviderContainer&) = delete;
    IEconomyBindingProviderContainer& operator=(const IEconomyBindingProviderContainer&) = delete;
    virtual ~IEconomyBindingProviderContainer() = default;

    Engine::OwnedEvent<IEconomyBindingProviderContainer, IEconomyBindingProviderContainer&> onBound;
    Engine::OwnedEvent<IEconomyBindingProviderContainer, IEconomyBindingProviderContainer&> onUnbound;

    void InvokeOnBound() { onBound.Invoke(*this); }
    void InvokeOnUnbound() { onUnbound.Invoke(*this); }

    // The runtime provider, or null while there is none.
    virtual IEconomyBindingProvider* GetEconomyBindingProvider() = 0;
};
