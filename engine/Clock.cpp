#include "engine/Clock.h"

#include <time.h>

#include <atomic>

namespace Engine {

namespace {
std::mutex clockMutex;
std::shared_ptr<const UtcClock> installed;
// Whether a clock is installed: the game itself reads the system clock every
// frame and need not take the lock for it.
std::atomic<bool> anyInstalled{false};
}  // namespace

SystemTime Clock::UtcNow() {
    if (anyInstalled.load(std::memory_order_acquire)) {
        std::shared_ptr<const UtcClock> clock;
        {
            std::lock_guard lock(clockMutex);
            clock = installed;
        }
        if (clock)
            return clock->Now();
    }
    // Read directly: the standard clock multiplies the seconds into
    // nanoseconds and wraps for a clock set far ahead or behind.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return FromRealtime(int64_t(now.tv_sec), int64_t(now.tv_nsec));
}

SystemTime Clock::FromRealtime(int64_t seconds, int64_t nanoseconds) {
    using Nanoseconds = SystemTime::duration;
    constexpr int64_t kPerSecond = 1'000'000'000;
    constexpr int64_t kMaxSeconds = Nanoseconds::max().count() / kPerSecond;
    constexpr int64_t kMinSeconds = Nanoseconds::min().count() / kPerSecond;
    if (seconds >= kMaxSeconds)
        return SystemTime::max();
    if (seconds <= kMinSeconds)
        return SystemTime::min();
    return SystemTime(Nanoseconds(seconds * kPerSecond + nanoseconds));
}

void Clock::Set(std::shared_ptr<const UtcClock> clock) {
    std::lock_guard lock(clockMutex);
    installed = std::move(clock);
    anyInstalled.store(installed != nullptr, std::memory_order_release);
}

}  // namespace Engine
