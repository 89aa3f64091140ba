#include "engine/Clock.h"

namespace Engine {

namespace {
std::mutex clockMutex;
std::shared_ptr<const UtcClock> installed;
}  // namespace

SystemTime Clock::UtcNow() {
    std::shared_ptr<const UtcClock> clock;
    {
        std::lock_guard lock(clockMutex);
        clock = installed;
    }
    return clock ? clock->Now() : std::chrono::system_clock::now();
}

void Clock::Set(std::shared_ptr<const UtcClock> clock) {
    std::lock_guard lock(clockMutex);
    installed = std::move(clock);
}

}  // namespace Engine
