#pragma once
// How close the device is to running out of memory, from the share of free
// memory in the last sample; NotInitialized before the first sample.
//
// Threading: any (a value).

#include <cstdint>
#include <string>

namespace Services::MemoryWatcher {

enum class MemoryRiskLevel : int32_t {
    NotInitialized = 0,
    NoRisk = 1,
    LowRisk = 2,
    MediumRisk = 3,
    HighRisk = 4
};

// The level's enum name ("HighRisk").
inline std::string MemoryRiskLevelName(MemoryRiskLevel level) {
    switch (level) {
        case MemoryRiskLevel::NotInitialized:
            return "NotInitialized";
        case MemoryRiskLevel::NoRisk:
            return "NoRisk";
        case MemoryRiskLevel::LowRisk:
            return "LowRisk";
        case MemoryRiskLevel::MediumRisk:
            return "MediumRisk";
        case MemoryRiskLevel::HighRisk:
            return "HighRisk";
    }
    return std::to_string(static_cast<int32_t>(level));
}

}  // namespace Services::MemoryWatcher
