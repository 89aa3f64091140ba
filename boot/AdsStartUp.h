#pragma once
// Installs the ad mediation: the service on the service components (every
// "Loading"), its provider over the ad network of our own (sdk/ads), what it
// reads of the game, and its start-up one second after the game is ready.
// The video features (the HUD's video button, the liquor ad, the welcome
// back's offer, the floating ads) reach it through Mediation().
//
// Threading: main thread.

class AdVideos;

namespace Engine {
class Node;
}

namespace AdsStartUp {

// Adds the ad mediation to the service components.
void AddServices(Engine::Node* services);
// The running mediation; null while none runs.
AdVideos* Mediation();

}  // namespace AdsStartUp
