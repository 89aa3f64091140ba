#pragma once
// The perk of one upgrade level: the multipliers it gives to payout, speed
// (timer reduction), discount and tap power. Businesses list one per
// renovation level in their design data.
//
// Threading: main thread.

#include <memory>

#include "data/records/UpgradePerkType.h"
#include "economy/records/IUpgradePerk.h"
#include "engine/Fields.h"

class UpgradePerk : public Engine::Record, public IUpgradePerk {
public:
    UpgradePerk() = default;
    UpgradePerk(float payout, float speed, float discount, float tapPower)
        : _payoutMultiplier(payout),
          _speedMultiplier(speed),
          _discountMultiplier(discount),
          _tapPowerMultiplier(tapPower) {}

    double GetMultiplier(UpgradePerkType type) const override;
    // A kind is granted when its multiplier is above 1.
    bool HasUpgradePerk(UpgradePerkType type) const override { return GetMultiplier(type) > 1.0; }
    void Add(const IUpgradePerk& other) override;
    void ClampToMinimumAdditiveValues() override;

    float payoutMultiplier() const { return _payoutMultiplier; }
    float speedMultiplier() const { return _speedMultiplier; }
    float discountMultiplier() const { return _discountMultiplier; }
    float tapPowerMultiplier() const { return _tapPowerMultiplier; }

    float _payoutMultiplier = 1.0f;
    float _speedMultiplier = 1.0f;
    float _discountMultiplier = 1.0f;
    float _tapPowerMultiplier = 1.0f;
};

namespace UpgradePerkUtilities {
namespace Detail {
inline const IUpgradePerk* AsPerk(const IUpgradePerk& perk) {
    return &perk;
}
inline const IUpgradePerk* AsPerk(const IUpgradePerk* perk) {
    return perk;
}
template <class T>
const IUpgradePerk* AsPerk(const std::shared_ptr<T>& perk) {
    return perk.get();
}
}  // namespace Detail

// Costume bonuses add: the result starts at 1 (startAt1x) or 0 and grows by
// each UpgradePerk's multiplier minus 1; other kinds of perk add nothing. Not
// clamped afterwards, so perks below 1 can take it under its start.
template <class Perks>
UpgradePerk CombineAdditivePerks(const Perks& perks, bool startAt1x) {
    UpgradePerk combined(0, 0, 0, 0);
    if (startAt1x)
        combined.ClampToMinimumAdditiveValues();
    for (const auto& perk : perks)
        if (const IUpgradePerk* each = Detail::AsPerk(perk))
            combined.Add(*each);
    return combined;
}
}  // namespace UpgradePerkUtilities

// Registers UpgradePerk with the field registry. Idempotent.
void RegisterUpgradePerkTypes();
