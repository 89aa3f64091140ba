#pragma once
// The server clock as the save store sees it: the time stamp of a save. The
// service proper (server-corrected time, the persisted "usingUTC" flag) comes
// with the app shell; until it installs a clock source, SafeNow is the
// device's UTC clock (Engine::Clock, so tests move it).
//
// Threading: SafeNow from any thread; the rest on the main thread.

#include <functional>

#include "engine/DateTime.h"
#include "engine/Event.h"

class UnixTimerService {
public:
    // The server-corrected time, as the running service reports it.
    using TimeSource = std::function<Engine::DateTime(bool forceUtc)>;

    // The current time for time stamps; the device's UTC clock when no service runs.
    static Engine::DateTime SafeNow(bool forceUtc);
    static void SetTimeSource(TimeSource source);

    // Whether the server clock is in use.
    static bool isUsingUtc();
    static void SetUsingUtc(bool usingUtc);

    // Raised with (sender, using UTC) when the server clock is switched on or off.
    static Engine::Event<const void*, bool>& OnTimeServiceChanged();
};
