#pragma once
// Installs the web shop: the service and what its managers read of the game
// (the remote setting, the feature flags, the bundle's credentials, the
// player's records, the backend, the dialogs, the payment client), the buy
// buttons' services, the reward dialog's sources and the store cards' hooks.
// Each boot starts a fresh service once the player answered the tracking
// question; the program's end lets go of it.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

class BackendClient;
class DataManager;
class FeatureSettings;
class GameScreenManager;
class LootExplosion;
class StoreService;
class UserDataService;

namespace Moorfield::Services::AssetManagement {
class AssetManager;
}
namespace Services::RemoteConfig {
class RemoteConfigService;
}
namespace Services::Xsolla {
class XsollaService;
}

namespace WebShopStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    std::function<GameScreenManager*()> screens;
    std::function<UserDataService*()> player;
    std::function<Moorfield::Services::AssetManagement::AssetManager*()> assets;
    // The signed backend client; null while none runs.
    std::function<BackendClient*()> backendClient;
    std::function<Services::RemoteConfig::RemoteConfigService*()> remoteConfig;
    std::function<FeatureSettings*()> features;
    std::function<StoreService*()> store;
    std::function<LootExplosion*()> loot;
    // The player has answered the tracking question.
    std::function<bool()> trackingAnswered;
    // The game controller holds its user record.
    std::function<bool()> gameReady;
    // The save store's user id, and a save of both stores (`done` gets the error text, or none).
    std::function<std::string()> userId;
    std::function<void(std::function<void(std::optional<std::string> error)> done)> saveBoth;
};

void Install(Parts parts);
// A fresh service for this boot, started (it waits for what it needs).
void Start();
// The running service; null before Start.
Services::Xsolla::XsollaService* Service();
void Clear();
// One line for the developer's console: whether the shop is up, its pending records.
std::string Describe();

}  // namespace WebShopStartUp
