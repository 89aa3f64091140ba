#pragma once
// The ad bonus of one world: the economy variable that holds the bonus, the
// economy modifier that applies it to business payouts while it runs, and
// the text it is shown with. The game data marks which world each asset
// belongs to when it loads them. A record only: the ads subsystem runs the
// bonus (ads/AdBonusRunner: its trigger on the game clock, the stored end).
//
// The variable and the modifier are economy assets, held as plain assets so
// this record stays below the economy; the runner reads them as such.
//
// Threading: main thread only.

#include <memory>

#include "core/text/LocalizableString.h"
#include "data/records/EconomyAssetLink.h"
#include "data/records/UserDataContent.h"
#include "engine/Bundles.h"

class AdBonusData : public Engine::Asset {
public:
    UserDataContent contentMode = UserDataContent::None;

    // --- design data ---
    EconomyAssetLink<Engine::Asset> _adBonus;
    EconomyAssetLink<Engine::Asset> _adBonusModifier;
    Moorfield::Services::Localization::LocalizableString _adBonusDisplay;

    std::string adBonusDisplay() const { return _adBonusDisplay.GetLocalized(); }
};

// Registers the type above and the ad mediation's settings asset
// (data/records/AdMediationConfigurationData.h). Idempotent.
void RegisterAdDataTypes();
