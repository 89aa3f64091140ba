#pragma once
// The one wall clock of the game: every read of the current UTC time goes
// through Clock::UtcNow, so tests can set the time and move it.
//
// Threading: UtcNow and Set may be called from any thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Engine {

using SystemTime = std::chrono::system_clock::time_point;

class UtcClock {
public:
    virtual ~UtcClock() = default;
    virtual SystemTime Now() const = 0;
};

class Clock {
public:
    static SystemTime UtcNow();
    // Installs a clock; null restores the system clock.
    static void Set(std::shared_ptr<const UtcClock> clock);

    // A reading of the system's real-time clock, in seconds and nanoseconds
    // since the Unix epoch, as a SystemTime. SystemTime counts nanoseconds in
    // 64 bits (years 1677 to 2262); a device clock set outside that range reads
    // as the nearest end rather than wrapping (year 9000 would read as 1985).
    static SystemTime FromRealtime(int64_t seconds, int64_t nanoseconds);
};

}  // namespace Engine
