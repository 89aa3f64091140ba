#pragma once
// The analytics client's set-up by the game controller: the configuration of
// the build, the player-data source (the loaded user, or the minimal one before
// a save is loaded), the before-send hook that writes the account id into every
// event leaving the cache, and the batching logger with the checks it waits
// for (the controller initialised, the current terms seen). A reset removes the
// loggers; the next start-up sets them up again.
//
// Threading: main thread only.

#include <string>

class BaseGameController;

namespace TelvarStartUp {

// The service's base URL instead of the build's (the program's --analytics-url).
void SetAnalyticsUrl(const std::string& url);

void SetupTelvar(BaseGameController& controller);
// Holds sending back and removes the loggers (a game reset).
void RemoveLoggersForReset();

}  // namespace TelvarStartUp
