/*
 * Reads the system's and the process's memory figures, turns them into a sample and reports the
 * risk level derived from it. Initialize starts a routine that waits for the remote configuration;
 * OnRemoteConfigFetched then takes the settings and, when they are enabled, starts CheckLoop,
 * which calls TakeSample once per interval. TakeSample stores the last good sample, and the
 * queries of the service answer from it without reading memory again. The _watching flag keeps a
 * second loop from starting and also stops the running one.
 */
#include "platform/MemoryWatcherService.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "data/ports/RemoteConfigService.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Files.h"

namespace Services::MemoryWatcher {

namespace {

using Moorfield::Core::Debug;
constexpr const char* kTag = "[MemoryWatcher] ";
// The /proc files are a few kilobytes; a bigger one is not what we expect.
constexpr size_t kMaxProcFileBytes = 64 * 1024;

// The "Name:   123 kB" lines of a /proc file, in kB.
std::map<std::string, int64_t> ReadKbLines(const std::string& path) {
    std::map<std::string, int64_t> values;
    const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
    // An unreadable or oversized file gives an empty map, which QueryMemory takes as missing
    // figures.
    if (!bytes || bytes->size() > kMaxProcFileBytes)
        return values;
    std::istringstream in(*bytes);
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        char* end = nullptr;
        // Parsing skips the blanks after the colon and stops at the unit, so "MemTotal:   16384
        // kB" gives 16384. When no digits follow, end stays at the start and the line is skipped,
        // as happens with the text values in the status file.
        const long long value = std::strtoll(line.c_str() + colon + 1, &end, 10);
        if (end == line.c_str() + colon + 1 || value < 0)
            continue;
        values[name] = value;
    }
    return values;
}

}  // namespace

ProcSystemMemoryAccess::ProcSystemMemoryAccess(std::string meminfoPath, std::string statusPath)
    : _meminfoPath(std::move(meminfoPath)), _statusPath(std::move(statusPath)) {}

// The system's total and available memory are required: without either the map is empty. The
// process's figures are optional and count as 0 when missing. Total, available and threshold are
// in MB, while the process's figures stay in kB.
std::map<std::string, std::string> ProcSystemMemoryAccess::QueryMemory() {
    const std::map<std::string, int64_t> system = ReadKbLines(_meminfoPath);
    const auto total = system.find("MemTotal");
    const auto available = system.find("MemAvailable");
    if (total == system.end() || available == system.end())
        return {};
    const std::map<std::string, int64_t> process = ReadKbLines(_statusPath);
    const auto kb = [&process](const char* name) {
        const auto found = process.find(name);
        return found == process.end() ? int64_t(0) : found->second;
    };
    const int64_t totalMb = total->second / 1024;
    const int64_t availableMb = available->second / 1024;
    // Integer division rounds down at each step. A total of 16384000 kB is 16000 MB with a
    // threshold of 800 MB; 1000000 kB available is 976 MB, which is above it, so the low-memory
    // value is "False".
    const int64_t thresholdMb = totalMb / 20;
    std::map<std::string, std::string> values;
    values[MemoryInfo::KEY_TIMESTAMP] =
        std::to_string((Engine::DateTime::UtcNow().Ticks() - Engine::DateTime::UnixEpoch().Ticks()) / 10000);
    values[MemoryInfo::KEY_MEMORY_AVAILABLE] = std::to_string(availableMb);
    values[MemoryInfo::KEY_TOTAL_MEMORY] = std::to_string(totalMb);
    values[MemoryInfo::KEY_TOTAL_PSS] = std::to_string(kb("VmRSS"));
    // This figure and KEY_DALVIK_PSS are not measured here; they are written as 0 because a sample
    // with a key missing counts as incomplete.
    values[MemoryInfo::KEY_LAST_TRIM_LEVEL] = "0";
    values[MemoryInfo::KEY_TOTAL_PRIVATE_DIRTY] = std::to_string(kb("RssAnon"));
    values[MemoryInfo::KEY_TOTAL_SHARED_DIRTY] = std::to_string(kb("RssFile") + kb("RssShmem"));
    values[MemoryInfo::KEY_NATIVE_PSS] = std::to_string(kb("RssAnon"));
    values[MemoryInfo::KEY_DALVIK_PSS] = "0";
    values[MemoryInfo::KEY_OTHER_PSS] = std::to_string(kb("RssFile"));
    values[MemoryInfo::KEY_THRESHOLD] = std::to_string(thresholdMb);
    values[MemoryInfo::KEY_LOW_MEMORY] = availableMb <= thresholdMb ? "True" : "False";
    return values;
}

std::optional<MemoryInfo> ProcSystemMemoryAccess::QueryMemoryParameters() {
    return MemoryInfo::FromMap(QueryMemory());
}

// Reads the files anew on each call, as do the two queries below. No sample counts as not low.
bool ProcSystemMemoryAccess::IsLowMemory() {
    const std::optional<MemoryInfo> info = QueryMemoryParameters();
    return info && info->LowMemory;
}

double ProcSystemMemoryAccess::PercentRAMRemaining() {
    const std::optional<MemoryInfo> info = QueryMemoryParameters();
    // Guards the division and also covers a missing sample, so 0 can mean "unknown" as well as
    // "nothing left". With 4000 of 16000 MB available the result is 25.
    if (!info || info->TotalMemory <= 0)
        return 0;
    return double(info->MemoryAvailable) / double(info->TotalMemory) * 100.0;
}

int32_t ProcSystemMemoryAccess::GetAvailableRAMForApplicationMB() {
    const std::optional<MemoryInfo> info = QueryMemoryParameters();
    // Capped before the cast so that a huge figure cannot overflow int32_t.
    return info ? static_cast<int32_t>(std::min<int64_t>(info->MemoryAvailable, INT32_MAX)) : 0;
}

MemoryWatcherService::~MemoryWatcherService() = default;

void MemoryWatcherService::Initialize() {
    if (isInitialized())
        return;
    ServiceBase::Initialize();
    // A source set before Initialize is kept, which is how a test's samples reach the loop.
    if (!_memoryAccess)
        _memoryAccess = std::make_unique<ProcSystemMemoryAccess>();
    StartRoutine(WaitForRemoteConfig());
}

// CheckLoop tests both flags on each side of its wait, so clearing them ends it without another
// sample.
void MemoryWatcherService::OnDestroy() {
    _isInitialized = false;
    _watching = false;
}

Engine::Routine MemoryWatcherService::WaitForRemoteConfig() {
    co_yield Engine::WaitForCondition{[] {
        // The instance is looked up at every test, so the configuration service may appear after
        // this one.
        const RemoteConfig::RemoteConfigService* remote = RemoteConfig::RemoteConfigService::instance;
        return remote != nullptr && remote->HasFetchedConfigs();
    }};
    OnRemoteConfigFetched();
}

void MemoryWatcherService::OnRemoteConfigFetched() {
    // The settings are read once per run.
    if (_fetchedHandled)
        return;
    // Set before the read, so a setting that is missing or fails to parse is not tried again, and
    // a direct call followed by the waiting routine's does the work once.
    _fetchedHandled = true;
    const RemoteConfig::RemoteConfigService* remote = RemoteConfig::RemoteConfigService::instance;
    std::optional<MemoryWatcherSettings> settings;
    try {
        if (remote != nullptr)
            if (const std::optional<Engine::Json> json = remote->FindSettings(MemoryWatcherSettings::KEY))
                settings = MemoryWatcherSettings::FromJson(*json);
    } catch (const std::exception& e) {
        Debug::LogError(std::string(kTag) + "the \"MemoryWatcher\" setting could not be read: " + e.what());
    }
    // Taken even when disabled, because GetMemoryRisk classifies with them. When none could be
    // read, the default settings stay and no loop starts.
    if (settings)
        _settings = *settings;
    if (_memoryAccess && settings && settings->isEnabled && !_watching) {
        _watching = true;
        StartRoutine(CheckLoop());
    }
}

Engine::Routine MemoryWatcherService::CheckLoop() {
    while (isInitialized() && _watching) {
        // The wait comes first, so the first sample is taken one interval after the start: 5000 ms
        // gives 5.0 seconds.
        co_yield Engine::WaitForSecondsRealtime{_settings.MemoryCheckIntervalMillis / 1000.0};
        // The service may have been destroyed or stopped during the wait, so the flags are tested
        // again before sampling.
        if (!isInitialized() || !_watching)
            break;
        TakeSample();
    }
    _watching = false;
}

void MemoryWatcherService::TakeSample() {
    if (!_memoryAccess)
        return;
    std::optional<MemoryInfo> sample;
    try {
        sample = _memoryAccess->QueryMemoryParameters();
    } catch (const std::exception& e) {
        // The sample stays empty after an exception, so the skip below follows and logs a second
        // line.
        Debug::LogError(std::string(kTag) + "the memory query failed: " + e.what());
    }
    if (!sample) {
        // Skipped: the last good sample and its level stay, and the loop goes on.
        Debug::LogError(std::string(kTag) + "the memory sample was incomplete and is skipped");
        return;
    }
    // Stored before GetMemoryRisk is called without an argument, since that reads the last sample;
    // listeners that query the service in their handler see the new one too. The event is raised
    // even when the level is unchanged.
    _lastMemorySnapshot = sample;
    const MemoryRiskLevel level = GetMemoryRisk();
    Utilities::BugSnag::BugSnagHelper::AddFeatureFlag("MemoryWatcher.RiskLevel", MemoryRiskLevelName(level));
    _memoryRiskLevelChanged.Invoke(level);
}

// A sample passed in is judged with the current settings and is not stored. NotInitialized means
// that none was given and none has been taken yet.
MemoryRiskLevel MemoryWatcherService::GetMemoryRisk(const std::optional<MemoryInfo>& sample) const {
    const std::optional<MemoryInfo>& used = sample ? sample : _lastMemorySnapshot;
    if (!used)
        return MemoryRiskLevel::NotInitialized;
    return RiskOf(*used, _settings);
}

float MemoryWatcherService::GetMemoryAvailable(const std::optional<MemoryInfo>& sample) const {
    const std::optional<MemoryInfo>& used = sample ? sample : _lastMemorySnapshot;
    if (!used)
        return -1;
    return FreeShareOf(*used);
}

// Goes by the risk level from the settings, not by the source's own 5 % threshold. Before the
// first sample the answer is false.
bool MemoryWatcherService::IsLowMemory() const {
    return GetMemoryRisk() == MemoryRiskLevel::HighRisk;
}

int64_t MemoryWatcherService::GetTotalMemory() const {
    if (_lastMemorySnapshot)
        return _lastMemorySnapshot->TotalMemory;
    // Until a first sample exists, the device's own figure stands in.
    return Engine::Device::facts().systemMemoryMegabytes;
}

}  // namespace Services::MemoryWatcher
