/*
 * Ties a stored provider type name and id to a live provider. The type is looked up from its name
 * on demand, while Bind and Unbind set and clear the two borrowed pointers around their events.
 */
#include "economy/records/EconomyBindingProviderReference.h"

#include "economy/records/EconomyProviderType.h"

EconomyBindingProviderReference::EconomyBindingProviderReference() = default;
EconomyBindingProviderReference::~EconomyBindingProviderReference() = default;

std::shared_ptr<EconomyBindingProviderReference> EconomyBindingProviderReference::Create(
    std::string name, int32_t providerID, const EconomyProviderType* providerType,
    const std::shared_ptr<Economy>& economy) {
    auto reference = std::make_shared<EconomyBindingProviderReference>();
    reference->name = std::move(name);
    reference->_providerID = providerID;
    reference->SetProviderType(providerType);
    reference->_economy = economy;
    return reference;
}

// Looked up when first asked, so a provider type may register after the data loads.
const EconomyProviderType* EconomyBindingProviderReference::providerType() const {
    // A failed lookup leaves the pointer null, so the next call tries again; a found type is kept
    // and not searched for again.
    if (_providerType == nullptr && !_providerTypeName.empty())
        _providerType = EconomyProviderType::Find(_providerTypeName);
    return _providerType;
}

void EconomyBindingProviderReference::SetProviderType(const EconomyProviderType* type) {
    // Name and pointer change together: with a null type the name is emptied too, so
    // providerType() cannot bring the former type back.
    _providerType = type;
    _providerTypeName = type ? type->name() : std::string();
}

void EconomyBindingProviderReference::Bind(IEconomyBinder& service, IEconomyBindingProvider& provider) {
    // Both pointers are set before the event, so isBound() is already true for its handlers.
    _service = &service;
    _boundProvider = &provider;
    onBound.Invoke(*this);
}

void EconomyBindingProviderReference::Unbind() {
    onUnbound.Invoke(*this);
    _service = nullptr;
    _boundProvider = nullptr;
}
