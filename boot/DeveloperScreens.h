#pragma once
// The developer's screens in the running game (development builds open
// them from the console): the game clock's trigger list.
//
// Threading: main thread.

#include <functional>
#include <string>

class TimerService;

namespace BootDeveloper {

// Opens the trigger list over the clock; what it did.
std::string OpenTimerList(const std::function<TimerService*()>& clock);

}  // namespace BootDeveloper
