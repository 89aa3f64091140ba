#pragma once
// The economy service: holds the active economy of the current world, indexes
// its variables by name and its objects by identifier for formulas (it is
// their global name context), binds them so that changes travel, keeps the
// equations bound to it, and ties runtime providers to the economy's provider
// references. One main service serves the whole game (EconomyServiceBehaviour
// makes it); providers registered while there is none wait in a pending list
// and are handed over when one is set.
//
// A game reset deactivates the economy, clears main and empties the pending
// list and the binding listeners, so nothing of the old game (providers,
// callbacks of its records) reaches the next main service.
//
// Threading: main thread only; the class-wide lists are unguarded.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/ports/IResettable.h"
#include "economy/records/EconomyDisplayFormats.h"
#include "economy/records/IEconomyBinder.h"

class Economy;
class EconomyEquation;
class EconomyVariable;
class EconomyObject;
class EconomyBindingProviderReference;
class EconomyProviderType;
class IEconomyBindingProvider;

class EconomyService final : public IEconomyBinder, public IResettable {
public:
    using ProviderList = std::vector<IEconomyBindingProvider*>;

    // The display formats of modifier values a service starts with.
    static constexpr const char* kRawDisplayStringFormat = EconomyDisplayFormats::kRaw;
    static constexpr const char* kPercentDisplayStringFormat = EconomyDisplayFormats::kPercent;
    static constexpr const char* kFullPercentDisplayStringFormat = EconomyDisplayFormats::kFullPercent;
    static constexpr const char* kXMultiplierDisplayStringFormat = EconomyDisplayFormats::kXMultiplier;
    using BindingListener = std::function<void(const ProviderList&)>;

    EconomyService();
    ~EconomyService() override;
    EconomyService(const EconomyService&) = delete;
    EconomyService& operator=(const EconomyService&) = delete;

    // --- class-wide -------------------------------------------------------
    // The main service, or null.
    static EconomyService* main();
    // Makes the service main (null: none), and so the equations' default
    // binder, hands it every pending provider in order, empties the pending
    // list and refreshes the binding listeners.
    static void SetMain(EconomyService* service);

    static void RegisterEconomyProvider(IEconomyBindingProvider& provider);
    static void UnregisterEconomyProvider(IEconomyBindingProvider& provider);
    // Pending, or registered with the main service.
    static bool IsRegistered(IEconomyBindingProvider& provider);
    // Calls `onBound` with the list, once, at the first refresh that finds
    // every provider of it registered with the main service. A callback that
    // throws is logged; the other listeners of the refresh are still called. `providers`
    // names the listener: listening twice under one list is an error
    // (Engine::ArgumentException).
    static void ListenForProviderBindings(std::shared_ptr<const ProviderList> providers,
                                          BindingListener onBound);
    static void RefreshBindingListeners();
    // The providers waiting for a main service, in order.
    static const ProviderList& pendingProviders();

    // --- per service ------------------------------------------------------
    const std::shared_ptr<Economy>& economy() const override { return _economy; }
    void SetEconomy(std::shared_ptr<Economy> economy);
    // Deactivates the active economy, if any, and forgets it (nothing logged).
    void DropEconomy();
    void ActivateEconomy(Economy& economy);
    void DeactivateEconomy(Economy& economy);

    void EnableEquation(EconomyEquation& equation) override;
    void DisableEquation(EconomyEquation& equation) override;
    const std::vector<EconomyEquation*>& economyEquations() const { return _economyEquations; }

    IEconomyBindingProvider* GetEconomyProviderByTypeAndId(const EconomyProviderType* providerType,
                                                           int32_t providerID) const;
    EconomyVariable* GetEconomyVariable(const std::string& name) const;
    EconomyObject* GetEconomyObject(const std::string& identifier) const;
    using ProviderBinding =
        std::pair<std::shared_ptr<EconomyBindingProviderReference>, IEconomyBindingProvider*>;
    // Reference and provider, in registration order.
    const std::vector<ProviderBinding>& economyProviders() const { return _economyProviders; }

    // What modifier values are shown with (EconomyModifier::FormatString).
    const EconomyDisplayFormats& displayFormats() const { return _displayFormats; }
    const std::string& rawDisplayStringFormat() const { return _displayFormats.raw; }
    const std::string& percentDisplayStringFormat() const { return _displayFormats.percent; }
    const std::string& fullPercentDisplayStringFormat() const { return _displayFormats.fullPercent; }
    const std::string& xMultiplierDisplayStringFormat() const { return _displayFormats.xMultiplier; }

    // As the formulas' global context.
    std::span<const std::string> variableIdentifiers() const override { return _variableNames; }
    std::span<const std::string> objectIdentifiers() const override { return _objectNames; }
    double Resolve(const std::string& variableIdentifier) override;
    double Resolve(const std::string& objectIdentifier, const std::string& variableIdentifier) override;
    const double* VariableAddress(const std::string& variableIdentifier) override;

    // The game reset.
    void Reset() override;

    // Registers a provider with this service (no economy, or no reference of
    // its type and id: dropped); unregisters it from every reference that
    // holds it, whichever economy the reference belongs to.
    void _RegisterEconomyProvider(IEconomyBindingProvider& provider);
    void _UnregisterEconomyProvider(IEconomyBindingProvider& provider);

private:
    bool HoldsProvider(const IEconomyBindingProvider& provider) const;

    std::shared_ptr<Economy> _economy;
    EconomyDisplayFormats _displayFormats;
    std::vector<EconomyEquation*> _economyEquations;
    std::unordered_map<std::string, EconomyVariable*> _economyVariables;
    std::unordered_map<std::string, EconomyObject*> _economyObjects;
    // The indexed names in indexing order (what formulas register).
    std::vector<std::string> _variableNames;
    std::vector<std::string> _objectNames;
    std::vector<ProviderBinding> _economyProviders;
};
