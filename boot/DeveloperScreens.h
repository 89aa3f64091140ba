#pragma once
// The developer's screens in the running game (development builds open
// them from the console): the game clock's trigger list and the debug
// options screen.
//
// Threading: main thread.

#include <functional>
#include <string>

class ServiceLocator;
class TimerService;

namespace BootDeveloper {

// Opens the trigger list over the clock; what it did.
std::string OpenTimerList(const std::function<TimerService*()>& clock);
// Opens the debug options screen over the registered services (the business
// rows' service registered first); what it did.
std::string OpenDebugOptions(ServiceLocator& locator);

}  // namespace BootDeveloper
