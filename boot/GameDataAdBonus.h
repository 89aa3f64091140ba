#pragma once
// The businesses' view of the ad bonus (economy/ports/AdBonus.h), answered
// from the game data's ad bonus of the current world (DataManager::adBonusData)
// at each call, so a world change or a data reload is seen at once. The boot
// answers it until the ads subsystem has a service of its own to run the bonus.
// InstallAdBonus puts it in the economy's slot at start-up; ClearAdBonus takes
// it out again (a test's end, the program's end).
//
// Threading: main thread.

#include <memory>

#include "economy/ports/AdBonus.h"

class GameDataAdBonus final : public AdBonus {
public:
    bool IsBonusActive() const override;
    std::shared_ptr<EconomyModifier> bonusModifier() const override;
};

void InstallAdBonus();
void ClearAdBonus();
