#pragma once
// The player's root record. So far only its shared enumerations are here; the
// record itself comes with the player-state subsystem.

#include <cstdint>

class UserData {
public:
    // The content mode: the permanent game or the time-limited event.
    enum class Content : int32_t { None = -1, Permanent = 0, TimeLimitedEvent = 1, Both = 2 };
};
