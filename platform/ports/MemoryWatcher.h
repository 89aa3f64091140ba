#pragma once
// What the ad mediation asks of the memory watcher: the risk level of the
// last sample, the low-memory flag, the device's total memory and the event
// raised after every sample. MemoryWatcherService (platform/MemoryWatcherService.h)
// implements it.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Event.h"
#include "platform/records/MemoryRiskLevel.h"

namespace Services::MemoryWatcher {

class MemoryWatcher {
public:
    virtual ~MemoryWatcher() = default;
    // The last sample's level; NotInitialized before the first.
    virtual MemoryRiskLevel CurrentMemoryRisk() const = 0;
    // The last sample's level is HighRisk.
    virtual bool IsLowMemory() const = 0;
    // The last sample's total memory in MB, else the device's system memory size.
    virtual int64_t GetTotalMemory() const = 0;
    // Raised after every sample with its level, changed or not.
    virtual Engine::Subscribable<MemoryRiskLevel>& MemoryRiskLevelChanged() = 0;
};

}  // namespace Services::MemoryWatcher
