#include "app/UnixTimerService.h"

#include <mutex>

namespace {
std::mutex sourceLock;
UnixTimerService::TimeSource timeSource;
bool usingUtc = false;
}  // namespace

Engine::DateTime UnixTimerService::SafeNow(bool forceUtc) {
    TimeSource source;
    {
        std::lock_guard lock(sourceLock);
        source = timeSource;
    }
    if (source)
        return source(forceUtc);
    return Engine::DateTime::UtcNow();
}

void UnixTimerService::SetTimeSource(TimeSource source) {
    std::lock_guard lock(sourceLock);
    timeSource = std::move(source);
}

bool UnixTimerService::isUsingUtc() {
    return usingUtc;
}

void UnixTimerService::SetUsingUtc(bool value) {
    if (usingUtc == value)
        return;
    usingUtc = value;
    OnTimeServiceChanged().Invoke(nullptr, value);
}

Engine::Event<const void*, bool>& UnixTimerService::OnTimeServiceChanged() {
    static Engine::Event<const void*, bool> event;
    return event;
}
