#pragma once
// The simulator's time-span texts: "[d.]hh:mm[:ss]", days and seconds
// optional ("30.00:00" thirty days, "1:00" an hour, "0:05:30" five minutes
// and a half). Hours are below 24, minutes and seconds below 60; nothing
// else (no sign, no fraction, no blanks, no bare day count) reads.
//
// Threading: any thread.

#include <optional>
#include <string_view>

#include "engine/TimeSpan.h"

namespace Moorfield::Simulator {

std::optional<Engine::TimeSpan> ParseSimulationSpan(std::string_view text);

}  // namespace Moorfield::Simulator
