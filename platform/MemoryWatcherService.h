#pragma once
// MemoryWatcherService: samples the device's memory at the remotely set
// interval, classifies the share of free memory into a risk level, raises
// MemoryRiskLevelChanged after every sample and answers the ad mediation's
// queries (platform/ports/MemoryWatcher.h).
//
// It stays idle until the remote configuration has been fetched; then, when
// the "MemoryWatcher" setting exists and is enabled, its loop samples once per
// interval. A sample the memory source cannot give (a key missing, nothing
// read) is logged and skipped: the loop goes on and the last good sample
// stays. The memory source is SystemMemoryAccessWrapper; on this desktop it
// reads /proc/meminfo and /proc/self/status (ProcSystemMemoryAccess), and
// tests feed samples through a source of their own.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/ServiceBase.h"
#include "engine/Event.h"
#include "platform/ports/MemoryWatcher.h"
#include "platform/records/MemoryInfo.h"

namespace Services::MemoryWatcher {

class SystemMemoryAccessWrapper {
public:
    virtual ~SystemMemoryAccessWrapper() = default;
    virtual bool IsLowMemory() = 0;
    virtual double PercentRAMRemaining() = 0;
    virtual int32_t GetAvailableRAMForApplicationMB() = 0;
    // The sample, or none when the source gave no complete one.
    virtual std::optional<MemoryInfo> QueryMemoryParameters() = 0;
};

// The desktop's memory figures: the system's from /proc/meminfo (MemTotal,
// MemAvailable), the process's own from /proc/self/status (VmRSS stands for
// the total PSS, RssAnon for the private dirty, RssFile + RssShmem for the
// shared); the low-memory threshold is 5 % of the total.
class ProcSystemMemoryAccess final : public SystemMemoryAccessWrapper {
public:
    explicit ProcSystemMemoryAccess(std::string meminfoPath = "/proc/meminfo",
                                    std::string statusPath = "/proc/self/status");
    bool IsLowMemory() override;
    double PercentRAMRemaining() override;
    int32_t GetAvailableRAMForApplicationMB() override;
    std::optional<MemoryInfo> QueryMemoryParameters() override;

    // The key map a sample is read from; empty when the system's figures are missing.
    std::map<std::string, std::string> QueryMemory();

private:
    std::string _meminfoPath, _statusPath;
};

class MemoryWatcherService : public ServiceBase, public MemoryWatcher {
public:
    ~MemoryWatcherService() override;

    // Uses the desktop's source unless a test set one before.
    void Initialize() override;
    void OnDestroy() override;
    // Reads the "MemoryWatcher" setting and starts the loop when it is enabled.
    void OnRemoteConfigFetched();
    // Replaces the source (tests); not while the loop runs.
    void SetMemoryAccess(std::unique_ptr<SystemMemoryAccessWrapper> access) {
        _memoryAccess = std::move(access);
    }

    // The risk of the sample, or of the last sample when none is given.
    MemoryRiskLevel GetMemoryRisk(const std::optional<MemoryInfo>& sample = std::nullopt) const;
    // The free share in percent of the sample (or the last); -1 for none.
    float GetMemoryAvailable(const std::optional<MemoryInfo>& sample = std::nullopt) const;
    const MemoryWatcherSettings& Settings() const { return _settings; }
    const std::optional<MemoryInfo>& lastMemorySnapshot() const { return _lastMemorySnapshot; }
    bool isWatching() const { return _watching; }

    // MemoryWatcher
    MemoryRiskLevel CurrentMemoryRisk() const override { return GetMemoryRisk(); }
    bool IsLowMemory() const override;
    int64_t GetTotalMemory() const override;
    Engine::Subscribable<MemoryRiskLevel>& MemoryRiskLevelChanged() override {
        return _memoryRiskLevelChanged;
    }

    // One sample now (the loop's step).
    void TakeSample();

private:
    Engine::Routine WaitForRemoteConfig();
    Engine::Routine CheckLoop();

    Engine::Event<MemoryRiskLevel> _memoryRiskLevelChanged;
    std::unique_ptr<SystemMemoryAccessWrapper> _memoryAccess;
    std::optional<MemoryInfo> _lastMemorySnapshot;
    MemoryWatcherSettings _settings;
    bool _fetchedHandled = false;
    bool _watching = false;
};

}  // namespace Services::MemoryWatcher
