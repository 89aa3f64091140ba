/*
 * Keeps the record lists of an economy, answers lookups over them and registers the economy's
 * record types with the field registry. Most Add methods point the added record back at this
 * economy before storing it. Null records are stored too and keep their position, so the lookups
 * skip them while scanning from the front, and the first match wins. Equations are stored as
 * formula text, converted by the hand-written field description near the end.
 */
#include "economy/records/Economy.h"

#include <algorithm>

#include "data/records/DataReferences.h"
#include "data/records/RecordFields.h"
#include "economy/formula/CorvaneEquation.h"
#include "economy/records/EconomyBindingProviderReference.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyModifierPriority.h"
#include "economy/records/EconomyObject.h"
#include "economy/records/EconomyValueWrapper.h"
#include "economy/records/EconomyVariable.h"

MOORFIELD_ENUM_FIELD(EconomyModifier::DisplayType);

Economy::Economy() = default;
Economy::~Economy() = default;

// Builds a new vector on each call, subscribed property variables first. Null entries are kept, so
// callers must check each element.
std::vector<std::shared_ptr<EconomyVariable>> Economy::variables() const {
    std::vector<std::shared_ptr<EconomyVariable>> out;
    out.reserve(_subscribedPropertyVariables.size() + _auxVariables.size());
    for (const auto& variable : _subscribedPropertyVariables)
        out.push_back(variable);
    for (const auto& variable : _auxVariables)
        out.push_back(variable);
    return out;
}

// Unlike variables(), this drops null entries. The pointers do not own anything: they outlive the
// temporary list from variables() only because the economy's own lists still hold the records.
std::vector<IEconomyBindable*> Economy::bindableItems() const {
    std::vector<IEconomyBindable*> out;
    for (const auto& variable : variables())
        if (variable)
            out.push_back(variable.get());
    for (const auto& object : _subscribedObjects)
        if (object)
            out.push_back(object.get());
    return out;
}

std::shared_ptr<EconomyVariable> Economy::GetVariable(std::string_view name) const {
    // The subscribed list is searched first, so a name found in both lists resolves to the
    // subscribed variable.
    for (const auto* list : {&_subscribedPropertyVariables, &_auxVariables})
        for (const auto& variable : *list)
            if (variable && EconomyAssetName(*variable) == name)
                return variable;
    return nullptr;
}

std::shared_ptr<EconomyObject> Economy::GetObject(std::string_view identifier) const {
    for (const auto& object : _subscribedObjects)
        if (object && object->identifier() == identifier)
            return object;
    return nullptr;
}

// The provider type is compared by address and the id by value, and both must match. The same id
// under another type is a different provider.
std::shared_ptr<EconomyBindingProviderReference> Economy::GetReferenceForProviderTypeAndID(
    const EconomyProviderType* providerType, int32_t id) const {
    if (providerType == nullptr)
        return nullptr;
    for (const auto& reference : _bindingProviderReferences)
        if (reference && reference->providerType() == providerType && reference->providerID() == id)
            return reference;
    return nullptr;
}

// Ranks start at 1, leaving 0 for a null or unlisted priority. In a list of A, null, B, the rank
// of B is 3, because the empty slot still counts.
int32_t Economy::GetPriorityRank(const EconomyModifierPriority* priority) const {
    if (priority == nullptr)
        return 0;
    for (size_t i = 0; i < _modifierPriorities.size(); ++i)
        if (_modifierPriorities[i].get() == priority)
            return int32_t(i + 1);
    return 0;
}

// The order of calls sets the rank GetPriorityRank reports, as each priority goes to the end of
// the list.
void Economy::AddModifierPriority(std::shared_ptr<EconomyModifierPriority> priority) {
    // shared_from_this() needs the economy to be held by a shared_ptr already, so records cannot
    // be added from its constructor or to an economy on the stack. It returns a base pointer,
    // hence the cast.
    if (priority)
        priority->SetEconomy(std::static_pointer_cast<Economy>(shared_from_this()));
    _modifierPriorities.emplace_back(std::move(priority));
}

void Economy::AddAuxVariable(std::shared_ptr<EconomyVariable> variable) {
    if (variable)
        variable->SetEconomy(std::static_pointer_cast<Economy>(shared_from_this()));
    _auxVariables.emplace_back(std::move(variable));
}

void Economy::AddSubscribedPropertyVariable(std::shared_ptr<EconomyVariable> variable) {
    if (variable)
        variable->SetEconomy(std::static_pointer_cast<Economy>(shared_from_this()));
    _subscribedPropertyVariables.emplace_back(std::move(variable));
}

void Economy::AddSubscribedObject(std::shared_ptr<EconomyObject> object) {
    // The link is set before the move below, which leaves the parameter empty.
    if (object)
        object->SetEconomy(std::static_pointer_cast<Economy>(shared_from_this()));
    _subscribedObjects.emplace_back(std::move(object));
}

// Equations and modifiers get no link back to the economy, so these two methods do not depend on
// shared ownership.
void Economy::AddEquation(std::shared_ptr<EconomyEquation> equation) {
    _storedEquations.emplace_back(std::move(equation));
}

void Economy::AddModifier(std::shared_ptr<EconomyModifier> modifier) {
    _storedModifiers.emplace_back(std::move(modifier));
}

void Economy::AddBindingProviderReference(std::shared_ptr<EconomyBindingProviderReference> reference) {
    if (reference)
        reference->SetEconomy(std::static_pointer_cast<Economy>(shared_from_this()));
    _bindingProviderReferences.emplace_back(std::move(reference));
}

namespace {

// An equation's formula is stored as its text ({"_currentEquationSource"});
// it compiles on first use, so a stored tree is never read.
Engine::FieldDescription FormulaField() {
    using Moorfield::Frameworks::Corvane::CorvaneEquation;
    Engine::FieldDescription d;
    d.name = "_equation";
    d.kind = Engine::FieldKind::Json;
    d.defaultValue = nullptr;
    d.elementType = [] { return std::string(); };
    // An equation record without a formula is written as null, which the reader turns back into no
    // formula. A formula "a + b" is written as {"_currentEquationSource": "a + b"}. The cast is
    // unchecked, so this description may be registered only for EconomyEquation.
    d.write = [](const Engine::Record& record) -> Engine::Json {
        const auto& equation = static_cast<const EconomyEquation&>(record);
        if (!equation.equation())
            return nullptr;
        Engine::Json out = Engine::Json::object();
        out["_currentEquationSource"] = equation.formula();
        return out;
    };
    // Returning false reports malformed input, and each such return comes before SetEquation, so
    // the record keeps the formula it had.
    d.read = [](Engine::Record& record, const Engine::Json& json, bool) {
        auto& equation = static_cast<EconomyEquation&>(record);
        if (json.is_null()) {
            equation.SetEquation(nullptr);
            return true;
        }
        if (!json.is_object())
            return false;
        std::string text;
        // A missing key is not an error: the equation is then created from empty text. Only a key
        // holding something other than a string is rejected.
        if (auto source = json.find("_currentEquationSource"); source != json.end()) {
            if (!source->is_string())
                return false;
            text = source->get<std::string>();
        }
        equation.SetEquation(CorvaneEquation::Create(std::move(text)));
        return true;
    };
    return d;
}

}  // namespace

// Can be called repeatedly, as the static below does the work on the first call only.
void RegisterEconomyAssetTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        // Installed along with the types because formulas are read as text and compiled later,
        // when first used.
        InstallEconomyEquationCompiler();
        Fields::Register<Economy, Engine::Asset>(
            "Economy", {Fields::Field("_modifierPriorities", &Economy::_modifierPriorities),
                        Fields::Field("_auxVariables", &Economy::_auxVariables),
                        Fields::Field("_subscribedPropertyVariables", &Economy::_subscribedPropertyVariables),
                        Fields::Field("_subscribedObjects", &Economy::_subscribedObjects),
                        Fields::Field("_storedEquations", &Economy::_storedEquations),
                        Fields::Field("_storedModifiers", &Economy::_storedModifiers),
                        Fields::Field("_bindingProviderReferences", &Economy::_bindingProviderReferences)});
        Fields::Register<EconomyValueWrapper>("EconomyValueWrapper", EconomyValueWrapper::SerialisedFields());
        Fields::Register<EconomyVariable, Engine::Asset>(
            "EconomyVariable", {Fields::Field("_economy", &EconomyVariable::_economy),
                                Fields::Field("_baseValue", &EconomyVariable::_baseValue)});
        Fields::Register<EconomyModifierPriority, Engine::Asset>(
            "EconomyModifierPriority", {Fields::Field("_economy", &EconomyModifierPriority::_economy)});
        Fields::Register<EconomyModifier, Engine::Asset>(
            "EconomyModifier",
            {Fields::Field("priority", &EconomyModifier::priority),
             Fields::Field("_target", &EconomyModifier::_target),
             Fields::Field("_transformationEquation", &EconomyModifier::_transformationEquation),
             Fields::Field("_displayType", &EconomyModifier::_displayType,
                           EconomyModifier::DisplayType::Raw)});
        Fields::Register<EconomyObject, Engine::Asset>(
            "EconomyObject",
            {Fields::Field("_economy", &EconomyObject::_economy),
             Fields::Field("_identifier", &EconomyObject::_identifier),
             Fields::Field("_bindingProviderContainer", &EconomyObject::_bindingProviderContainer)});
        // Uses the custom description instead of a plain member field, so the formula passes
        // through its text form in both directions.
        Fields::Register<EconomyEquation, Engine::Asset>("EconomyEquation", {FormulaField()});
        Fields::Register<EconomyBindingProviderReference, Engine::Asset>(
            "EconomyBindingProviderReference",
            {Fields::Field("_economy", &EconomyBindingProviderReference::_economy),
             Fields::Field("_providerID", &EconomyBindingProviderReference::_providerID),
             Fields::Field("_providerTypeName", &EconomyBindingProviderReference::_providerTypeName)});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceEconomy>(
            "AssetReferenceEconomy");
        return true;
    }();
    (void)once;
}
