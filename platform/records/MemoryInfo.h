#pragma once
// One memory sample and the memory watcher's remote settings.
//
// A sample is read from a map of the twelve keys below with decimal values
// (the memory source gives it); a value that does not parse leaves its field
// at zero or false, and a map that lacks a key gives no sample at all.
//
// Threading: any (values).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "platform/records/MemoryRiskLevel.h"

namespace Services::MemoryWatcher {

struct MemoryInfo {
    static constexpr const char* KEY_TIMESTAMP = "timestamp";
    static constexpr const char* KEY_MEMORY_AVAILABLE = "availMem";
    static constexpr const char* KEY_TOTAL_MEMORY = "totalMem";
    static constexpr const char* KEY_TOTAL_PSS = "totalPSS";
    static constexpr const char* KEY_LAST_TRIM_LEVEL = "lastTrimLevel";
    static constexpr const char* KEY_TOTAL_PRIVATE_DIRTY = "totalPrivateDirty";
    static constexpr const char* KEY_TOTAL_SHARED_DIRTY = "totalSharedDirty";
    static constexpr const char* KEY_NATIVE_PSS = "nativePSS";
    static constexpr const char* KEY_DALVIK_PSS = "dalvikPSS";
    static constexpr const char* KEY_OTHER_PSS = "otherPSS";
    static constexpr const char* KEY_THRESHOLD = "threshold";
    static constexpr const char* KEY_LOW_MEMORY = "lowMemory";

    int64_t Timestamp = 0;
    // MB.
    int64_t MemoryAvailable = 0;
    int64_t TotalMemory = 0;
    // KB.
    int64_t TotalPSS = 0;
    int32_t LastTrimLevel = 0;
    int64_t TotalPrivateDirty = 0;
    int64_t TotalSharedDirty = 0;
    int64_t NativePSS = 0;
    int64_t DalvikPSS = 0;
    int64_t OtherPSS = 0;
    // MB.
    int64_t Threshold = 0;
    bool LowMemory = false;

    // None when a key is missing.
    static std::optional<MemoryInfo> FromMap(const std::map<std::string, std::string>& values);
    // "MemoryInfo:" and one line per value with its unit.
    std::string ToString() const;
};

// The remote setting "MemoryWatcher": its switch, the free-share thresholds
// (percent) and the sampling interval.
struct MemoryWatcherSettings {
    static constexpr const char* KEY = "MemoryWatcher";
    bool isEnabled = false;
    int32_t LowRiskThreshold = 70;
    int32_t MediumRiskThreshold = 50;
    int32_t HighRiskThreshold = 20;
    int32_t MemoryCheckIntervalMillis = 60000;

    // The defaults overwritten by the JSON object's fields of the right kind;
    // none for a value that is no object. An interval below one second is
    // raised to one second.
    static std::optional<MemoryWatcherSettings> FromJson(const Engine::Json& json);
};

// The risk of a sample under the thresholds: share = free / total x 100 in
// single precision; a share that is no finite number gives NoRisk.
MemoryRiskLevel RiskOf(const MemoryInfo& sample, const MemoryWatcherSettings& settings);
// The sample's free share in percent.
float FreeShareOf(const MemoryInfo& sample);

}  // namespace Services::MemoryWatcher
