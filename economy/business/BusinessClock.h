#pragma once
// The clock facts a business works with: the game's time stamp, whether the
// server clock is in use, and which cycle lengths produce at all.
//
// Threading: main thread only.

#include <cmath>

#include "app/UnixTimerService.h"
#include "engine/DateTime.h"

namespace BusinessClock {

// The game's time stamp: the server clock's UTC time while it is in use, else
// the game clock's local time (the device's without a game clock).
inline Engine::DateTime Now() {
    return UnixTimerService::SafeNow(false);
}

inline bool UsingUtc() {
    const UnixTimerService* server = UnixTimerService::instance();
    return server != nullptr && server->isUsingUtc();
}

// A cycle length that is not a positive finite number (a timer formula that
// failed) produces nothing: no cycle is armed and no cash is counted.
inline bool HasProduction(double cycleLength) {
    return std::isfinite(cycleLength) && cycleLength > 0;
}

// The cycle length at or below which an auto-collecting business accumulates
// its cash and books it every half second.
inline bool IsFastMode(double cycleLength) {
    return HasProduction(cycleLength) && cycleLength <= 0.5;
}

}  // namespace BusinessClock
