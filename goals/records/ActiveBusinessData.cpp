/*
 * Turns a business entry's design-data references into objects and registers the fields that are
 * read. The business is looked up on each call, while the crate and the character are stored by
 * ResolveReferences.
 */
#include "goals/records/ActiveBusinessData.h"

#include "data/records/DataReferences.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"

namespace {

template <class Ref>
auto Resolve(const Ref& reference) {
    // The cast lets const callers such as businessData() ask the reference for its asset.
    Ref& held = const_cast<Ref&>(reference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

}  // namespace

std::shared_ptr<BusinessData> ActiveBusinessData::businessData() const {
    return Resolve(_businessDataAssetReference);
}

void ActiveBusinessData::ResolveReferences() {
    // Only null members are filled, so a value set earlier stays and a reference that gave null is
    // tried again on the next call.
    if (breakpointCrateData == nullptr)
        breakpointCrateData = Resolve(_breakpointCrateDataAssetReference);
    if (requiredCharacter == nullptr)
        requiredCharacter = Resolve(_requiredCharacterAssetReference);
}

void RegisterActiveBusinessDataTypes() {
    static const bool once = [] {
        using Engine::Fields;
        using A = ActiveBusinessData;
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceActiveBusinessData>(
            "AssetReferenceActiveBusinessData");
        // The crate and character pointers are not fields, so they stay null until
        // ResolveReferences. Before that, DoesMeetAutoCollectRequirements compares with
        // requiredBusinessLevel: with that at 0 and requiredCharacterLevel at 5, a held level of 3
        // passes, and fails once resolved.
        Fields::Register<A, Engine::Asset>(
            "ActiveBusinessData",
            {Fields::Field("_businessDataAssetReference", &A::_businessDataAssetReference),
             Fields::Field("_breakpoints", &A::breakpoints),
             Fields::Field("_breakpointCrateDataAssetReference", &A::_breakpointCrateDataAssetReference),
             Fields::Field("_canAutoCollect", &A::canAutoCollect),
             Fields::Field("_autoCollectMinimumGoal", &A::autoCollectMinimumGoal),
             Fields::Field("_autoCollectCost", &A::autoCollectCost),
             Fields::Field("_requiredBusinessLevel", &A::requiredBusinessLevel),
             Fields::Field("_requiredCharacterAssetReference", &A::_requiredCharacterAssetReference),
             Fields::Field("_requiredCharacterLevel", &A::requiredCharacterLevel)});
        return true;
    }();
    (void)once;
}
