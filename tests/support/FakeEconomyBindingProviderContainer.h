#pragma once
// A design-data asset standing for a business or character data asset: it
// hands out the provider it was bound to, and raises onBound and onUnbound.

#include <memory>

#include "economy/records/IEconomyBindingProviderContainer.h"
#include "engine/Bundles.h"

namespace Testing {

class FakeEconomyBindingProviderContainer final : public Engine::Asset,
                                                  public IEconomyBindingProviderContainer {
public:
    static std::shared_ptr<FakeEconomyBindingProviderContainer> Create() {
        return std::make_shared<FakeEconomyBindingProviderContainer>();
    }

    IEconomyBindingProvider* GetEconomyBindingProvider() override { return provider; }
    void BindProvider(IEconomyBindingProvider* bound) {
        provider = bound;
        InvokeOnBound();
    }
    void UnbindProvider() {
        InvokeOnUnbound();
        provider = nullptr;
    }

    IEconomyBindingProvider* provider = nullptr;
};

}  // namespace Testing
