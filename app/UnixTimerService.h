#pragma once
// UnixTimerService: the trusted server clock. At start-up it asks the backend
// for the server's Unix time and from then on advances that time by the real
// time that passes on the device, so a change of the device clock does not
// move it. While it holds a server time it is "in use" (isUsingUtc) and SafeNow
// hands out its UTC time as the game's time stamp; otherwise the game clock's
// time stands in. It also measures how long the player was away by the
// server's clock.
//
// The instance always exists; its values last while the program runs and
// outlive a game reset (the start-up after a reset asks again).
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "core/ServiceBase.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/TimeSpan.h"

class UnixTimerService : public Services::IServiceBase {
public:
    static constexpr const char* USING_UTC = "usingUTC";
    static constexpr const char* LAST_SAVED_SERVER_TIME = "lastSavedServerTime";
    static constexpr const char* LAST_KNOWN_UNIX_TIME = "lastKnownUnixTime";

    static UnixTimerService* instance();

    // Asks the backend for the server time; initialised at once, before the reply.
    void Initialize() override;
    bool isInitialized() const override { return _isInitialized; }

    bool isUsingUtc() const { return _isUsingUtc; }
    void SetIsUsingUtc(bool value) { _isUsingUtc = value; }
    Engine::DateTime lastUnixTimeStampSavedFromServer() const { return _lastSavedServerTime; }
    void SetLastUnixTimeStampSavedFromServer(Engine::DateTime value) { _lastSavedServerTime = value; }
    Engine::DateTime lastKnownUnixTimeBeforeGameSuspended() const { return _lastKnownUnixTime; }
    void SetLastKnownUnixTimeBeforeGameSuspended(Engine::DateTime value) { _lastKnownUnixTime = value; }
    // The last server time received, in Unix seconds.
    int64_t fetchedUnixTimeStamp() const { return _fetchedUnixTimeStamp; }

    // The running server clock (UTC) while in use; else the game clock's local
    // now, or the device's local now where no game clock runs.
    Engine::DateTime UTCNow();
    // Advances the running server clock by the real time since the last call.
    void Update();

    // The game's time stamp: UTCNow while in use or without forceUtc; with
    // forceUtc while not in use, the time-trigger service's now in UTC (the
    // device's UTC clock where no frame loop runs).
    static Engine::DateTime SafeNow(bool forceUtc = false);

    // Asks the backend for the server time and calls back once with the time
    // since the stored suspension time (zero when it cannot tell).
    void TimeAway(std::function<void(Engine::TimeSpan)> callback);
    // Stores the running server clock as the suspension time, once a server
    // time was ever received.
    void SaveTimeOnPause();

    // Brings a stored time to the kind that matches whether the clock is in use.
    static Engine::DateTime ConvertTime(Engine::DateTime time, bool wasUsingUtc);
    static Engine::DateTime ConvertTime(Engine::DateTime time);

    void ToggleUTC() {}

    // Raised with (sender, isUsingUtc) when the server clock is switched on or off.
    Engine::OwnedEvent<UnixTimerService, const void*, bool> OnTimeServiceChanged;

    // Takes a server time reply; whether its "unixTime" could be read.
    bool ReadUnixTime(const Engine::Json& reply);

private:
    UnixTimerService() = default;
    void SetInUse(bool inUse);
    // Where the running clock counts from: a server time and the real time it arrived.
    void StartRunningClock(Engine::DateTime serverTime);

    Engine::DateTime _cachedLastKnownUnixTimeBeforeGameSuspended;
    int64_t _fetchedUnixTimeStamp = 0;
    double _lastSavedTotalRunTime = 0;
    Engine::DateTime _updatingBasedOnTicksUnixTime;
    Engine::DateTime _runningClockBase;
    double _runningClockBaseRealTime = 0;
    bool _isInitialized = false;

    bool _isUsingUtc = false;
    Engine::DateTime _lastSavedServerTime;
    Engine::DateTime _lastKnownUnixTime;
};
