#pragma once
// Installs what the video features read of the game: the HUD's video button
// and its bonus step (map/VideoAdButton, map/VideoAdButtonUtils), Pemble's
// liquor ad (map/LiquorAdController), the ad bonus's dialogs
// (ads/ui/VideoAdDialogs) and the ad bonus's re-arming on a content switch.
// The ad mediation comes from AdsStartUp::Mediation() at each call: while
// none runs no video is offered (the button shows "not available", Pemble
// stays burrowed, the welcome back offers none).
//
// Threading: main thread.

class UserDataService;

namespace AdFeaturesStartUp {

void Install(UserDataService& player);
void Clear();

}  // namespace AdFeaturesStartUp
