#pragma once
// Installs the ad bonus's runner (ads/AdBonusRunner) as the businesses' view
// of the ad bonus (economy/ports/AdBonus.h) and as the player service's ad
// bonus update (UserDataService::UpdateAdBonus); ClearAdBonus takes both out
// again (a test's end, the program's end).
//
// Threading: main thread.

void InstallAdBonus();
void ClearAdBonus();
