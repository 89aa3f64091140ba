#pragma once
// The economy's handle on one runtime provider: its concrete type (stored by
// the name the type registered under, economy/model/EconomyProviderType.h) and
// its id. While the provider is registered with the economy service the
// reference is bound to it; variables and objects that read the provider
// start and stop listening on the reference's onBound and onUnbound.
// onUnbound runs before the provider is dropped, so its handlers still see it.
//
// A stored type name that no type has registered under matches no provider.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/EconomyAssetLink.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/Bundles.h"
#include "engine/Event.h"

class Economy;
class IEconomyBinder;
class EconomyProviderType;

class EconomyBindingProviderReference : public Engine::Asset {
public:
    EconomyBindingProviderReference();
    ~EconomyBindingProviderReference() override;

    // A new in-memory reference.
    static std::shared_ptr<EconomyBindingProviderReference> Create(std::string name, int32_t providerID,
                                                                   const EconomyProviderType* providerType,
                                                                   const std::shared_ptr<Economy>& economy);

    Engine::OwnedEvent<EconomyBindingProviderReference, EconomyBindingProviderReference&> onBound;
    Engine::OwnedEvent<EconomyBindingProviderReference, EconomyBindingProviderReference&> onUnbound;

    std::shared_ptr<Economy> economy() const { return _economy.lock(); }
    void SetEconomy(const std::shared_ptr<Economy>& economy) { _economy = economy; }
    int32_t providerID() const { return _providerID; }
    void SetProviderID(int32_t id) { _providerID = id; }
    // The registered type of the stored name; null when none has registered.
    const EconomyProviderType* providerType() const;
    void SetProviderType(const EconomyProviderType* type);
    const std::string& providerTypeName() const { return _providerTypeName; }

    IEconomyBindingProvider* boundProvider() const { return _boundProvider; }
    IEconomyBinder* service() const { return _service; }
    bool isBound() const { return _service != nullptr && _boundProvider != nullptr; }

    // Stores both, then raises onBound.
    void Bind(IEconomyBinder& service, IEconomyBindingProvider& provider);
    // Raises onUnbound, then drops both.
    void Unbind();

private:
    friend void RegisterEconomyAssetTypes();

    EconomyWeakAssetLink<Economy> _economy;
    int32_t _providerID = 0;
    std::string _providerTypeName;
    mutable const EconomyProviderType* _providerType = nullptr;
    IEconomyBindingProvider* _boundProvider = nullptr;
    IEconomyBinder* _service = nullptr;
};
