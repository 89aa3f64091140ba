#pragma once
// Installs the platform services: the deep-link service and the news service
// on the service components (every "Loading"), and what they read of the
// game: the game's readiness and business for a link, the map and the event
// for its content, the screens, HUD buttons, crates, promos, boss fight and
// videos its actions press, our server's news route, the player's seen mark
// and season, the news dialog and the analytics.
//
// Threading: main thread.

#include <functional>
#include <string>

class BackendClient;
class DataManager;
class DeeplinkReceiver;
class GameController;
class GameNewsService;
class GameScreenManager;
class HudManager;
class Preloader;
class SequenceService;
class UserDataService;

namespace Engine {
class Node;
}

namespace PlatformStartUp {

struct Parts {
    // The signed backend client; null while none runs (offline: no news).
    std::function<BackendClient*()> backendClient;
    std::function<UserDataService*()> player;
    std::function<const DataManager*()> data;
    std::function<GameController*()> controller;
    std::function<SequenceService*()> sequences;
    std::function<GameScreenManager*()> screens;
    // The boot's loading screen; null once it has gone.
    std::function<Preloader*()> preloader;
    std::function<HudManager*()> hud;
    // The link the program was started with ("--deep-link"); empty for none.
    std::string launchUrl;
};

void Install(Parts parts);
// Adds the deep-link and news services to the service components.
void AddServices(Engine::Node* services);
// The running services; null while none runs.
DeeplinkReceiver* Receiver();
GameNewsService* News();
// The developer's console: the deep-link service's state.
std::string Describe();

}  // namespace PlatformStartUp
