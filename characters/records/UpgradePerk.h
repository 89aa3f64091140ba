#pragma once
// The perk of one upgrade level: the multipliers it gives to payout, speed
// (timer reduction), discount and tap power. Businesses list one per
// renovation level in their design data.
//
// Threading: main thread.

#include "characters/records/IUpgradePerk.h"
#include "characters/records/UpgradePerkType.h"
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

    float _payoutMultiplier = 1.0f;
    float _speedMultiplier = 1.0f;
    float _discountMultiplier = 1.0f;
    float _tapPowerMultiplier = 1.0f;
};

// Registers UpgradePerk with the field registry. Idempotent.
void RegisterUpgradePerkTypes();
