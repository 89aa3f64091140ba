/*
 * Binds an economy's variables, objects, equations and providers together and answers formula
 * names from them. SetEconomy takes the old economy down and fills the name tables from the new
 * one; Resolve and VariableAddress then look names up there. Providers come in through the
 * class-wide functions, which pass them to the main service or queue them until SetMain names one;
 * RefreshBindingListeners then calls the listeners whose providers are all held. The tables, the
 * equation list and the provider list hold raw pointers, so whatever they point at must be taken
 * out before it is destroyed.
 */
#include "economy/model/EconomyService.h"

#include <algorithm>
#include <exception>

#include "app/ResetQueue.h"
#include "core/Debug.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyObject.h"
#include "economy/records/EconomyProviderType.h"
#include "economy/records/EconomyVariable.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"

namespace {

// State shared by the static functions. The pending list is filled only while main is null, and
// its raw pointers own nothing, so a queued provider must be unregistered before it is destroyed.
struct ClassWide {
    EconomyService* main = nullptr;
    EconomyService::ProviderList pending;
    // In the order added.
    std::vector<
        std::pair<std::shared_ptr<const EconomyService::ProviderList>, EconomyService::BindingListener>>
        listeners;
};

ClassWide& Shared() {
    return Engine::Wired<ClassWide>("economy");
}

// The main service is also where unbound equations bind themselves.
void SetMainSlot(EconomyService* service) {
    Shared().main = service;
    EconomyEquation::SetDefaultBinder(service);
}

[[noreturn]] void ThrowKeyNotFound(const std::string& key) {
    throw Engine::KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
}

}  // namespace

EconomyService::EconomyService() = default;

// Everything that still points back here is cut loose: the economy first, then leftover equations,
// then provider references, and last the main slot. DropEconomy runs inside a try because an
// exception leaving a destructor ends the program.
EconomyService::~EconomyService() {
    ResetQueue::Dequeue(this);
    try {
        DropEconomy();
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError(std::string("EconomyService: ") + e.what());
    }
    // Loops over a copy, so a handler that changes the member list while equations unbind cannot
    // invalidate the iteration.
    for (EconomyEquation* equation : std::vector<EconomyEquation*>(_economyEquations))
        equation->Unbind(*this);
    _economyEquations.clear();
    // No reference may keep pointing at a service that is gone.
    for (const ProviderBinding& binding : std::vector<ProviderBinding>(_economyProviders))
        if (binding.first->service() == this)
            binding.first->Unbind();
    _economyProviders.clear();
    if (Shared().main == this)
        SetMainSlot(nullptr);
}

// --- class-wide ---------------------------------------------------------------

EconomyService* EconomyService::main() {
    return Shared().main;
}

void EconomyService::SetMain(EconomyService* service) {
    ClassWide& shared = Shared();
    // The slot is filled before the queue is drained, so a provider registered during the loop
    // goes straight to the service and not back into the queue.
    SetMainSlot(service);
    if (service == nullptr)
        return;
    const ProviderList pending = std::move(shared.pending);
    shared.pending.clear();
    for (IEconomyBindingProvider* provider : pending) {
        // One provider that fails is logged and the rest are still registered; it does not go back
        // into the queue.
        try {
            service->_RegisterEconomyProvider(*provider);
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogError(std::string("EconomyService: ") + e.what());
        }
    }
    RefreshBindingListeners();
}

void EconomyService::RegisterEconomyProvider(IEconomyBindingProvider& provider) {
    ClassWide& shared = Shared();
    if (shared.main == nullptr) {
        shared.pending.push_back(&provider);
        return;
    }
    shared.main->_RegisterEconomyProvider(provider);
    RefreshBindingListeners();
}

void EconomyService::UnregisterEconomyProvider(IEconomyBindingProvider& provider) {
    ClassWide& shared = Shared();
    if (shared.main != nullptr) {
        shared.main->_UnregisterEconomyProvider(provider);
        return;
    }
    if (auto it = std::find(shared.pending.begin(), shared.pending.end(), &provider);
        it != shared.pending.end())
        shared.pending.erase(it);
}

// True for a queued provider as well as one the main service holds; a provider held only by some
// other service gives false.
bool EconomyService::IsRegistered(IEconomyBindingProvider& provider) {
    const ClassWide& shared = Shared();
    if (std::find(shared.pending.begin(), shared.pending.end(), &provider) != shared.pending.end())
        return true;
    return shared.main != nullptr && shared.main->HoldsProvider(provider);
}

void EconomyService::ListenForProviderBindings(std::shared_ptr<const ProviderList> providers,
                                               BindingListener onBound) {
    ClassWide& shared = Shared();
    // Lists are compared by pointer, so two lists with the same providers count as different keys.
    // The callback does not run here, even if all its providers are already held; it waits for the
    // next refresh.
    for (const auto& [list, callback] : shared.listeners)
        if (list == providers)
            throw Engine::ArgumentException("An item with the same key has already been added.");
    shared.listeners.emplace_back(std::move(providers), std::move(onBound));
}

void EconomyService::RefreshBindingListeners() {
    ClassWide& shared = Shared();
    EconomyService* service = shared.main;
    if (service == nullptr)
        return;
    // Taken out before any is called, so a callback that registers more
    // providers (and so refreshes again) never calls one twice.
    std::vector<std::pair<std::shared_ptr<const ProviderList>, BindingListener>> ready;
    for (auto it = shared.listeners.begin(); it != shared.listeners.end();) {
        // An empty list passes at once, and a null entry keeps its listener waiting as long as it
        // is there.
        const bool allBound = std::all_of(
            it->first->begin(), it->first->end(),
            [&](IEconomyBindingProvider* p) { return p != nullptr && service->HoldsProvider(*p); });
        if (allBound) {
            ready.push_back(std::move(*it));
            it = shared.listeners.erase(it);
        } else {
            ++it;
        }
    }
    // One listener that throws does not cost the others their call.
    for (auto& [list, callback] : ready) {
        // An empty callback is dropped without a call; its listener was already removed above.
        if (!callback)
            continue;
        try {
            callback(*list);
        } catch (const std::exception& e) {
            Moorfield::Core::Debug::LogException(e);
        }
    }
}

const EconomyService::ProviderList& EconomyService::pendingProviders() {
    return Shared().pending;
}

// --- per service ----------------------------------------------------------------

bool EconomyService::HoldsProvider(const IEconomyBindingProvider& provider) const {
    return std::any_of(_economyProviders.begin(), _economyProviders.end(),
                       [&](const ProviderBinding& binding) { return binding.second == &provider; });
}

void EconomyService::_RegisterEconomyProvider(IEconomyBindingProvider& provider) {
    // Without an active economy, or when the economy has no reference for this type and ID, the
    // provider is ignored: nothing is queued and nothing thrown.
    if (!_economy)
        return;
    std::shared_ptr<EconomyBindingProviderReference> reference = _economy->GetReferenceForProviderTypeAndID(
        EconomyProviderType::Of(provider), provider.GetEconomyID());
    if (!reference)
        return;
    for (const ProviderBinding& binding : _economyProviders)
        if (binding.first == reference)
            throw Engine::ArgumentException("An item with the same key has already been added.");
    // Listed before Bind, so handlers that run during binding already find the provider here.
    _economyProviders.emplace_back(reference, &provider);
    reference->Bind(*this, provider);
}

void EconomyService::_UnregisterEconomyProvider(IEconomyBindingProvider& provider) {
    // Wherever it is held, not only under the active economy's reference: a
    // provider registered under an economy switched away from still binds
    // that economy's reference, which would hand the provider (destroyed by
    // then) to the economy's variables when it is active again.
    std::vector<std::shared_ptr<EconomyBindingProviderReference>> held;
    // Copies of the shared pointers keep each reference alive through its Unbind, even if a
    // handler drops it from the list.
    for (const ProviderBinding& binding : _economyProviders)
        if (binding.second == &provider)
            held.push_back(binding.first);
    // Searches afresh on each call, since an iterator kept across Unbind could be invalid.
    const auto holding = [&](const std::shared_ptr<EconomyBindingProviderReference>& reference) {
        return std::find_if(_economyProviders.begin(), _economyProviders.end(),
                            [&](const ProviderBinding& binding) {
                                return binding.first == reference && binding.second == &provider;
                            });
    };
    for (const std::shared_ptr<EconomyBindingProviderReference>& reference : held) {
        if (holding(reference) == _economyProviders.end())
            continue;
        reference->Unbind();
        // Handlers of the unbinding may have changed the list.
        if (auto it = holding(reference); it != _economyProviders.end())
            _economyProviders.erase(it);
    }
}

// Passing the economy that is already active takes it down and sets it up again; passing null
// leaves the service with none and logs an error.
void EconomyService::SetEconomy(std::shared_ptr<Economy> economy) {
    DropEconomy();
    // Equations bound while no economy was active hold none of its names:
    // they bind again, to the new economy, on their next use.
    for (EconomyEquation* equation : std::vector<EconomyEquation*>(_economyEquations))
        equation->Unbind(*this);
    _economyEquations.clear();

    _economy = std::move(economy);
    if (!_economy) {
        Moorfield::Core::Debug::LogError("EconomyService: Failed to set an active economy.");
        return;
    }
    ActivateEconomy(*_economy);
}

void EconomyService::DropEconomy() {
    if (!_economy)
        return;
    // The local pointer keeps the economy alive while it is taken down, and the member is already
    // empty, so a provider registered by a handler in the meantime is ignored.
    const std::shared_ptr<Economy> economy = std::move(_economy);
    _economy.reset();
    DeactivateEconomy(*economy);
}

void EconomyService::ActivateEconomy(Economy& economy) {
    for (const std::shared_ptr<EconomyVariable>& variable : economy.variables()) {
        if (!variable)
            continue;
        // The first variable of a name wins.
        const std::string name(EconomyAssetName(*variable));
        // Two variables named "gold" leave one map entry and one listed name, so both tables stay
        // in step.
        if (_economyVariables.emplace(name, variable.get()).second)
            _variableNames.push_back(name);
    }
    for (const auto& object : economy.subscribedObjects()) {
        if (!object)
            continue;
        if (!_economyObjects.emplace(object->identifier(), object.get()).second)
            throw Engine::ArgumentException("An item with the same key has already been added. Key: " +
                                            object->identifier());
        _objectNames.push_back(object->identifier());
    }
    // Bound only after all names are in, so an item can look up variables and objects from its
    // Bind.
    for (IEconomyBindable* item : economy.bindableItems())
        item->Bind(*this);
}

// Runs opposite to ActivateEconomy: equations and items unbind while the names can still be found,
// and only then are the names removed.
void EconomyService::DeactivateEconomy(Economy& economy) {
    for (EconomyEquation* equation : std::vector<EconomyEquation*>(_economyEquations))
        equation->Unbind(*this);
    for (IEconomyBindable* item : economy.bindableItems())
        item->Unbind(*this);
    for (const std::shared_ptr<EconomyVariable>& variable : economy.variables()) {
        if (!variable)
            continue;
        const std::string name(EconomyAssetName(*variable));
        // For a repeated name the second erase returns 0 and the list is left alone.
        if (_economyVariables.erase(name) != 0)
            std::erase(_variableNames, name);
    }
    for (const auto& object : economy.subscribedObjects()) {
        if (!object || _economyObjects.erase(object->identifier()) == 0)
            continue;
        std::erase(_objectNames, object->identifier());
    }
    _economyEquations.clear();
}

// Enabling twice lists the equation once but calls Bind both times.
void EconomyService::EnableEquation(EconomyEquation& equation) {
    if (std::find(_economyEquations.begin(), _economyEquations.end(), &equation) == _economyEquations.end())
        _economyEquations.push_back(&equation);
    equation.Bind(*this);
}

void EconomyService::DisableEquation(EconomyEquation& equation) {
    equation.Unbind(*this);
    // Searched after Unbind, so that a change to the list during unbinding does no harm.
    if (auto it = std::find(_economyEquations.begin(), _economyEquations.end(), &equation);
        it != _economyEquations.end())
        _economyEquations.erase(it);
}

// Compares the reference's type and ID rather than asking the provider; types match by pointer,
// and the first match wins.
IEconomyBindingProvider* EconomyService::GetEconomyProviderByTypeAndId(
    const EconomyProviderType* providerType, int32_t providerID) const {
    for (const ProviderBinding& binding : _economyProviders)
        if (binding.first->providerID() == providerID && binding.first->providerType() == providerType)
            return binding.second;
    return nullptr;
}

EconomyVariable* EconomyService::GetEconomyVariable(const std::string& name) const {
    auto it = _economyVariables.find(name);
    return it == _economyVariables.end() ? nullptr : it->second;
}

EconomyObject* EconomyService::GetEconomyObject(const std::string& identifier) const {
    auto it = _economyObjects.find(identifier);
    return it == _economyObjects.end() ? nullptr : it->second;
}

// An unknown name throws here, while VariableAddress answers it with null.
double EconomyService::Resolve(const std::string& variableIdentifier) {
    EconomyVariable* variable = GetEconomyVariable(variableIdentifier);
    if (variable == nullptr)
        ThrowKeyNotFound(variableIdentifier);
    return variable->workingValue();
}

double EconomyService::Resolve(const std::string& objectIdentifier, const std::string& variableIdentifier) {
    EconomyObject* object = GetEconomyObject(objectIdentifier);
    if (object == nullptr)
        ThrowKeyNotFound(objectIdentifier);
    return object->Resolve(variableIdentifier);
}

const double* EconomyService::VariableAddress(const std::string& variableIdentifier) {
    EconomyVariable* variable = GetEconomyVariable(variableIdentifier);
    return variable ? variable->workingValueAddress() : nullptr;
}

void EconomyService::Reset() {
    DropEconomy();
    ClassWide& shared = Shared();
    // Another service's claim to the main slot is left alone, but the shared queue and listeners
    // are cleared even then.
    if (shared.main == this)
        SetMainSlot(nullptr);
    // Providers and callbacks of the old game's records must not reach the next main service.
    shared.pending.clear();
    shared.listeners.clear();
}
