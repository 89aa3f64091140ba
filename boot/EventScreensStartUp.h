#pragma once
// Installs what the time-limited event's screens (the map's event slot, the
// event dialogs, reward cards, panels and timers: events/ui/) read of the game
// around them: the event service, the event's interface settings, shared
// texts, theme, story name and rule texts from the game data, the player's
// season, summary and content switch, the event content's bundle load, the
// welcome back's hold during a switch, the message box, the screen manager's
// loading state, the open-menu sound, the map's production restart, the shard
// info dialog and the crash reporter's breadcrumbs. The program hands in what
// it owns (Parts); Clear empties the table again.
//
// Threading: main thread.

#include <functional>

class DataManager;
class GameScreenManager;
namespace Services {
class GameWelcomeBackService;
}
class TimeLimitedEvents;
class UserDataService;

namespace EventScreensStartUp {

struct Parts {
    UserDataService* player = nullptr;
    // The game data (the event's loading hands it the event's skin once its bundle is loaded).
    std::function<DataManager*()> data;
    std::function<TimeLimitedEvents*()> events;
    std::function<GameScreenManager*()> screens;
    std::function<Services::GameWelcomeBackService*()> welcomeBack;
};

void Install(Parts parts);
void Clear();

}  // namespace EventScreensStartUp
