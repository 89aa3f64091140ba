#pragma once
// Installs the promotions: what the promo model reads of the game, the two
// fetch services on the service components (every "Loading") with the
// backend's two routes, the store products of real-money promos and their
// fallback purchase, the store's and the web shop's marks of a bought promo,
// and the crate grants the fallbacks show.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "data/records/UserDataContent.h"

class BackendClient;
class DataManager;
class GameMapScreen;
class GameScreenManager;
class StoreService;
class TimerService;
class UserDataService;

namespace Engine {
class Node;
}
namespace Features::Crates {
class ICrateContent;
namespace Dialog {
class CrateDialog;
}
}  // namespace Features::Crates
namespace Features::Promos {
class GlobalPromoService;
class SeasonPromoService;
}  // namespace Features::Promos

namespace PromoStartUp {

struct Parts {
    std::function<const DataManager*()> data;
    // The signed backend client; null while none runs.
    std::function<BackendClient*()> backendClient;
    std::function<GameScreenManager*()> screens;
    std::function<UserDataService*()> player;
    std::function<StoreService*()> store;
    // The map screen; null while none is shown.
    std::function<GameMapScreen*()> map;
    // The game clock; null: the engine's UTC clock.
    std::function<TimerService*()> clock;
    // Saves the player's records (local and remote); the promos' states go with them.
    std::function<void()> save;
};

void Install(Parts parts);
// Adds the two fetch services to the service components.
void AddServices(Engine::Node* services);
// The running services; null while none runs.
Features::Promos::GlobalPromoService* GlobalService();
Features::Promos::SeasonPromoService* SeasonService();
void Clear();
// The developer's console: one line per promo the two controllers hold (state,
// price, time left), or "fetch" to fetch both at once.
std::string Describe();

// A promo's crate bought with real money (a fallback or the web shop): every
// item granted at once in its content mode, then shown in the crate dialog
// (`open`, or a new one). False when the crate holds nothing to grant.
struct CrateGrant {
    std::shared_ptr<Features::Crates::ICrateContent> content;
    UserDataContent contentMode = UserDataContent::Permanent;
    std::string source, subSource, itemType, itemName;
};
bool GrantCrate(const CrateGrant& crate, Features::Crates::Dialog::CrateDialog* open = nullptr);
std::string FetchNow();

}  // namespace PromoStartUp
