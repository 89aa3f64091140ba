#pragma once
// The boot's install of the leaderboards: what the boards read of the game
// (the backend routes over the signed client, the game clock, the player's
// data, the feature flags, the saves, the account), their services on the
// services' node, the event service's final results through the results
// board, and the event leaderboard's controller, made with each event
// controller and reached through the event controller's hooks.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "app/FeatureSettings.h"

class BackendClient;
class DataManager;
class GameUserService;
class LootExplosion;
class SequenceService;
class TimerService;
class UserDataService;

namespace Engine {
class Node;
}

namespace LeaderboardsStartUp {

struct Parts {
    UserDataService* player = nullptr;
    std::function<const DataManager*()> data;
    std::function<BackendClient*()> backendClient;
    std::function<std::string()> fileSecret;
    std::function<TimerService*()> clock;
    std::function<GameUserService*()> saves;
    std::function<SequenceService*()> sequences;
    std::function<LootExplosion*()> lootExplosion;
    std::function<bool(FeatureSettings::Feature)> getFeature;
    std::function<void(FeatureSettings::Feature, bool)> setFeature;
    // A remote save; the action gets its error text (empty: saved).
    std::function<void(std::function<void(const std::string& error)>)> remoteSave;
    // The save store's account uid.
    std::function<std::string()> accountUid;
};

void Install(Parts parts);
// The boards' services, on the loading's services node.
void AddServices(Engine::Node* services);
void Clear();

}  // namespace LeaderboardsStartUp
