#pragma once
// A season's entry for one of its businesses, as far as the businesses read
// it: the breakpoints (customer levels that unlock rewards) and the price of
// automatic collection with its requirement. The goals subsystem fills in the
// rest.
//
// Threading: main thread.

#include <cstdint>
#include <vector>

#include "data/records/EconomyEquationField.h"
#include "economy/records/BusinessData.h"
#include "engine/Bundles.h"
#include "rewards/records/CrateAssets.h"

class AbstractCharacterData;

class ActiveBusinessData : public Engine::Asset {
public:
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
