#pragma once
// A season's entry for one of its businesses: the business, its breakpoints
// (customer levels that unlock rewards) with their crate, and the price of
// automatic collection with its requirement. Read from the design data
// ("ActiveBusinessData"); the season resolves its references
// (ResolveReferences) before handing an entry out.
//
// Threading: main thread.

#include <cstdint>
#include <vector>

#include "data/records/ConfigurationReferences.h"
#include "data/records/EconomyEquationField.h"
#include "economy/records/BusinessData.h"
#include "engine/Bundles.h"
#include "rewards/records/CrateAssets.h"

class AbstractCharacterData;

class ActiveBusinessData : public Engine::Asset {
public:
    // --- the design data's references (the values below are its fields) ---
    Moorfield::Services::AssetManagement::AssetReferenceBusinessData _businessDataAssetReference;
    Moorfield::Services::AssetManagement::AssetReferenceCrateData _breakpointCrateDataAssetReference;
    Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData
        _requiredCharacterAssetReference;

    // The business; null when the reference is unset or missing.
    std::shared_ptr<BusinessData> businessData() const;
    // Fills breakpointCrateData and requiredCharacter from their references
    // (those not set already).
    void ResolveReferences();

    // In the order the season lists them (ascending level).
    std::vector<BusinessData::Breakpoint> breakpoints;
    EconomyEquationField autoCollectCost;
    // Whether the season offers automatic collection of the business, and the
    // completed goals it takes first (below 1: none).
    bool canAutoCollect = false;
    int32_t autoCollectMinimumGoal = 0;
    // What automatic collection asks first: the required character at
    // requiredCharacterLevel, or without one the business at
    // requiredBusinessLevel.
    std::shared_ptr<AbstractCharacterData> requiredCharacter;
    int32_t requiredCharacterLevel = 0;
    int32_t requiredBusinessLevel = 0;

    // Whether the player may buy automatic collection now: the season offers
    // it, the completed goals reach the minimum and the level the player
    // holds reaches the requirement. heldLevel is the player's level of the
    // required character (0 when not owned), or without one the business's
    // level. The caller reads both from the player's state.
    bool DoesMeetAutoCollectRequirements(int32_t completedGoals, int32_t heldLevel) const {
        if (!canAutoCollect)
            return false;
        if (autoCollectMinimumGoal >= 1 && completedGoals < autoCollectMinimumGoal)
            return false;
        return heldLevel >= (requiredCharacter ? requiredCharacterLevel : requiredBusinessLevel);
    }

    // The crate opened each time a breakpoint is reached; null: none.
    std::shared_ptr<CrateData> breakpointCrateData;
};

// Registers ActiveBusinessData and its reference. Idempotent.
void RegisterActiveBusinessDataTypes();
