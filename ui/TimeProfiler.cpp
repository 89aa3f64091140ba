/*
 * Measures elapsed real time and logs it, in two independent ways. BeginProfile and EndProfile
 * work as a stack, so nested spans close innermost first; RecordProfile and PrintProfile keep one
 * start time per name.
 */
#include "ui/TimeProfiler.h"

#include "core/Debug.h"
#include "engine/Time.h"

using Moorfield::Core::Debug;

namespace {

float Now() {
    return float(Engine::Time::realtimeSinceStartup());
}

}  // namespace

void TimeProfiler::BeginProfile(const std::string& name) {
    _profiles.push_back({name, Now()});
}

void TimeProfiler::EndProfile(const std::string& message) {
    if (_profiles.empty()) {
        Debug::LogError("No records available");
        return;
    }
    // Copied before pop_back, which would leave a reference dangling.
    const Profile profile = _profiles.back();
    _profiles.pop_back();
    DEBUG_LOG_FORMAT("[TimeProfiler] {0} {1}: {2}s", profile.name, message, Now() - profile.time);
}

void TimeProfiler::RecordProfile(const std::string& name) {
    // Recording a name again overwrites its start time.
    _records[name] = Now();
}

void TimeProfiler::PrintProfile(const std::string& name, bool end, const std::string& message) {
    const auto found = _records.find(name);
    if (found == _records.end()) {
        Debug::LogErrorFormat("Profile {0} does not exist", name);
        return;
    }
    // Read once, so the next lap starts exactly where this one ended. Recorded at 10 s, a print at
    // 12 s gives 2 s and one at 15 s gives 3 s; with end set the record is dropped instead.
    const float now = Now();
    DEBUG_LOG_FORMAT("[TimeProfiler] {0} {1}: {2}s", name, message, now - found->second);
    if (end)
        _records.erase(found);
    else
        found->second = now;
}

void TimeProfiler::Clear() {
    _profiles.clear();
    _records.clear();
}
