#pragma once
// The developer's screens in the running game (development builds open
// them from the console): the game clock's trigger list and the debug
// options screen, and the business viewer's preview scene.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "core/PlatformUtility.h"

class AutomatedBusinessTraveller;
class ServiceLocator;
class TimerService;

namespace BootDeveloper {

// Opens the trigger list over the clock; what it did.
std::string OpenTimerList(const std::function<TimerService*()>& clock);
// Opens the debug options screen over the registered services (the business
// rows' service registered first); what it did.
std::string OpenDebugOptions(ServiceLocator& locator);
// Loads the business viewer's scene over the business of that data name (the
// preview's own workshop when empty), with the scene's automation traveller
// (may be empty); what it did. Refused in production:
// the game leaves for a scene of art tools. Back to the game: reset.
std::string OpenBusinessViewer(const std::string& business,
                               std::function<AutomatedBusinessTraveller*()> traveller,
                               bool production = PlatformUtility::isProd);

}  // namespace BootDeveloper
