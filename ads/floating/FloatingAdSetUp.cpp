/*
 * Runs the two type registrations as one step keyed "floating ads", so calling SetUpFloatingAds
 * again repeats neither.
 */
#include "ads/floating/FloatingAdSetUp.h"

#include "ads/floating/FloatingAd.h"
#include "ads/floating/FloatingAdRewardDialog.h"
#include "engine/Wiring.h"

void SetUpFloatingAds() {
    Engine::Wiring::Program().SetUpOnce("floating ads", [] {
        Features::FloatingAds::FloatingAd::RegisterType();
        Features::FloatingAds::FloatingAdRewardDialog::RegisterType();
    });
}
