/*
 * Turns the boss's design fields into values a fight can use and registers the record types with
 * the engine's field system. A bad number is replaced and logged when it is read, while the stored
 * field keeps what was loaded. The crate, character and sprite are resolved from their asset
 * references on request, with null or an empty name when no path is assigned. A fight's prize is
 * found by going from RewardLevel through bar to that bar's rewardCrate.
 */
#include "goals/records/FinaleBossData.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/Debug.h"
#include "data/records/ConfigurationReferences.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "rewards/records/CrateData.h"

namespace {

using Moorfield::Core::Debug;

}  // namespace

double FinaleBossData::RewardBar::barHealth() const {
    // isfinite turns away NaN as well as both infinities, so the comparison only has to rule out
    // zero and negative health.
    if (std::isfinite(_barHealth) && _barHealth > 0)
        return _barHealth;
    Debug::LogError("[FinaleBossData] a bar's _barHealth " + std::to_string(_barHealth) +
                    " is not a finite amount above 0; the bar cannot be filled");
    return std::numeric_limits<double>::infinity();
}

std::shared_ptr<CrateData> FinaleBossData::RewardBar::rewardCrate() const {
    // The cast lets this const getter call the reference's asset(). The path is checked first, so
    // an unassigned reference gives null without asking for an asset.
    auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceCrateData&>(
        _rewardCrateAssetReference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

int32_t FinaleBossData::RewardBar::numberOfRewards() const {
    const auto crate = rewardCrate();
    return crate != nullptr ? crate->numberOfRewards() : 0;
}

float FinaleBossData::duration() const {
    if (_duration >= 0 && _duration <= MAX_DURATION)
        return _duration;
    // NaN fails every comparison and so lands on 0, as -5 does; 5000 and +infinity both become
    // 3600.
    const float held = _duration > MAX_DURATION ? MAX_DURATION : 0.0f;
    Debug::LogError("[FinaleBossData] " + name + ": _duration " + std::to_string(_duration) + " is held to " +
                    std::to_string(held));
    return held;
}

std::string FinaleBossData::bossDisplayName() const {
    auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceCharacterData&>(
        _bossCharacterDataAssetReference);
    const auto character = held.IsAssetPathAssigned() ? held.asset() : nullptr;
    return character != nullptr ? character->displayName() : std::string();
}

std::shared_ptr<Engine::Sprite> FinaleBossData::bossSprite() const {
    auto& held =
        const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite&>(_bossSpriteAssetReference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

const FinaleBossData::RewardBar* FinaleBossData::bar(int32_t index) const {
    // The pointer goes into _rewardBars itself, so it is good only until that vector is changed.
    return index >= 0 && index < barCount() ? &_rewardBars[size_t(index)] : nullptr;
}

int32_t FinaleBossData::RewardLevel(int32_t barIndex) const {
    if (_rewardBars.empty())
        return -1;
    // Written so that no barIndex (INT32_MIN included) overflows.
    if (barIndex <= 1)
        return 0;
    // With 3 bars, a barIndex of 2 gives level 1, 3 gives level 2, and 9 is held to level 2.
    return barIndex - 1 < barCount() ? barIndex - 1 : barCount() - 1;
}

std::shared_ptr<CrateData> FinaleBossData::RewardCrate(int32_t barIndex) const {
    // A boss without bars gives level -1, which bar() turns into null, so an empty list needs no
    // check of its own.
    const RewardBar* reward = bar(RewardLevel(barIndex));
    return reward != nullptr ? reward->rewardCrate() : nullptr;
}

void RegisterFinaleBossDataTypes() {
    // The static local runs the lambda on the first call only; later calls find it initialised and
    // register nothing again.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterCharacterRecordTypes();
        using Engine::Fields;
        using B = FinaleBossData::RewardBar;
        using F = FinaleBossData;
        Fields::Register<B>("FinaleBossRewardBar",
                            {Fields::Field("_barHealth", &B::_barHealth),
                             Fields::Field("_rewardCrateAssetReference", &B::_rewardCrateAssetReference)});
        Fields::Register<F, Engine::Asset>(
            "FinaleBossData",
            {Fields::Field("_bossCharacterDataAssetReference", &F::_bossCharacterDataAssetReference),
             Fields::Field("_duration", &F::_duration), Fields::Field("_rewardBars", &F::_rewardBars),
             Fields::Field("_plotPointDataAssetReference", &F::_plotPointDataAssetReference),
             Fields::Field("_bossSpriteAssetReference", &F::_bossSpriteAssetReference)});
        Moorfield::Services::AssetManagement::RegisterReferenceType<
            Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData>(
            "AssetReferenceFinaleBossData");
        return true;
    }();
    (void)once;
}
