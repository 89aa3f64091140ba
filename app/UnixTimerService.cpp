/*
 * Keeps a clock that starts from a server reply and moves on by the real time elapsed on the
 * device. Initialize and TimeAway request the time, and ReadUnixTime checks the reply and restarts
 * the clock. Update then has to be called regularly, because UTCNow and SaveTimeOnPause read the
 * last computed value and do not advance it. The _isUsingUtc flag decides whether callers get this
 * clock or a fallback, and a failed request switches it off. Zero ticks in a stored time stand for
 * "not set".
 */
#include "app/UnixTimerService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "app/TimeService.h"
#include "app/TimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace {

const char* const kPrefix = "#Unix Timer Service# ";

// Gives 0 where no runtime is current, so a clock started and updated there stays at its base.
double RealTimeNow() {
    return Engine::Runtime::current() ? Engine::Time::realtimeSinceStartup() : 0.0;
}

// The reply value as text, read as a whole signed integer (surrounding white
// space and a leading sign allowed).
bool ParseInteger(const Engine::Json& value, int64_t& out) {
    // The string "1700000000" and the number 1700000000 become the same text here, so one parse
    // serves both. A fraction, null, array or object is refused.
    std::string text;
    if (value.is_string())
        text = value.get<std::string>();
    else if (value.is_number_integer() || value.is_number_unsigned())
        text = value.dump();
    else
        return false;
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
    if (begin < end && text[begin] == '+')
        ++begin;
    if (begin == end)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, out);
    // The parse has to consume the whole text: "123abc" stops at the "a", short of last, and
    // fails. A value too large for 64 bits fails through ec.
    return ec == std::errc() && ptr == last;
}

void ErrorHandler(const BackendError& error, const std::string& methodName = "") {
    std::string message = kPrefix;
    if (!methodName.empty())
        message += "[" + methodName + "]";
    message += "\n";
    if (error.errorType == BackendError::BackendErrorTypeKey::PATH_NOT_FOUND)
        message +=
            "Error: Method not found in the backend. Check if the name is correct in the \"Backend "
            "Settings\" \nor "
            "if the method was implemented in the back end.";
    else
        message += "Error: " + error.errorDescription;
    Engine::Log(Engine::LogType::Error, message);
}

}  // namespace

UnixTimerService* UnixTimerService::instance() {
    // Created on the first call and never deleted, so the request callbacks that capture this can
    // arrive at any later time.
    static UnixTimerService* service = new UnixTimerService();
    return service;
}

// Raises the event only on a real change. The flag is stored first, so a handler that reads
// isUsingUtc sees the new value.
void UnixTimerService::SetInUse(bool inUse) {
    if (_isUsingUtc == inUse)
        return;
    _isUsingUtc = inUse;
    OnTimeServiceChanged.Invoke(this, inUse);
}

// The server time and the real-time reading form a pair and must be replaced together, since
// Update adds the difference between the two. A base of 12:00:00 taken at real time 40 s gives
// 12:00:05 at 45 s.
void UnixTimerService::StartRunningClock(Engine::DateTime serverTime) {
    _runningClockBase = serverTime;
    _runningClockBaseRealTime = RealTimeNow();
    _lastSavedTotalRunTime = _runningClockBaseRealTime;
    _updatingBasedOnTicksUnixTime = serverTime;
}

bool UnixTimerService::ReadUnixTime(const Engine::Json& reply) {
    int64_t seconds = 0;
    const Engine::Json* value =
        reply.is_object() && reply.contains("unixTime") ? &reply["unixTime"] : nullptr;
    Engine::DateTime serverTime;
    bool read = value && ParseInteger(*value, seconds);
    if (read) {
        // A number that parses can still lie outside the calendar; the exception is turned into an
        // ordinary failed read.
        try {
            serverTime = Engine::DateTime::FromUnixTimeSeconds(seconds);
        } catch (const std::exception&) {
            read = false;
        }
    }
    if (!read) {
        Engine::Log(Engine::LogType::Error,
                    std::string(kPrefix) + "Couldn't Parse \"unix time\" into an integer.");
        return false;
    }
    // Reached only once parsing and conversion have both succeeded, so an unreadable reply leaves
    // the earlier server time and the running clock as they were.
    _fetchedUnixTimeStamp = seconds;
    _lastSavedServerTime = serverTime;
    StartRunningClock(serverTime);
    return true;
}

void UnixTimerService::Initialize() {
    _lastSavedTotalRunTime = RealTimeNow();
    BackendServiceCallManager* backend = BackendServiceCallManager::instance();
    _isInitialized = true;
    if (!backend) {
        Engine::Log(Engine::LogType::Error, std::string(kPrefix) + "[Initialize]\nError: no backend client");
        SetInUse(false);
        return;
    }
    // ReadUnixTime runs before SetInUse, so listeners told of the switch already find the clock
    // started.
    backend->GetUnixTimeStamp([this](const Engine::Json& reply) { SetInUse(ReadUnixTime(reply)); },
                              [this](const BackendError& error) {
                                  ErrorHandler(error, "Initialize");
                                  SetInUse(false);
                              });
}

Engine::DateTime UnixTimerService::UTCNow() {
    if (_isUsingUtc) {
        // Relabels the value as UTC without moving its ticks. Code that branches on the kind, as
        // ConvertTime does, would otherwise take it for another kind.
        if (_updatingBasedOnTicksUnixTime.Kind() != Engine::DateTimeKind::Utc)
            _updatingBasedOnTicksUnixTime =
                Engine::DateTime::SpecifyKind(_updatingBasedOnTicksUnixTime, Engine::DateTimeKind::Utc);
        return _updatingBasedOnTicksUnixTime;
    }
    if (TimerService* clock = TimerService::instance())
        return clock->now();
    return Engine::DateTime::Now();
}

void UnixTimerService::Update() {
    if (!_isUsingUtc)
        return;
    const double now = RealTimeNow();
    _lastSavedTotalRunTime = now;
    // SetIsUsingUtc can turn the flag on without a reply having started the clock; counting then
    // begins at the stored server time.
    if (_runningClockBase.Ticks() == 0)
        StartRunningClock(_lastSavedServerTime);
    // Measured from the clock's base rather than summed frame by frame, so that
    // rounding does not build up over a long session.
    const double elapsed = now - _runningClockBaseRealTime;
    // A server time at the calendar's end stops there instead of running past it (which threw).
    const int64_t room = Engine::DateTime::MaxTicks - _runningClockBase.Ticks();
    const int64_t ticks = int64_t(std::llround(elapsed * double(Engine::TimeSpan::TicksPerSecond)));
    // The lower bound brings the sum down to zero ticks at the least, the upper one to MaxTicks at
    // the most, so AddTicks stays within the calendar.
    _updatingBasedOnTicksUnixTime =
        _runningClockBase.AddTicks(std::clamp<int64_t>(ticks, -_runningClockBase.Ticks(), room));
}

Engine::DateTime UnixTimerService::SafeNow(bool forceUtc) {
    UnixTimerService* service = instance();
    if (service->_isUsingUtc || !forceUtc)
        return service->UTCNow();
    if (Engine::Runtime::current())
        return Moorfield::Services::Time::TimeService::instance()->now().ToUniversalTime();
    return Engine::DateTime::UtcNow();
}

void UnixTimerService::TimeAway(std::function<void(Engine::TimeSpan)> callback) {
    // Copied before the request goes out, so a SaveTimeOnPause during the wait does not move the
    // start of the absence being measured.
    _cachedLastKnownUnixTimeBeforeGameSuspended = _lastKnownUnixTime;
    auto answer = [callback](Engine::TimeSpan span) {
        if (callback)
            callback(span);
    };
    BackendServiceCallManager* backend = BackendServiceCallManager::instance();
    if (!backend) {
        SetInUse(false);
        answer(Engine::TimeSpan::Zero());
        return;
    }
    backend->GetUnixTimeStamp(
        [this, answer](const Engine::Json& reply) {
            if (!ReadUnixTime(reply)) {
                SetInUse(false);
                answer(Engine::TimeSpan::Zero());
                return;
            }
            // The clock was off until this reply, so it is only switched on and the absence counts
            // as zero, even if a suspension time is stored.
            if (!_isUsingUtc) {
                SetInUse(true);
                answer(Engine::TimeSpan::Zero());
                return;
            }
            // Nothing stored: no absence to measure, rather than one from the year 1.
            if (_cachedLastKnownUnixTimeBeforeGameSuspended.Ticks() == 0) {
                answer(Engine::TimeSpan::Zero());
                return;
            }
            // ReadUnixTime has just replaced _lastSavedServerTime with this reply: a stored
            // 12:00:00 and a reply of 12:30:00 give 30 minutes.
            answer(_lastSavedServerTime - _cachedLastKnownUnixTimeBeforeGameSuspended);
        },
        [this, answer](const BackendError& error) {
            ErrorHandler(error, "TimeAway");
            SetInUse(false);
            answer(Engine::TimeSpan::Zero());
        });
}

void UnixTimerService::SaveTimeOnPause() {
    if (_lastSavedServerTime.Ticks() == 0)
        return;
    // The running value is as old as the last Update. The plain server time steps in when one was
    // set but the clock never started.
    _lastKnownUnixTime =
        _updatingBasedOnTicksUnixTime.Ticks() != 0 ? _updatingBasedOnTicksUnixTime : _lastSavedServerTime;
}

Engine::DateTime UnixTimerService::ConvertTime(Engine::DateTime time, bool wasUsingUtc) {
    // An unset time must keep its zero ticks; a time zone shift would make it look like a real
    // date.
    if (time.Ticks() == 0)
        return time;
    const bool inUse = instance()->_isUsingUtc;
    switch (time.Kind()) {
        case Engine::DateTimeKind::Utc:
            return inUse ? time : time.ToLocalTime();
        case Engine::DateTimeKind::Local:
            return inUse ? time.ToUniversalTime() : time;
        case Engine::DateTimeKind::Unspecified:
            // An unspecified time carries no zone, so wasUsingUtc tells how it was written.
            // Written as local and read while the clock is in use, it is converted to UTC; written
            // as UTC, it is returned as it is.
            if (inUse)
                return wasUsingUtc ? time : time.ToUniversalTime();
            return wasUsingUtc ? time.ToLocalTime() : time;
    }
    return time;
}

// Passing the current flag means an unspecified time comes back unchanged, and only times marked
// UTC or local can be converted.
Engine::DateTime UnixTimerService::ConvertTime(Engine::DateTime time) {
    // An unspecified time is taken to be in the clock's own kind.
    return ConvertTime(time, instance()->_isUsingUtc);
}
