#pragma once
// The economy of one world: the design data that holds its named variables
// (those whose base value is a stored number and those fed by a provider
// property), its objects, equations, modifiers with their priority order, and
// the references to the runtime providers its variables and objects read. The
// game data holds one per world; the economy service activates the one of the
// current world. Its parts are assets of their own (economy/model/), held by
// these lists; they name their economy back without holding it.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/records/EconomyAssetLink.h"
#include "engine/Bundles.h"

class EconomyVariable;
class EconomyObject;
class EconomyEquation;
class EconomyModifier;
class EconomyModifierPriority;
class EconomyBindingProviderReference;
class EconomyProviderType;
class IEconomyBindable;

class Economy : public Engine::Asset {
public:
    template <class T>
    using List = std::vector<EconomyAssetLink<T>>;

    Economy();
    ~Economy() override;

    const List<EconomyModifierPriority>& modifierPriorities() const { return _modifierPriorities; }
    const List<EconomyVariable>& auxVariables() const { return _auxVariables; }
    const List<EconomyVariable>& subscribedVariables() const { return _subscribedPropertyVariables; }
    const List<EconomyObject>& subscribedObjects() const { return _subscribedObjects; }
    const List<EconomyEquation>& equations() const { return _storedEquations; }
    const List<EconomyModifier>& modifiers() const { return _storedModifiers; }
    const List<EconomyBindingProviderReference>& bindingProviderReferences() const {
        return _bindingProviderReferences;
    }

    // The subscribed-property variables, then the auxiliary ones.
    std::vector<std::shared_ptr<EconomyVariable>> variables() const;
    // The variables (same order), then the subscribed objects; empty entries left out.
    std::vector<IEconomyBindable*> bindableItems() const;

    // The first variable of `variables` with that name, else null.
    std::shared_ptr<EconomyVariable> GetVariable(std::string_view name) const;
    // The first subscribed object with that identifier, else null.
    std::shared_ptr<EconomyObject> GetObject(std::string_view identifier) const;
    // The first reference of exactly that type (not null) and id, else null.
    std::shared_ptr<EconomyBindingProviderReference> GetReferenceForProviderTypeAndID(
        const EconomyProviderType* providerType, int32_t id) const;
    // Position in the priority list plus 1; 0 when the list lacks it.
    int32_t GetPriorityRank(const EconomyModifierPriority* priority) const;

    // Building an economy in code (the design tools and tests); each part is
    // appended to its list and, where it has one, its economy set to this.
    void AddModifierPriority(std::shared_ptr<EconomyModifierPriority> priority);
    void AddAuxVariable(std::shared_ptr<EconomyVariable> variable);
    void AddSubscribedPropertyVariable(std::shared_ptr<EconomyVariable> variable);
    void AddSubscribedObject(std::shared_ptr<EconomyObject> object);
    void AddEquation(std::shared_ptr<EconomyEquation> equation);
    void AddModifier(std::shared_ptr<EconomyModifier> modifier);
    void AddBindingProviderReference(std::shared_ptr<EconomyBindingProviderReference> reference);

private:
    friend void RegisterEconomyAssetTypes();

    List<EconomyModifierPriority> _modifierPriorities;
    List<EconomyVariable> _auxVariables;
    List<EconomyVariable> _subscribedPropertyVariables;
    List<EconomyObject> _subscribedObjects;
    List<EconomyEquation> _storedEquations;
    List<EconomyModifier> _storedModifiers;
    List<EconomyBindingProviderReference> _bindingProviderReferences;
};

// Registers Economy, its parts and its reference with the field registry. Idempotent.
void RegisterEconomyAssetTypes();
