#pragma once
// Installs what the time-limited event's service reads from the game around
// it and what the player reads of the event: the game's sources of the phase
// (the game clock, the loaded player, the scheduled event), the backend's
// three event routes (through the backend client), the cache file's place and
// keys, the crate items of the milestones' rewards and their fallback, the
// season's ascension reset, the map's milestone list, and the player's event
// look-ups (the phase's re-evaluation after a world switch, the event's
// remaining time, its rewards to collect, the scheduled event, the milestone
// index, the timer crate's notification and the analytics user properties).
// The program hands in what it owns (Parts); Clear empties it all again. The
// game controller's end of start-up is wired where the boot makes the
// controller (boot/GameScenes.cpp).
//
// Threading: main thread.

#include <functional>
#include <string>

class BackendClient;
class DataManager;
class GameScreenManager;
class GameSeasonService;
class GameUserService;
class GoalProgress;
class LootExplosion;
class SequenceService;
class TimerService;
class NotificationService;
class UserDataService;

namespace EventsStartUp {

struct Parts {
    UserDataService* player = nullptr;
    // The program's season service; null without one.
    GameSeasonService* season = nullptr;
    std::function<const DataManager*()> data;
    // The signed backend client; null while none runs (the offline stand-in).
    std::function<BackendClient*()> backendClient;
    // The platform's local notifications; null without them.
    std::function<NotificationService*()> notifications;
    // The credentials' secret the cache file is signed with.
    std::function<std::string()> fileSecret;
    // What the event controller needs besides: the screens, the sequence queue, the game clock, the
    // goals, the saves and the loot burst; each null while none runs.
    std::function<GameScreenManager*()> screens;
    std::function<SequenceService*()> sequences;
    std::function<TimerService*()> clock;
    std::function<GoalProgress*()> goals;
    std::function<GameUserService*()> saves;
    std::function<LootExplosion*()> lootExplosion;
};

void Install(Parts parts);
void Clear();

}  // namespace EventsStartUp
