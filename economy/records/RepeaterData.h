#pragma once
// The design data of a repeater: a collectible character that, once owned,
// yields a reward every time its timer runs out. Each upgrade level has a perk
// that fixes the reward and a speed multiplier that shortens the timer.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/records/BusinessInfluence.h"
#include "data/records/RecordFields.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"

namespace Moorfield::Core {
class SerializableTimeSpan;
}

class RepeaterData : public AbstractCharacterData {
public:
    RepeaterData();
    ~RepeaterData() override;

    // The timer length before speed-ups, stored as days, hours, minutes and seconds.
    Moorfield::Data::Boxed<Moorfield::Core::SerializableTimeSpan> _baseCollectTime;
    // One perk per level, from level 1.
    std::vector<RepeaterUpgradePerk> _upgradeBonuses;

    Engine::TimeSpan baseCollectTime() const;
    // Replaces the base collect time in memory (a subscription's settings).
    void SetBaseCollectTime(Engine::TimeSpan time);

    // The perks, built from _upgradeBonuses whenever the list is missing or empty.
    const std::vector<std::shared_ptr<RepeaterUpgradePerk>>& upgradeBonuses() const;

    // The product of the timer-reduction multipliers of the first `level`
    // perks (stopping at the end of the list); 1 for level 0 or less. A
    // multiplier that is not a positive number counts as 1 (logged once).
    double GetTimerReductionMultiplier(int32_t level) const;

    // Sets both reward-quantity bounds of the reward of perk `index` to
    // `amount` and drops the perk list; nothing outside the list or for a perk
    // without reward.
    void SetRewardAmount(int32_t index, double amount);

    // Loads the costume assets one after the other, then calls onPreloadDone
    // with this data.
    Engine::Routine PreloadRoutine(std::function<void(RepeaterData&)> onPreloadDone);

    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Repeater; }
    BusinessInfluence GetAssociatedBusinessInfluence() const { return BusinessInfluence::None; }
    const BusinessData* GetAssociatedBusinessData() const { return nullptr; }

    static std::vector<Engine::FieldDescription> SerialisedFields();

private:
    mutable std::vector<std::shared_ptr<RepeaterUpgradePerk>> _upgradeBonusesCache;
    mutable bool _reportedBadSpeedMultiplier = false;
};
