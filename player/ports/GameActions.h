#pragma once
// The player's game actions as the analytics hear of them: a switch of world
// and an event milestone reached. The player-state service reports each with
// Report; the analytics client fills the slot when it is installed
// (analytics/ports/Telvar.cpp) and empties it again. With no sender nothing is
// reported.
//
// Threading: main thread.

#include <functional>
#include <string>

namespace GameActions {

// The action's name and where it happened ("main", an event's name...).
using Sender = std::function<void(const std::string& action, const std::string& source)>;

void SetSender(Sender sender);
void Report(const std::string& action, const std::string& source);

}  // namespace GameActions
