#pragma once
// Installs the store: the device's app store (our stand-in, with the catalogue
// shipped in the resources, its ledger and key in the data folder's "store"
// folder, or the store folder the program names), the purchase sheet it asks the player with (a dialog in the
// window, and the terminal when the game runs in one), the receipt check through the backend client, and the
// store service among the service components with what it works with: the design data's products, the
// permanent progress's pending purchases, the saves, the busy and error dialogs, the backend probe.
//
// The program hands in what it owns (Parts); Clear drops it all again.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BackendClient;
class BackendServiceCallManager;
class DataManager;
class GameScreenManager;
class StoreService;
class UserDataService;
class IVerifiableProduct;

namespace Engine {
class Node;
}
namespace Features::Store {
class IPurchaseFulfillmentHandler;
}

namespace StoreStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    // The signed backend client; null while none runs.
    std::function<BackendClient*()> backendClient;
    // The backend as the app shell calls it (the probe before a purchase).
    std::function<BackendServiceCallManager*()> backend;
    std::function<GameScreenManager*()> screens;
    std::function<UserDataService*()> player;
    // Saves the player to the device and the cloud; reports whether the device's copy was written.
    std::function<void(std::function<void(bool deviceSaved)>)> saveAll;
    // The program's resources folder (the catalogue is "Store/catalogue.json" in it).
    std::string resourcesFolder;
    // The player's data folder (the store keeps "store/" in it).
    std::string dataFolder;
    // The app store's own folder (its account on this device: ledger and key);
    // empty: "<dataFolder>/store". Two data folders naming one store folder play
    // two installs of the game on one store account.
    std::string storeFolder;
    // Also ask on the terminal (standard input) beside the window's sheet.
    bool terminalSheet = false;
};

// A feature's fallback for a purchase handed over without its request that no
// handler took: true when it takes the purchase (and calls `done` once granted).
using Fallback =
    std::function<bool(const std::shared_ptr<IVerifiableProduct>& product, std::function<void()> done)>;
// The fallbacks, asked in order; features add theirs at install.
std::vector<Fallback>& Fallbacks();

// A text of the UI texts by its stored name ("_okButton"); the fallback while
// the texts are not loaded or have none.
std::string Text(const DataManager* data, const char* storedName, const char* fallback);

// Makes the app store; false (logged) when its catalogue, key or ledger does not read.
bool Install(Parts parts);
// Adds the store service to the service components (every "Loading").
StoreService* AddService(Engine::Node* services);
// The fulfilment chain the service hands each verified purchase to, in order.
void SetFulfillmentHandlers(std::vector<Features::Store::IPurchaseFulfillmentHandler*> handlers);
void Clear();
// The running store service; null while none runs.
StoreService* Service();
// Development builds: starts the purchase of the configured product of that
// reference name as a premium-currency pack, its end told on the console
// ("[Store] ..."); what was started, or why not.
std::string BuyFromConsole(const std::string& referenceName);
// Development builds: "cancel ID" or "resume ID" switches auto-renew of the
// app store's subscription of that store id off or on, as the player does in
// the store's own settings; what was done, or why not.
std::string SubscriptionFromConsole(const std::string& arguments);

}  // namespace StoreStartUp
