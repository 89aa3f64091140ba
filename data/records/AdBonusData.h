#pragma once
// The ad-bonus settings of one world; the game data marks which world each
// belongs to when it loads them.
//
// Threading: main thread only.

#include <memory>

#include "data/records/UserDataContent.h"
#include "engine/Bundles.h"

class EconomyModifier;

class AdBonusData : public Engine::Asset {
public:
    UserDataContent contentMode = UserDataContent::None;

    // Whether the ad bonus runs (its end trigger is armed and has not fired);
    // the ads subsystem runs it.
    virtual bool IsBonusActive() const { return false; }
    // The economy modifier that raises business payouts while the bonus runs.
    std::shared_ptr<EconomyModifier> adBonusModifier;
};

// Registers the type above and the ad mediation's settings asset
// (data/records/AdMediationConfigurationData.h). Idempotent.
void RegisterAdDataTypes();
