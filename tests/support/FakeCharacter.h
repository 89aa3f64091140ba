/*
 * Answers the character getters straight from public fields, so a test assigns a value and the
 * next call returns it. Nothing is derived between fields: raising the level changes no
 * multiplier, and the previous multipliers do not follow the current ones. The two costume getters
 * are the exception, since they look up a per-business sum through a shared helper.
 */
#pragma once
// An owned character for tests: its design data and multipliers are fields.

#include <map>
#include <string>
#include <vector>

#include "economy/ports/ICharacter.h"

namespace Testing {

class FakeCharacter final : public ICharacter {
public:
    const CharacterData* characterData() const override { return data; }
    std::string characterDataName() const override { return dataName; }
    int32_t GetUpgradeLevel() const override { return level; }
    double GetPayoutMultiplier() const override { return payout; }
    double GetTimerReductionMultiplier() const override { return timerReduction; }
    double GetPreviousPayoutMultiplier() const override { return previousPayout; }
    double GetPreviousTimerReductionMultiplier() const override { return previousTimerReduction; }
    double GetDiscountMultiplier() const override { return discount; }
    double GetTapPowerMultiplier() const override { return tapPower; }
    double GetPreviousTapPowerMultiplier() const override { return previousTapPower; }
    std::vector<UpgradePerkType> GetUpgradePerkTypes() const override { return perks; }
    float GetAllCostumesPayoutMultiplier(const AbstractBusinessData& business,
                                         bool startAtOne) const override {
        return Costumes(costumePayout, business, startAtOne);
    }
    float GetAllCostumesTimerReductionMultiplier(const AbstractBusinessData& business,
                                                 bool startAtOne) const override {
        return Costumes(costumeTimerReduction, business, startAtOne);
    }

    // Borrowed, not owned: the design data must outlive its use here. It stays null until a test
    // sets it.
    const CharacterData* data = nullptr;
    std::string dataName;
    int32_t level = 1;
    double payout = 1;
    double timerReduction = 1;
    double previousPayout = 1;
    double previousTimerReduction = 1;
    double discount = 1;
    double tapPower = 1;
    double previousTapPower = 1;
    std::vector<UpgradePerkType> perks;
    // The costumes' combined perks (multiplier − 1 summed) per business.
    std::map<const AbstractBusinessData*, float> costumePayout;
    std::map<const AbstractBusinessData*, float> costumeTimerReduction;

private:
    // Turns a stored sum into a multiplier or a bare bonus. With 0.5 stored, startAtOne gives 1.5
    // and otherwise 0.5; a business without an entry gives 1 or 0. The key is the object's
    // address, so a copy of the business data does not match.
    static float Costumes(const std::map<const AbstractBusinessData*, float>& sums,
                          const AbstractBusinessData& business, bool startAtOne) {
        const auto found = sums.find(&business);
        return (startAtOne ? 1.0f : 0.0f) + (found == sums.end() ? 0.0f : found->second);
    }
};

}  // namespace Testing
