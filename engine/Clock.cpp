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
// Counts installs. A thread keeps the clock it last took with the count it was
// taken at, and takes the lock again only when the count has moved: timers
// read the clock many times a frame.
std::atomic<uint64_t> generation{0};
}  // namespace

SystemTime Clock::UtcNow() {
    if (anyInstalled.load(std::memory_order_acquire)) {
        thread_local uint64_t seen = 0;
        thread_local std::shared_ptr<const UtcClock> clock;
        if (generation.load(std::memory_order_acquire) != seen) {
            std::lock_guard lock(clockMutex);
            clock = installed;
            seen = generation.load(std::memory_order_relaxed);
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
    generation.fetch_add(1, std::memory_order_release);
    anyInstalled.store(installed != nullptr, std::memory_order_release);
}

}  // namespace Engine
