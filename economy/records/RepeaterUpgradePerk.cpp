/*
 * Answers perk queries from a speed multiplier and a reference to a reward asset. Perks are
 * combined by adding their bonuses, then clamping the sum. Clamping between two additions changes
 * the result: 0.5 plus a perk of 1.75 gives 1.25, but 1.75 if the 0.5 is raised to 1 first.
 */
#include "economy/records/RepeaterUpgradePerk.h"

#include "assets/records/AssetReferences.h"
#include "data/records/CrateItemDataBase.h"

using Moorfield::Services::AssetManagement::AssetReferenceDataAsset;

RepeaterUpgradePerk::RepeaterUpgradePerk() = default;
RepeaterUpgradePerk::~RepeaterUpgradePerk() = default;
RepeaterUpgradePerk::RepeaterUpgradePerk(const RepeaterUpgradePerk&) = default;
RepeaterUpgradePerk& RepeaterUpgradePerk::operator=(const RepeaterUpgradePerk&) = default;

std::shared_ptr<CrateItemDataBase> RepeaterUpgradePerk::reward() const {
    // The reference caches what it loads; the perk itself stays a plain record.
    return std::dynamic_pointer_cast<CrateItemDataBase>(
        const_cast<AssetReferenceDataAsset&>(*_reward).asset());
}

double RepeaterUpgradePerk::GetMultiplier(UpgradePerkType type) const {
    return type == UpgradePerkType::TimerReduction ? double(_speedMultiplier) : 1.0;
}

void RepeaterUpgradePerk::Add(const IUpgradePerk& other) {
    // Bonuses add rather than multiply: 1.5 combined with 1.25 gives 1.75, not 1.875. A perk of
    // another class fails the cast and changes nothing.
    if (const auto* perk = dynamic_cast<const RepeaterUpgradePerk*>(&other))
        _speedMultiplier += perk->_speedMultiplier - 1.0f;
}

void RepeaterUpgradePerk::ClampToMinimumAdditiveValues() {
    // Written as a negation so that NaN also becomes 1.
    if (!(_speedMultiplier >= 1.0f))
        _speedMultiplier = 1.0f;
}

std::vector<Engine::FieldDescription> RepeaterUpgradePerk::SerialisedFields() {
    return {Engine::Fields::Field("_reward", &RepeaterUpgradePerk::_reward),
            Engine::Fields::Field("_speedMultiplier", &RepeaterUpgradePerk::_speedMultiplier, 1.0f)};
}

bool RepeaterUpgradePerk::HasUpgradePerk(UpgradePerkType type) const {
    // Every level of a repeater yields a reward, so every level is an upgrade with a perk.
    switch (type) {
        case UpgradePerkType::TimerReduction:
            // At exactly 1 the timer is unchanged, so the level does not count as having a timer
            // perk.
            return _speedMultiplier > 1.0f;
        case UpgradePerkType::Reward:
            return true;
        default:
            return false;
    }
}
