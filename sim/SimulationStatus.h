#pragma once
// What the simulator's status shows of a run: the game time left, in the
// friendly time format ("17h59m58s"), while the run is under way and time is
// left; "Completed" otherwise. The program shows it on its progress line.
//
// Threading: any thread (a pure function).

#include <string>

#include "engine/TimeSpan.h"

namespace Moorfield::Simulator {

std::string RemainingTimeText(Engine::TimeSpan duration, Engine::TimeSpan played, bool running);

}  // namespace Moorfield::Simulator
