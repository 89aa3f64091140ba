#pragma once
// Installs the store subscription: the backend's repeater-details service and
// the subscription controller beside the store service (every "Loading"),
// what the products need of the player, the map and the screens, the map
// slot's hooks, and the subscription's fallback for a purchase the store
// hands over without its request.
//
// Threading: main thread.

#include <functional>
#include <string>

class BackendClient;
class DataManager;
class GameMapScreen;
class GameScreenManager;
class SequenceService;
class UserDataService;

namespace Engine {
class Node;
}
namespace Moorfield::Subscriptions::Scripts::Services {
class SubscriptionController;
}

namespace SubscriptionStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    // The signed backend client; null while none runs.
    std::function<BackendClient*()> backendClient;
    std::function<GameScreenManager*()> screens;
    std::function<UserDataService*()> player;
    std::function<GameMapScreen*()> map;
    std::function<SequenceService*()> sequences;
    // The remote feature flag "SubscriptionEnabled".
    std::function<bool()> featureEnabled;
};

void Install(Parts parts);
// Adds the two services to the service components, after the store service.
void AddServices(Engine::Node* services);
// The running controller; null while none runs.
Moorfield::Subscriptions::Scripts::Services::SubscriptionController* Controller();
void Clear();
// One line on each subscription for the developer's console: owned or not,
// the cycle and its remaining seconds, the saved progress, the store's report.
std::string Describe();

}  // namespace SubscriptionStartUp
