#pragma once
// Installs what the store screen works with: the store service, the HUD it
// shows, the badge service's store notifications, the HUD's store scrolls
// (add cash, add premium currency, add liquor), and the store state's view of
// the game (the season's store assets, the player's items, the game clock),
// which keeps the store's single cards re-rolled while their content is the
// current one.
//
// Threading: main thread.

#include <functional>

#include "data/records/FirstTimeBuyerPackCardData.h"

class StorePurchasing;
class DataManager;
class GameBadgeNotificationService;
class GameScreenManager;
class LootExplosion;
class SeasonService;
class TimerService;
class UserDataService;

namespace BootStoreScreen {

struct Parts {
    std::function<StorePurchasing*()> store;
    std::function<TimerService*()> clock;
    UserDataService* player = nullptr;
    std::function<const DataManager*()> data;
    std::function<SeasonService*()> seasons;
    std::function<GameScreenManager*()> screens;
    std::function<GameBadgeNotificationService*()> badges;
    // What flies a bought currency to the HUD; null: it shows at once.
    std::function<LootExplosion*()> loot;
    // Saves the player to the cloud.
    std::function<void()> saveRemote;
};

void Install(Parts parts);
// A first-time-buyer pack's replacement values: its A/B resource (named after
// the pack's asset), whose defaults are the pack's own (shown, its liquor, its
// product name) and which names no product id of its own; the pack's product
// is then known to be in the store.
FirstTimeBuyerPackCardData::Settings ChooseFirstTimeBuyerPackReplacement(FirstTimeBuyerPackCardData& pack);
// Lets go of the player and the clock (before they go).
void Clear();

}  // namespace BootStoreScreen
