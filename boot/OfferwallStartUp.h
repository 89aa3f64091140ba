#pragma once
// Installs the offer wall: the SDK of our own (sdk/offerwall) with the demo
// offers, the service on the service components (every "Loading") with what it
// reads of the game (the configuration, the backend's "tapJoyRewards" and its
// two routes, the player's premium currency and save, the info dialog), the
// store's port to it, and the map entrance's way to the wall. A completed offer
// is credited by the provider's call to our server (development builds: the
// testers' credit tool, with its secret from the environment variable
// MOORFIELD_OFFERWALL_TEST_SECRET; without it no offer is credited).
//
// Threading: main thread.

#include <functional>
#include <string>

class BackendClient;
class DataManager;
class GameScreenManager;
class LootExplosion;
class OfferwallTapjoy;
class StoreOfferwall;
class TimerService;
class UserDataService;

namespace Engine {
class Node;
}
namespace OfferwallSdk {
class Client;
}

namespace OfferwallStartUp {

struct Parts {
    // The backend's root address the program plays against (empty: the settings').
    std::string backendRoot;
    std::function<const DataManager*()> data;
    // The signed backend client; null while none runs.
    std::function<BackendClient*()> backendClient;
    std::function<GameScreenManager*()> screens;
    std::function<UserDataService*()> player;
    // The game clock; null while none runs.
    std::function<TimerService*()> clock;
    // The save store's uid (the id the provider credits).
    std::function<std::string()> uid;
    // The loot burst that flies the claimed gems to the HUD; null while none runs.
    std::function<LootExplosion*()> loot;
    // Saves the player's records; `done` hears whether the device's write succeeded.
    std::function<void(std::function<void(bool written)> done)> save;
};

void Install(Parts parts);
// Adds the offer wall's service to the service components.
void AddServices(Engine::Node* services);
// The running service; null while none runs.
OfferwallTapjoy* Service();
// The store's view of the offer wall (always there; it answers "not ready" without a service).
StoreOfferwall* StorePort();
OfferwallSdk::Client& Sdk();
void Clear();

// The developer's console: "offerwall" describes the wall and the rewards, "show"
// opens the wall, "complete ID" completes an offer on the open wall, "close"
// closes it, "claim" claims the queued rewards as the map's button does.
std::string Console(const std::string& command);

}  // namespace OfferwallStartUp
