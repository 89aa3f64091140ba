#pragma once
// Installs the season pass's service side: the backend's season-pass and
// content-version routes over the backend client, what the service reads of
// the game (the feature flag, the player's data and season, the connection,
// the loaded content, the map screen, the update dialog, the game reset, the
// store screen), the season pass's own sources (the clock, the permanent
// progress's record, the content mode, the analytics), and the service on the
// service components of every "Loading". Without an installed controller the
// service idles in its run state.
//
// Threading: main thread.

#include <functional>
#include <string>

class BackendClient;
class BaseGameController;
class DataManager;
class FeatureSettings;
class GameScreenManager;
class UserDataService;

namespace Engine {
class Node;
}
namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {
class SeasonPassService;
}

namespace SeasonPassStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    // The signed backend client; null while none runs.
    std::function<BackendClient*()> backendClient;
    std::function<UserDataService*()> player;
    std::function<GameScreenManager*()> screens;
    // The running game controller; null while none runs.
    std::function<BaseGameController*()> controller;
    std::function<FeatureSettings*()> features;
    // The credentials' file secret, which signs the settings' local copy.
    std::function<std::string()> fileSecret;
};

void Install(Parts parts);
// Adds the season-pass service to the service components.
void AddServices(Engine::Node* services);
// The running service; null while none runs.
Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassService* Service();
void Clear();
// The developer's console: the machine's state, the settings' id and dates,
// where they came from, and the record's pass and points.
std::string Describe();
// Starts the machine again from activation, which fetches the current settings.
std::string FetchNow();

}  // namespace SeasonPassStartUp
