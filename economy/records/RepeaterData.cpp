/*
 * Serves a repeater's stored design data and computes its timer multiplier from the perks of the
 * levels reached. The stored perks are copied into a list of shared objects on first use, and both
 * the multiplier and outside callers read that list. Changing a reward drops the list, so the next
 * read copies the stored perks again.
 */
#include "economy/records/RepeaterData.h"

#include <cmath>

#include "core/Debug.h"
#include "core/time/SerializableTimeSpan.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/CrateItemDataBase.h"

using Moorfield::Core::SerializableTimeSpan;

RepeaterData::RepeaterData() = default;
RepeaterData::~RepeaterData() = default;

Engine::TimeSpan RepeaterData::baseCollectTime() const {
    return *_baseCollectTime;
}

void RepeaterData::SetBaseCollectTime(Engine::TimeSpan time) {
    *_baseCollectTime = SerializableTimeSpan(time);
}

const std::vector<std::shared_ptr<RepeaterUpgradePerk>>& RepeaterData::upgradeBonuses() const {
    // These are copies: a later change to _upgradeBonuses stays invisible here until the list is
    // cleared.
    if (_upgradeBonusesCache.empty()) {
        _upgradeBonusesCache.reserve(_upgradeBonuses.size());
        for (const RepeaterUpgradePerk& perk : _upgradeBonuses)
            _upgradeBonusesCache.push_back(std::make_shared<RepeaterUpgradePerk>(perk));
    }
    return _upgradeBonusesCache;
}

double RepeaterData::GetTimerReductionMultiplier(int32_t level) const {
    double product = 1;
    const auto& perks = upgradeBonuses();
    // Perk 0 belongs to level 1. With multipliers 1.5 and 2, level 1 gives 1.5, level 2 gives 3,
    // and level 5 still gives 3.
    for (int32_t i = 0; i < level && size_t(i) < perks.size(); ++i) {
        // The negated test also catches NaN, for which every comparison is false.
        const double multiplier = perks[size_t(i)]->GetMultiplier(UpgradePerkType::TimerReduction);
        // A zero would make the timer endless and a negative one run it
        // backwards; the map asks every second, so it is told once.
        if (!(multiplier > 0 && std::isfinite(multiplier))) {
            // One flag covers the whole record, so after the first bad level the others are
            // skipped silently.
            if (!_reportedBadSpeedMultiplier)
                Moorfield::Core::Debug::LogErrorFormat(
                    "[RepeaterData] {0}: the speed multiplier of level {1} is {2}; it counts as 1", name,
                    i + 1, multiplier);
            _reportedBadSpeedMultiplier = true;
            continue;
        }
        product *= multiplier;
    }
    return product;
}

void RepeaterData::SetRewardAmount(int32_t index, double amount) {
    if (index < 0 || size_t(index) >= _upgradeBonuses.size())
        return;
    const std::shared_ptr<CrateItemDataBase> reward = _upgradeBonuses[size_t(index)].reward();
    if (reward == nullptr)
        return;
    reward->SetRewardQuantityEquations(amount, amount);
    // Perk pointers handed out earlier stay alive but are no longer the ones the list returns.
    _upgradeBonusesCache.clear();
}

Engine::Routine RepeaterData::PreloadRoutine(std::function<void(RepeaterData&)> onPreloadDone) {
    // The asset lives while the game data holds it, which outlasts its preloads.
    Engine::Routine costumes = LoadCostumeAssetsRoutine();
    co_yield std::move(costumes);
    if (onPreloadDone)
        onPreloadDone(*this);
}

std::vector<Engine::FieldDescription> RepeaterData::SerialisedFields() {
    return {Engine::Fields::Field("_baseCollectTime", &RepeaterData::_baseCollectTime),
            Engine::Fields::Field("_upgradeBonuses", &RepeaterData::_upgradeBonuses)};
}
