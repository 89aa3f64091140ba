#pragma once
// Installs the floating ads on the program: the scheduler is made when the
// map's flying node starts (its settings read then, and again whenever the
// remote settings arrive: the remote "FloatingAd_Main" and
// "FloatingAd_Event", else the shipped defaults of
// resources/Data/Settings/FloatingAdSettings), over the game clock and its
// triggers, the player's progress and season, the screen manager's gates, the
// analytics; the reward's offer dialog, the failed video's message and the
// loot burst that pays the caught reward. Each spawn, catch and payment is
// logged under "#FloatingAd#".
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Event.h"

class DataManager;
class GameScreenManager;
class TimerService;
class UserDataService;
class LootExplosion;
class AdVideos;

namespace Features::FloatingAds {
class FloatingAd;
class FloatingAdController;
}  // namespace Features::FloatingAds

namespace FloatingAdStartUp {

struct Parts {
    std::function<UserDataService*()> player;
    std::function<GameScreenManager*()> screens;
    std::function<TimerService*()> clock;
    std::function<const DataManager*()> data;
    std::function<LootExplosion*()> loot;
    // The map screen's business-sparkle sequence runs.
    std::function<bool()> mapSparkleActive;
    // The ad mediation; null while none runs (no video is offered then).
    std::function<AdVideos*()> mediation;
    // The remote setting's JSON text of a key; empty when none is served.
    std::function<std::string(const std::string& key)> remoteSetting;
    // Calls back whenever the remote settings arrive (each merge); unset: never.
    std::function<Engine::Subscription(std::function<void()>)> subscribeRemoteSettings;
};

void Install(Parts parts);
void Clear();

// The running scheduler and its node; null while the map has none.
Features::FloatingAds::FloatingAdController* Controller();
Features::FloatingAds::FloatingAd* Node();

// The shipped default of a key (the resources' file); empty when it has none.
std::string ShippedSetting(const std::string& key);

// The developer's console: "floating-ad" tells the state (and where the ship is
// drawn, in the 720 x 1280 logical screen, y down), "spawn" launches one now.
std::string Console(const std::string& command);

}  // namespace FloatingAdStartUp
